#include "halvern.h"
#include <module.h>
#include "module_halvern.h"
#include "ppform_halvern.h"

#include "frmback_halvern.h"
#include "interface/halvern06.h"
#include "pagefactory_halvern.h"

#include <icons.h>

#include <QPainter>
#include <algorithm>

namespace halvern06 {

namespace {

// Two plates seen from above with the weld seam between them and the probe's
// path across the seam.
QImage drawTransverseIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(3 * s, 5 * s, 26 * s, 22 * s));
        p.setPen(QPen(QColor(255, 0, 0), 3 * s));
        p.drawLine(QPointF(16 * s, 5 * s), QPointF(16 * s, 27 * s));
        p.setPen(QPen(QColor(0, 128, 0), 2 * s));
        p.drawLine(QPointF(7 * s, 16 * s), QPointF(25 * s, 16 * s));
        p.drawLine(QPointF(25 * s, 16 * s), QPointF(21 * s, 12 * s));
        p.drawLine(QPointF(25 * s, 16 * s), QPointF(21 * s, 20 * s));
    });
}

tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Halvern");
    id.appId = 14;
    id.library = QStringLiteral("Halvern06");
    id.title = QStringLiteral("Halvern");
    id.description = QStringLiteral("Sorvik Inspection of Halvern");
    id.readerDescription = QStringLiteral("Sorvik 2006 Halvern");
    id.languageNumber = QStringLiteral("14");
    id.fileVersion = 3;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawTransverseIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.statusBarName = QStringLiteral("StatusBar");
    id.savePrefixText = 986;
    id.languageAtCreation = true;
    id.startClearsWeldPosition = false;
    // Ommel's LoadImageData; the file holds no second block to hand over.
    id.imageDataDispids = {22, 0};

    // The template's parameters without the pipe radius, then the respect
    // angle and the probe width, which no unit change converts or drops.
    std::erase_if(id.params, [](const ParamRow& r) { return r.name == u"PipeRadius"; });
    constexpr int LS = pfLoad | pfSave;
    id.addParam("RespectAngle", ptSingle, 10.0f, vb::Variant(), LS);
    id.addParam("ProbeWidth", ptSingle, 14.0f, vb::Variant(), LS);
    id.row(QStringLiteral("WeldLength"))->defaultIn = 20.0f;
    // Never read back (every run starts at 0), but written at the end of a run.
    id.row(QStringLiteral("NoiseLevel"))->flags |= pfSave;

    // LoadParams and SaveParams go through the table in its order.
    id.loadOrder.clear();
    id.saveOrder.clear();
    for (const ParamRow& r : id.params) {
        if (r.name != u"MeasUnit" && (r.flags & (pfLoad | pfZeroOnLoad)))
            id.loadOrder << r.name;
        if (r.flags & pfSave)
            id.saveOrder << r.name;
    }
    id.unitDropOrder = QStringList{"Base", "ScanIndex", "WeldWidth", "WeldThick", "WeldLength"};

    // The records before the palette; those after it are the template's.
    id.fileRecords = QStringList{
        "MeasUnit",    "AirBrnUS",  "Date",      "JobNo",            "Object",       "Manufacturer",
        "InspSite",    "Company",   "Location",  "DrawNo",           "WeldMethod",   "Material",
        "SurfCond",    "Inspector", "Comments",  "Specification",    "ScanPos",      "TransCor",
        "TestClass",   "CorVal",    "Couplant",  "Scope",            "ProbeName",    "ProbeAngle",
        "ProbeDelay",  "ProbeXValue", "ScanIndex", "WeldThick",      "WeldWidth",    "Base",
        "SkipNo",      "WeldLength", "HeatAffectedZone", "HasActiveDac", "RespectAngle", "ProbeWidth"};

    // The Reader's set: the Inspector's without MicDia and Norm2Dac, each
    // with its type; the heat-affected zone as older files keep it, which
    // the Reader makes a single for a file of version 3 on.
    id.readerParams.clear();
    for (const ParamRow& r : id.params) {
        if (r.name == u"MicDia" || r.name == u"Norm2Dac")
            continue;
        id.readerParams.push_back({r.name, r.name == u"HeatAffectedZone" ? int32_t(ptInteger) : r.type});
    }
    return id;
}

} // namespace

const tmpl::ModuleIdentity& halvernIdentity()
{
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Halvern06Module::Halvern06Module() : ModuleWith(halvernIdentity())
{
    // The wizard with the module's controller and pages.
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
}

Halvern06Module& halvernModule()
{
    return Halvern06Module::current();
}

Halvern06Context& halvernContext(tmpl::Module& module)
{
    return Halvern06Module::of(module);
}

} // namespace halvern06

namespace tmpl {

Module& thisModule()
{
    thread_local halvern06::Halvern06Module module;
    thread_local const bool windows = [] {
        halvern06::UseTransversePostProcessing(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl

#include "moc_halvern.cpp"
