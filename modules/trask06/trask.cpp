#include "trask.h"
#include <module.h>
#include "module_trask.h"

#include "frmback_trask.h"
#include "interface/trask06.h"
#include "pagefactory_trask.h"
#include "ppform_trask.h"

#include <icons.h>

#include <QPainter>
#include <algorithm>

namespace trask06 {

namespace {

// A branch pipe standing on a shell, with the weld round its foot.
QImage drawNozzleIcon(int resource)
{
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(2 * s, 20 * s, 28 * s, 9 * s));
        p.drawRect(QRectF(10 * s, 4 * s, 12 * s, 16 * s));
        p.setPen(QPen(QColor(255, 0, 0), 3 * s));
        p.drawLine(QPointF(8 * s, 20 * s), QPointF(24 * s, 20 * s));
    });
}

tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Nozzle");
    id.appId = 6;
    id.library = QStringLiteral("Trask06");
    id.title = QStringLiteral("Nozzle");
    // The two classes describe themselves differently.
    id.description = QStringLiteral("Sorvik Inspection of Nozzle Welds");
    id.readerDescription = QStringLiteral("Sorvik 2006 Inspection of Nozzle Welds");
    id.languageNumber = QStringLiteral("06");
    id.fileVersion = 2;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawNozzleIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.languageAtCreation = true;
    id.startClearsWeldPosition = false;
    // The large window's answers leave the stop of firing to HidePRWindow.
    id.answerStopsFiring = false;
    // The probe's values do not touch the weld position here.
    id.probeSpinClearsWeldPosition = false;
    // No value under Apps.
    id.appsValueName = QString();
    // Fenwright's LoadImageData and LoadDefectData.
    id.imageDataDispids = {26, 55};
    // The post-processing window's status bar, which a script finds by this name.
    id.statusBarName = QStringLiteral("StatusBar");

    // The template's parameters without the pipe, the weld length and the
    // heat-affected zone; AboveWeld after Root.
    std::erase_if(id.params, [](const ParamRow& r) {
        return r.name == u"PipeRadius" || r.name == u"WeldLength" || r.name == u"HeatAffectedZone";
    });
    const auto root = std::find_if(id.params.begin(), id.params.end(), [](const ParamRow& r) { return r.name == u"Root"; });
    id.params.insert(root + 1, ParamRow{QStringLiteral("AboveWeld"), ptInteger, int16_t(0), vb::Variant(), pfLoad | pfSave});

    id.loadOrder = TextParams()
                   + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                 "Base", "SkipNo", "Coloring", "Root", "AboveWeld", "MultiEcho", "NoiseLevel",
                                 "AlarmStatus", "SviwCheck", "SviwThreshold", "Norm2Dac", "AirBrnUS", "MicDia"});
    id.unitDropOrder = ParamNames({"Base", "ScanIndex", "WeldWidth", "WeldThick"});
    id.saveOrder = ParamNames({"MeasUnit"}) + TextParams()
                   + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                 "Base", "SkipNo", "Coloring", "Root", "AboveWeld", "MultiEcho", "AlarmStatus",
                                 "SviwCheck", "SviwThreshold", "Norm2Dac"});
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + TextParams()
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                   "Base", "SkipNo", "HasActiveDac"});
    id.fileTailRecords =
        ParamNames({"Root", "AboveWeld", "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck", "SviwThreshold"});

    // The Reader's set: the Inspector's without MicDia and Norm2Dac, in its order.
    id.readerParams.clear();
    for (const ParamRow& r : id.params)
        if (r.name != u"MicDia" && r.name != u"Norm2Dac")
            id.readerParams.push_back({r.name, r.type});
    return id;
}

} // namespace

const tmpl::ModuleIdentity& traskIdentity()
{
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Trask06Module::Trask06Module() : ModuleWith(traskIdentity())
{
    // The wizard with the module's controller and pages.
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
}

void Trask06Module::inspectorCreated(tmpl::Inspector& inspector)
{
    (void)inspector;
    own().ArrowThreshold = 12;
    own().GateStartLimit = 0;
}

Trask06Module& traskModule()
{
    return Trask06Module::current();
}

Trask06Context& traskContext(tmpl::Module& module)
{
    return Trask06Module::of(module);
}

} // namespace trask06

namespace tmpl {

Module& thisModule()
{
    thread_local trask06::Trask06Module module;
    thread_local const bool windows = [] {
        trask06::UseNozzlePostProcessing(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl

#include "moc_trask.cpp"
