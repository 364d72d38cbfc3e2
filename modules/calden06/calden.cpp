/*
 * Turns the template module into the expert one: a table of identity values, parameters and file
 * orders is built once from the template's, and the module object is constructed on it and given
 * its wizard, page factory and post-processing. Each thread has its own module object, while the
 * table is shared between them. The module also holds the arrow-key values of the imaging window,
 * two of which are reset when an Inspector is created. Inspector and Reader answer the module's
 * own interfaces through an inner object and leave other requests to the template.
 */
#include "calden.h"
#include <module.h>
#include "module_calden.h"

#include "frmback_calden.h"
#include "pagefactory_calden.h"
#include "ppform_calden.h"

#include <icons.h>

#include <QPainter>
#include <QPolygonF>

namespace calden06 {

namespace {

// A butt weld in section with the probe beside it and its beam reaching the
// root, over the grey bands of a raw B-scan.
QImage drawExpertIcon(int resource)
{
    // Coordinates and pen widths are multiplied by s, so one drawing serves different icon sizes.
    // Later shapes cover earlier ones, which is why the beam comes last.
    return tmpl::ModuleIconImage(resource, [](QPainter& p, qreal s) {
        // The bands start at 2, 4, 6 and 8 and are 1.5 high, so the last ends at 9.5, just above
        // the probe block at 10. Their greys are 0, 64, 128 and 192.
        for (int i = 0; i < 4; ++i) {
            p.fillRect(QRectF(2 * s, (2 + 2 * i) * s, 28 * s, 1.5 * s), QColor(64 * i, 64 * i, 64 * i));
        }
        p.setPen(QPen(QColor(0, 0, 128), 1.5 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(2 * s, 14 * s, 28 * s, 14 * s));
        p.setBrush(QColor(255, 255, 0));
        p.drawPolygon(QPolygonF({QPointF(18 * s, 14 * s), QPointF(28 * s, 14 * s), QPointF(24 * s, 28 * s),
                                 QPointF(22 * s, 28 * s)}));
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(3 * s, 10 * s, 7 * s, 4 * s));
        p.setPen(QPen(QColor(255, 0, 0), 1.5 * s));
        p.drawLine(QPointF(8 * s, 14 * s), QPointF(22 * s, 27 * s));
    });
}

tmpl::ModuleIdentity makeIdentity()
{
    using namespace tmpl;
    // Whatever is not assigned below keeps the template's value.
    ModuleIdentity id = templateIdentity();
    id.word = QStringLiteral("Expert");
    id.appId = 7;
    id.library = QStringLiteral("Calden06");
    id.title = QStringLiteral("Expert");
    id.description = QStringLiteral("Sorvik 2006 Expert");
    id.readerDescription = QStringLiteral("Sorvik 2006 Expert");
    id.languageNumber = QStringLiteral("07");
    id.fileVersion = 2;
    id.largeIcon = 101;
    id.smallIcon = 106;
    id.drawIcon = &drawExpertIcon;
    // The module's own interfaces stand in other slots: the classes answer
    // them themselves (queryOther), not as the template's.
    id.inspectorIid = com::Guid{};
    id.readerIid = com::Guid{};
    // No weld-position flag.
    id.startClearsWeldPosition = false;
    id.appsValueName = QString();
    id.imageDataDispids = {32, 71};
    // The pages' Back and Exit captions.
    id.backText = 942;
    id.exitText = 943;
    // The on-line window's save prefix.
    id.savePrefixText = 327;
    // The answers to the instrument's large window leave firing to HidePRWindow.
    id.answerStopsFiring = false;
    // The probe page's spinners change only the page's values.
    id.probeSpinClearsWeldPosition = false;
    // The report's settings block writes every number plain, the FFT lines too.
    id.settingsSignedNumbers = false;

    constexpr int LS = pfLoad | pfSave;
    const vb::Variant none;
    const vb::Variant empty = QString();
    // Without this the template's rows would stay in the list beside the ones added here.
    id.params.clear();
    id.addParam("MeasUnit", ptText, QStringLiteral("mm"), none, LS);
    id.addParam("AirBrnUS", ptSingle, 0.033f, none, pfLoad | pfCommon);
    id.addParam("MicDia", ptSingle, 18.0f, none, pfLoad | pfCommon);
    id.addParam("JobNo", ptText, empty, none, LS);
    id.addParam("Date", ptText, empty, none, 0);
    // The first text name is left out here; the Reader's set below splits the list at the same
    // place to put Date after that name.
    for (const QString& t : TextParams().mid(1))
        id.params.push_back({t, ptText, empty, none, LS});
    id.addParam("ProbeDelay", ptSingle, 4.4f, none, LS);
    // The cast stores a 16-bit value, the size of a VB Integer; a plain 45 would be a 32-bit int.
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
    // Carries neither pfLoad nor pfSave, and so it is missing from saveOrder, yet it has its place
    // in loadOrder and in the data file's tail.
    id.addParam("NoiseLevel", ptInteger, int16_t(0), none, pfZeroOnLoad);
    id.addParam("AlarmStatus", ptInteger, int16_t(1), none, LS);
    id.addParam("SviwCheck", ptInteger, int16_t(0), none, LS);
    id.addParam("SviwThreshold", ptInteger, int16_t(15), none, LS);
    // Without flags, and named in neither loadOrder nor saveOrder: the value travels in the data
    // file's tail and in the Reader's set.
    id.addParam("HasActiveDac", ptInteger, int16_t(0), none, 0);
    id.addParam("Norm2Dac", ptInteger, int16_t(0), none, LS);
    id.addParam("TopRoot", ptSingle, 0.0f, none, LS);
    id.addParam("BottomRoot", ptSingle, 0.0f, none, LS);
    id.addParam("BBWidth", ptSingle, 0.0f, none, LS);

    // AirBrnUS and MicDia are loaded but not saved, in line with their flags, so they stand here
    // and not in saveOrder. The two lists also differ in order: ProbeDelay comes before ProbeAngle
    // here and after it there.
    id.loadOrder = TextParams()
                   + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                 "Base", "SkipNo", "Coloring", "Root", "AboveWeld", "MultiEcho", "NoiseLevel",
                                 "AlarmStatus", "SviwCheck", "SviwThreshold", "Norm2Dac", "TopRoot", "BottomRoot",
                                 "BBWidth", "AirBrnUS", "MicDia"});
    // TopRoot, BottomRoot and BBWidth keep their values across a unit change.
    id.unitDropOrder = ParamNames({"Base", "ScanIndex", "WeldWidth", "WeldThick"});
    id.saveOrder = ParamNames({"MeasUnit"}) + TextParams()
                   + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                 "Base", "SkipNo", "Coloring", "Root", "AboveWeld", "MultiEcho", "AlarmStatus",
                                 "SviwCheck", "SviwThreshold", "Norm2Dac", "TopRoot", "BottomRoot", "BBWidth"});

    // The data file: the records before the palette and those after it.
    id.fileRecords = ParamNames({"MeasUnit", "AirBrnUS", "Date"}) + TextParams()
                     + ParamNames({"ProbeAngle", "ProbeDelay", "ProbeXValue", "ScanIndex", "WeldThick", "WeldWidth",
                                   "Base", "SkipNo"});
    // The sequence is that of the records in the file, so moving or inserting a name changes the
    // layout. Coloring, Norm2Dac and MicDia are in neither of the two record lists.
    id.fileTailRecords = ParamNames({"Root", "AboveWeld", "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck",
                                     "SviwThreshold", "HasActiveDac", "TopRoot", "BottomRoot", "BBWidth"});

    // The Reader's set: the Inspector's without MicDia and Norm2Dac, in its
    // own creation order.
    id.readerParams.clear();
    // Runs after the params are complete, because each type is taken from the Inspector's row of
    // the same name; a name added here needs a row above first.
    for (const QString& n : ParamNames({"MeasUnit", "AirBrnUS"}) + TextParams().mid(0, 1) + ParamNames({"Date"})
                                + TextParams().mid(1)
                                + ParamNames({"ProbeDelay", "ProbeAngle", "ProbeXValue", "ScanIndex", "SkipNo",
                                              "Base", "Coloring", "WeldThick", "WeldWidth", "Root", "AboveWeld",
                                              "MultiEcho", "NoiseLevel", "AlarmStatus", "SviwCheck",
                                              "SviwThreshold", "HasActiveDac", "TopRoot", "BottomRoot", "BBWidth"}))
        id.readerParams.push_back({n, id.row(n)->type});
    return id;
}

} // namespace

