/*
 * Defines what makes the template the TOFD module: its identity with the parameter tables, its
 * icon and the functions it plugs into the template. makeIdentity builds the tables once for the
 * process, and the module's constructor passes them to its base and then sets the hooks for the
 * wizard, the pages, the stored-scan window and the two dialogs. thisModule holds one module per
 * thread, so threads share the identity but not the module object.
 */
#include "pesko.h"
#include <module.h>
#include "module_pesko.h"
#include "ppform_pesko.h"
#include "settings_pesko.h"
#include "tfdgain_pesko.h"

#include "frmback_pesko.h"
#include "interface/pesko06.h"

#include <icons.h>
#include <ppform.h>

#include <QPainter>

namespace pesko06 {

namespace {

// Two probes on a plate, the sound running from one down to a crack tip
// and up to the other.
QImage drawTofdIcon(int resource)
{
    // The factor s scales a fixed grid. At s = 1 the plate spans x 2 to 30 and y 10 to 28, the
    // probes stand on its top edge at y 10, and the sound path joins their centres (x 7 and 25) to
    // the crack tip at (16, 20).
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 2 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(2 * s, 10 * s, 28 * s, 18 * s));
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(4 * s, 5 * s, 6 * s, 5 * s));
        p.drawRect(QRectF(22 * s, 5 * s, 6 * s, 5 * s));
        p.setPen(QPen(QColor(255, 0, 0), 2 * s));
        p.drawLine(QPointF(16 * s, 27 * s), QPointF(16 * s, 20 * s));
        p.setPen(QPen(QColor(0, 128, 0), 1.5 * s));
        p.drawLine(QPointF(7 * s, 10 * s), QPointF(16 * s, 20 * s));
        p.drawLine(QPointF(16 * s, 20 * s), QPointF(25 * s, 10 * s));
    });
}

// Starts from the template's identity, so a field not set here keeps the template's value. The
// parameter rows are cleared and rebuilt, and the order lists below refer to them by name: a new
// parameter needs its row as well as an entry in each list that should carry it.
tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Tofd");
    id.appId = 13;
    id.library = QStringLiteral("Pesko06");
    id.title = QStringLiteral("Tofd");
    id.description = QStringLiteral("Sorvik 2006 TOFD");
    id.readerDescription = QStringLiteral("Sorvik 2006 TOFD");
    id.languageNumber = QStringLiteral("13");
    id.fileVersion = 2;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawTofdIcon;
    id.inspectorIid = IID__Inspector;
    id.readerIid = IID__Reader;
    id.languageAtCreation = true;
    // Start sets up no weld position and no DAC: the module has neither.
    id.startClearsWeldPosition = false;
    id.startResetsActiveDac = false;
    id.appsValueName = QString();
    id.dgsEnabled = false;
    // Firing goes on only for the location monitor and the on-line view;
    // leaving the instrument's panel does not stop it.
    id.answerStopsFiring = false;
    id.fileLayout = FileLayout::PRThenBlock;

    constexpr int LS = pfLoad | pfSave;
    // An empty Variant marks a row without a second value; ScanIndex and RegionWidth are the rows
    // that give one. The variable empty differs from it, being a real default that is a
    // zero-length string.
    const vb::Variant none;
    const vb::Variant empty = QString();
    id.params.clear();
    id.addParam("MeasUnit", ptText, QStringLiteral("mm"), none, LS);
    // AirBrnUS and MicDia carry no pfSave and are missing from saveOrder, so flag and list agree;
    // both stand in loadOrder.
    id.addParam("AirBrnUS", ptSingle, 0.033f, none, pfLoad | pfCommon);
    id.addParam("MicDia", ptSingle, 18.0f, none, pfLoad | pfCommon);
    id.addParam("JobNo", ptText, empty, none, LS);
    // Flags of 0 match the lists: Date is in neither loadOrder nor saveOrder, but it is a record
    // of the data file.
    id.addParam("Date", ptText, empty, none, 0);
    for (const char* text : {"Object", "Manufacturer", "InspSite", "Company", "Location", "DrawNo", "Material",
                             "SurfCond", "Inspector", "Comments", "Specification", "ScanPos", "TransCor",
                             "TestClass", "CorVal", "Couplant", "Scope", "ProbeName1", "ProbeName2"})
        id.addParam(text, ptText, empty, none, LS);
    id.addParam("ProbeDelay", ptSingle, 4.4f, none, LS);
    // The cast puts a 16-bit integer into the default, in line with ptInteger; a bare 45 would be
    // a 32-bit int.
    id.addParam("ProbeAngle", ptInteger, int16_t(45), none, LS);
    id.addParam("ProbeXValue", ptSingle, 13.0f, none, LS);
    id.addParam("ScanIndex", ptSingle, 3.0f, 0.1f, LS);
    id.addParam("RegionLength", ptSingle, 2.0f, none, LS);
    id.addParam("Base1", ptSingle, 250.0f, none, LS);
    id.addParam("Base2", ptSingle, 260.0f, none, LS);
    id.addParam("Tck", ptSingle, 100.0f, none, LS);
    id.addParam("Avg", ptSingle, 0.0f, none, LS);
    id.addParam("Coloring", ptText, QStringLiteral("Pseudo"), none, LS);
    id.addParam("RegionWidth", ptSingle, 20.0f, 1.0f, LS);
    id.addParam("Root", ptInteger, int16_t(0), none, LS);
    id.addParam("MultiEcho", ptInteger, int16_t(0), none, LS);
    // Kept from run to run (read back at the next start).
    id.addParam("NoiseLevel", ptInteger, int16_t(0), none, LS);
    id.addParam("AlarmStatus", ptInteger, int16_t(1), none, LS);
    id.addParam("AlongWeld", ptInteger, int16_t(1), none, LS);
    id.addParam("WeldMethod", ptText, empty, none, LS);

    // Shared by the load, save, file and Reader lists, so a change of order here reaches all four.
    // JobNo has to stay first, because the Reader's list cuts off the first name.
    const QStringList texts = ParamNames({"JobNo", "Object", "Manufacturer", "InspSite", "Company", "Location",
                                          "DrawNo", "Material", "SurfCond", "Inspector", "Comments", "Specification",
                                          "ScanPos", "TransCor", "TestClass", "CorVal", "Couplant", "Scope",
                                          "ProbeName1", "ProbeName2"});
    id.loadOrder = texts
                   + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "WeldMethod", "ScanIndex", "RegionWidth",
                                 "RegionLength", "Base1", "Base2", "Tck", "Avg", "Coloring", "Root", "MultiEcho",
                                 "NoiseLevel", "AlarmStatus", "AlongWeld", "AirBrnUS", "MicDia"});
    id.unitDropOrder = ParamNames({"Base1", "Base2", "ScanIndex", "RegionWidth"});
    id.saveOrder = ParamNames({"MeasUnit"}) + texts
                   + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionWidth",
                                 "RegionLength", "Base1", "Base2", "Tck", "Avg", "WeldMethod", "Coloring", "Root",
                                 "MultiEcho", "NoiseLevel", "AlarmStatus", "AlongWeld"});

    // The data file: the records before the palette and those after it.
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + texts
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "RegionWidth",
                                   "RegionLength", "Base1", "Base2", "Tck", "Avg"});
    // Coloring and MicDia appear in neither record list, although both have parameter rows.
    id.fileTailRecords = ParamNames({"Root", "MultiEcho", "NoiseLevel", "AlarmStatus", "AlongWeld", "WeldMethod"});

    // The Reader's set: the Inspector's without MicDia, in its own order.
    id.readerParams.clear();
    // JobNo is named before Date here, so mid(1) drops it from the texts and it is not listed
    // twice. The type is copied from the Inspector's row, which is dereferenced unchecked: a name
    // without a row in id.params must not be added.
    for (const QString& n : ParamNames({"MeasUnit", "AirBrnUS", "JobNo", "Date"}) + texts.mid(1)
                                + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex",
                                              "RegionLength", "Base1", "Base2", "Tck", "Avg", "WeldMethod",
                                              "Coloring", "RegionWidth", "Root", "MultiEcho", "NoiseLevel",
                                              "AlarmStatus", "AlongWeld"}))
        id.readerParams.push_back({n, id.row(n)->type});
    return id;
}

} // namespace

