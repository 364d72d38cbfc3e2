/*
 * Builds the planar module from the template. makeIdentity() copies the template's identity,
 * replaces its names, parameter rows and record orders, and derives the Reader's rows from the
 * finished Inspector rows. golithIdentity() keeps that result for the whole process, and the
 * module's constructor passes it to its base and installs the wizard and page functions.
 * thisModule() holds one module per thread, so the stopper state in its context is shared by the
 * Inspectors made with that module.
 */
#include "golith06.h"
#include <module.h>
#include "module_golith.h"

#include "frmback_golith.h"
#include "interface/golith06.h"
#include "pagefactory_golith.h"
#include "ppform_golith.h"

#include <icons.h>

#include <QPainter>
#include <QPolygonF>

namespace golith06 {

namespace {

// Two plates in section, butted together, with the weld's V between them.
QImage drawPlanarIcon(int resource)
{
    // The coordinates lie on a grid of 32 units scaled by s. The plates span 2 to 14 and 18 to 30;
    // the V is drawn last so that it covers the gap and the inner plate edges.
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(2 * s, 12 * s, 12 * s, 10 * s));
        p.drawRect(QRectF(18 * s, 12 * s, 12 * s, 10 * s));
        p.setPen(QPen(QColor(255, 0, 0), 1.5 * s));
        p.setBrush(QColor(255, 128, 0));
        p.drawPolygon(QPolygonF{QPointF(12 * s, 10 * s), QPointF(20 * s, 10 * s), QPointF(17 * s, 22 * s),
                                QPointF(15 * s, 22 * s)});
    });
}

tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    // Fields not assigned below keep the template's values, so a change to the template's identity
    // reaches this module as well.
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Planar");
    id.appId = 1;
    id.library = QStringLiteral("Golith06");
    id.title = QStringLiteral("Q2-TARVEN");
    id.description = QStringLiteral("Sorvik Inspection of Planar Butt Joints");
    id.readerDescription = QStringLiteral("Sorvik 2006 Inspection of Planar Butt Joints");
    id.languageNumber = QStringLiteral("01");
    id.fileVersion = 2;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawPlanarIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.languageAtCreation = true;
    id.appsValueName = QString(); // the module writes no Apps value
    // Fenwright's LoadImageData (size by reference, block) and LoadDefectData
    // (block, size by reference).
    id.imageDataDispids = {26, 55};
    // The answers to the large window leave the stop of firing to HidePRWindow.
    id.answerStopsFiring = false;
    id.savePrefix = QStringLiteral("Q2");
    // The report's settings block writes every number plain.
    id.settingsSignedNumbers = false;

    // The parameters in creation order: the template's without the pipe, the
    // weld length and the heat-affected zone, with the above-weld option.
    constexpr int LS = pfLoad | pfSave;
    const vb::Variant none;
    const vb::Variant empty = QString();
    // The copy may bring rows of its own, and addParam appends; without the clear they would stand
    // before these.
    id.params.clear();
    id.addParam("MeasUnit", ptText, QStringLiteral("mm"), none, LS);
    id.addParam("AirBrnUS", ptSingle, 0.033f, none, pfLoad | pfCommon);
    id.addParam("MicDia", ptSingle, 18.0f, none, pfLoad | pfCommon);
    id.addParam("JobNo", ptText, empty, none, LS);
    id.addParam("Date", ptText, empty, none, 0);
    // The first text name is skipped because JobNo was added by hand above, which lets Date follow
    // it directly.
    for (const QString& t : TextParams().mid(1))
        // The couplant's value is named in lower case in the key and the set.
        id.params.push_back({t == u"Couplant" ? QStringLiteral("couplant") : t, ptText, empty, none, LS});
    id.addParam("ProbeDelay", ptSingle, 4.4f, none, LS);
    // The cast gives the default the 16-bit type that goes with ptInteger, as the f suffix does
    // for ptSingle.
    id.addParam("ProbeAngle", ptInteger, int16_t(45), none, LS);
    id.addParam("ProbeXValue", ptSingle, 13.0f, none, LS);
    id.addParam("ScanIndex", ptSingle, 3.0f, 0.1f, LS);
    id.addParam("SkipNo", ptInteger, int16_t(2), none, LS);
    id.addParam("Base", ptSingle, 220.0f, 10.0f, LS);
    id.addParam("Coloring", ptText, QStringLiteral("Pseudo"), none, LS);
    id.addParam("WeldThick", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("WeldWidth", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("Root", ptInteger, int16_t(0), none, LS);
    id.addParam("AboveWeld", ptInteger, int16_t(0), none, LS);
    id.addParam("MultiEcho", ptInteger, int16_t(0), none, LS);
    // NoiseLevel has neither the load nor the save flag: it appears in loadOrder, to be zeroed
    // there, and is left out of saveOrder.
    id.addParam("NoiseLevel", ptInteger, int16_t(0), none, pfZeroOnLoad);
    id.addParam("AlarmStatus", ptInteger, int16_t(1), none, LS);
    id.addParam("SviwCheck", ptInteger, int16_t(0), none, LS);
    id.addParam("SviwThreshold", ptInteger, int16_t(15), none, LS);
    id.addParam("HasActiveDac", ptInteger, int16_t(0), none, 0);
    id.addParam("Norm2Dac", ptInteger, int16_t(0), none, LS);

    // AirBrnUS and MicDia close this list but are missing from saveOrder, in step with their rows,
    // which carry pfLoad and pfCommon without pfSave.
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
                                   "Base", "SkipNo"});
    id.fileTailRecords = ParamNames({"Root", "AboveWeld", "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck",
                                     "SviwThreshold", "HasActiveDac"});

    // The Reader's set: the Inspector's without MicDia and Norm2Dac, the
    // couplant under its getter's name.
    id.readerParams.clear();
    // This has to run after the last addParam, since it copies name and type from the finished
    // rows and keeps their order. A row added above reaches the Reader too unless it is skipped
    // here.
    for (const ParamRow& r : id.params) {
        if (r.name == u"MicDia" || r.name == u"Norm2Dac")
            continue;
        id.readerParams.push_back({r.name == u"couplant" ? QStringLiteral("Couplant") : r.name, r.type});
    }
    return id;
}

} // namespace

const tmpl::ModuleIdentity& golithIdentity()
{
    // Built on the first call and kept until the process ends, so the reference handed to
    // ModuleWith stays valid for modules on every thread.
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Golith06Module::Golith06Module() : ModuleWith(golithIdentity())
{
    // The wizard with the module's controller and pages.
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
}

void Golith06Module::inspectorCreated(tmpl::Inspector& inspector)
{
    (void)inspector;
    // Each new Inspector resets the threshold and position for the whole module, so earlier
    // Inspectors of the same module see the reset too. StopperPosMax and StopperRange keep their
    // values.
    own().StopperThreshold = 12;
    own().StopperPos = 0;
}

Golith06Module& golithModule()
{
    return Golith06Module::current();
}

Golith06Context& golithContext(tmpl::Module& module)
{
    return Golith06Module::of(module);
}

} // namespace golith06

namespace tmpl {

Module& thisModule()
{
    thread_local golith06::Golith06Module module;
    // The initialiser runs once per thread, after the module above is constructed, so
    // post-processing is installed exactly once for each module. It gets the module as an
    // argument: a call to thisModule() from inside would enter this initialiser again.
    thread_local const bool windows = [] {
        golith06::UsePlanarPostProcessing(module);
        return true;
    }();
    (void)windows;
    return module;
}

} // namespace tmpl

#include "moc_golith06.cpp"