const tmpl::ModuleIdentity& caldenIdentity()
{
    // Built on the first call and kept until the program ends, so modules of several threads can
    // hold the reference; the language runs the initialisation once even if threads arrive
    // together.
    static const tmpl::ModuleIdentity id = makeIdentity();
    return id;
}

Calden06Module::Calden06Module() : ModuleWith(caldenIdentity())
{
    showWizard = ShowWizard;
    makePageFactory = MakePageFactory;
    UseExpertPostProcessing(*this);
}

// The threshold and the gate start live in the module and not in the Inspector, so without this
// reset a new Inspector would take over what the arrow keys left behind. MaxGateStart and
// ArrowStep are not touched here.
void Calden06Module::inspectorCreated(tmpl::Inspector& inspector)
{
    inspector.SetLZero(0);
    own().ThresholdPercent = 12;
    own().MinGateStart = 0;
}

Calden06Module& caldenModule()
{
    return Calden06Module::current();
}

void* Inspector::queryOther(const com::Guid& iid)
{
    // The Inspector does not derive from this interface itself, so the pointer handed out is that
    // of m_face. Its AddRef and Release go to the Inspector, which means a client holding the face
    // keeps the whole object alive.
    if (iid == calden06::_Inspector::iid)
        return static_cast<calden06::_Inspector*>(&m_face);
    return tmpl::Inspector::queryOther(iid);
}

void* Reader::queryOther(const com::Guid& iid)
{
    // Same scheme as in the Inspector: the face shares the Reader's reference count and lives
    // inside it.
    if (iid == calden06::_Reader::iid)
        return static_cast<calden06::_Reader*>(&m_face);
    return tmpl::Reader::queryOther(iid);
}

} // namespace calden06

namespace tmpl {

Module& thisModule()
{
    // Constructed on a thread's first call and destroyed when that thread ends. Two threads
    // therefore never see each other's threshold or gate start through this function.
    thread_local calden06::Calden06Module module;
    return module;
}

} // namespace tmpl

#include "moc_calden.cpp"