const tmpl::ModuleIdentity& peskoIdentity()
{
    // A local static is built on the first call, and the language makes that safe when modules on
    // several threads ask at once.
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

// The hooks are plain function members, so they can be replaced after construction. The
// post-processing stub answers false and has to be set before usePostProcessingWindow runs.
Pesko06Module::Pesko06Module() : ModuleWith(peskoIdentity())
{
    showWizard = ShowWizard;
    makePageFactory = [](tmpl::Module& m) { return std::make_unique<PageFactory>(m); };
    // usePostProcessingWindow wraps what is set before it.
    showPostProcessing = [](tmpl::Reader&) { return false; };
    usePostProcessingWindow([](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
    showGainDialog = ShowGainDialog;
    showSettingsDialog = ShowSettingsDialog;
}

// The template installs its opener first; that opener is then moved into a wrapper which clears
// TfdMapLoaded, so that a flag left by an earlier file cannot pass for success with the next one.
// The wrapper captures this, so it must not be called once the module is gone.
void Pesko06Module::usePostProcessingWindow(std::function<std::unique_ptr<tmpl::PPWindow>(tmpl::Module&)> make)
{
    tmpl::UsePostProcessingWindow(*this, std::move(make));
    showPostProcessing = [this, open = std::move(showPostProcessing)](tmpl::Reader& reader) {
        own().TfdMapLoaded = 0;
        return open(reader);
    };
}


Pesko06Module& peskoModule()
{
    return Pesko06Module::current();
}

} // namespace pesko06

namespace tmpl {

Module& thisModule()
{
    // Built at the thread's first call and destroyed when the thread ends, so a reference to it
    // must not be kept beyond that thread. Pages, Inspector and Reader created without an explicit
    // module get this one.
    thread_local pesko06::Pesko06Module module;
    return module;
}

} // namespace tmpl

#include "moc_pesko.cpp"
