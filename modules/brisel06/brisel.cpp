#include "brisel.h"
#include <module.h>

#include "frmback_brisel.h"
#include "interface/brisel06.h"
#include "pagefactory_brisel.h"
#include "ppform_brisel.h"

#include <icons.h>

#include <QPainter>
#include <algorithm>

namespace brisel06 {

namespace {

// Two plates butted end to end, seen in section, with the weld between them
// and a probe on each side sounding towards it.
QImage drawPlateCrossingIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(2 * s, 14 * s, 12 * s, 10 * s));
        p.drawRect(QRectF(18 * s, 14 * s, 12 * s, 10 * s));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 0, 0));
        p.drawPolygon(QPolygonF{QPointF(13 * s, 14 * s), QPointF(19 * s, 14 * s), QPointF(16.5 * s, 24 * s),
                                QPointF(15.5 * s, 24 * s)});
        p.setPen(QPen(QColor(0, 128, 0), 2 * s));
        p.drawLine(QPointF(5 * s, 8 * s), QPointF(12 * s, 12 * s));
        p.drawLine(QPointF(27 * s, 8 * s), QPointF(20 * s, 12 * s));
    });
}

tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Brisel");
    id.appId = 4;
    id.library = QStringLiteral("Brisel06");
    id.title = QStringLiteral("Brisel");
    id.statusBarName = QStringLiteral("StatusBar");
    id.description = QStringLiteral("Sorvik Inspection of Planar Butt Joints from Both Sides");
    id.readerDescription = QStringLiteral("Sorvik 2006 Inspection of Planar Butt Joints from Both Sides");
    id.languageNumber = QStringLiteral("04");
    id.fileVersion = 3;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawPlateCrossingIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.appsValueName = QStringLiteral("BRISEL06");
    id.languageAtCreation = true;
    // The long-weld variants: the answers to the instrument's large window
    // leave the stop of firing to its hiding, and the probe page's spinners
    // leave the weld position alone.
    id.answerStopsFiring = false;
    id.probeSpinClearsWeldPosition = false;

    // The template's set, orders and file without the pipe radius; the weld
    // length is 20 in both unit systems.
    const auto withoutPipe = [](QStringList& list) { list.removeAll(QStringLiteral("PipeRadius")); };
    std::erase_if(id.params, [](const ParamRow& r) { return r.name == u"PipeRadius"; });
    id.row(QStringLiteral("WeldLength"))->defaultIn = 20.0f;
    withoutPipe(id.loadOrder);
    withoutPipe(id.unitDropOrder);
    withoutPipe(id.saveOrder);
    withoutPipe(id.fileRecords);

    // The Reader's set: the Inspector's without MicDia and Norm2Dac, in its
    // order; the heat-affected zone as older files keep it (a single from
    // layout version 3 on).
    id.readerParams.clear();
    for (const ParamRow& r : id.params) {
        if (r.name == u"MicDia" || r.name == u"Norm2Dac")
            continue;
        id.readerParams.push_back({r.name, r.name == u"HeatAffectedZone" ? int32_t(ptInteger) : r.type});
    }
    return id;
}

} // namespace

const tmpl::ModuleIdentity& briselIdentity()
{
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Brisel06Module::Brisel06Module() : tmpl::Module(briselIdentity())
{
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
}

} // namespace brisel06

namespace tmpl {

Module& thisModule()
{
    thread_local brisel06::Brisel06Module module;
    thread_local const bool windows = [] {
        brisel06::UsePlateCrossingPostProcessing(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl
