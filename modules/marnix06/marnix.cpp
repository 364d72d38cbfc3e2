#include "marnix.h"
#include <module.h>
#include "module_marnix.h"

#include "frmback_marnix.h"
#include "interface/marnix06.h"
#include "ppform_marnix.h"
#include "pagefactory_marnix.h"
#include "weldgeometry.h"

#include <icons.h>

#include <QPainter>

namespace marnix06 {

namespace {

// A pipe seen from the side with its longitudinal weld seam along the top.
QImage drawLongWeldIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRoundedRect(QRectF(2 * s, 8 * s, 28 * s, 16 * s), 6 * s, 8 * s);
        p.setPen(QPen(QColor(255, 0, 0), 2.5 * s));
        p.drawLine(QPointF(5 * s, 13 * s), QPointF(27 * s, 13 * s));
    });
}

void setDefaults(tmpl::ModuleIdentity& id, const char* name, vb::Variant mm, vb::Variant in)
{
    for (tmpl::ParamRow& row : id.params)
        if (row.name == QLatin1String(name)) {
            row.defaultMm = std::move(mm);
            row.defaultIn = std::move(in);
            return;
        }
}

tmpl::ModuleIdentity makeIdentity()
{
    tmpl::ModuleIdentity id = tmpl::templateIdentity();
    id.word = QStringLiteral("Marnix");
    id.appId = 3;
    id.library = QStringLiteral("Marnix06");
    id.title = QStringLiteral("Marnix");
    id.description = QStringLiteral("Sorvik Marnix");
    id.readerDescription = QStringLiteral("Sorvik 2006 Marnix");
    id.fileVersion = 3;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawLongWeldIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.statusBarName = QStringLiteral("StatusBar");
    id.languageAtCreation = true;
    id.startClearsWeldPosition = false;

    // The long-weld lengths. The base is kept in millimetres in both unit
    // systems (the location monitor stores it so), so its inch default is
    // 10 in written as 254 mm.
    setDefaults(id, "WeldThick", 10.0f, 0.5f);
    setDefaults(id, "WeldWidth", 10.0f, 0.5f);
    setDefaults(id, "WeldLength", 100.0f, 4.0f);
    setDefaults(id, "PipeRadius", 100.0f, 4.0f);
    setDefaults(id, "Base", 220.0f, 254.0f);
    return id;
}

} // namespace

const tmpl::ModuleIdentity& marnixIdentity()
{
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Marnix06Module::Marnix06Module() : ModuleWith(marnixIdentity())
{
    // The wizard with the module's controller and pages.
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
}

Marnix06Module& marnixModule()
{
    return Marnix06Module::current();
}

Marnix06Context& marnixContext(tmpl::Module& module)
{
    return Marnix06Module::of(module);
}

} // namespace marnix06

namespace tmpl {

Module& thisModule()
{
    thread_local marnix06::Marnix06Module module;
    thread_local const bool windows = [] {
        marnix06::UseLongWeldPostProcessing(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl
