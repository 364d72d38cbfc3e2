// The on-line imaging window: its set-up of the imaging control, the position
// control and the instrument, the acquisition tick on a recording instrument,
// zoom, views, hot keys and notifications, and saving a scan through the save
// dialog; the real stand-ins of the outside controls are placed in-process.
#include "testsupport/buildfiles.h"
#include "datafile.h"
#include "frmback.h"
#include "inspector.h"
#include "inspform.h"
#include "imagingfixture.h"
#include "recordinginstrument.h"
#include <reader.h>
#include "savefixture.h"
#include "unsavedscanchecks.h"
#include "zoomchecks.h"
#include "wizard_fixture.h"

#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/ruddick/classes.h>
#include <outside/ruddick/ruddickctrl.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <csignal>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utility>

namespace tmpl::test {
namespace {

using forms::test::advance;
using ruddick::RuddickCtrl;

// Opens the imaging window on a real wizard background and checks what it tells its imaging
// control, position control and instrument. The usual path is to set the Inspector's parameters
// and the instrument's answers, call open(), move the shared ProbeState, run a tick, and then read
// the control's call log, the kept scan and the instrument's log. Dialogs and message boxes run
// inside the call that opens them, so their answers are handed to the harness beforehand. The
// registrations made here are kept by the fixture while its windows are in use. The last test
// leaves out the recording instrument and draws from the simulated one.
std::vector<com::ClassRegistration> registerControls()
{
    // The widgets, the save dialog and the hot keys come from their libraries;
    // the imaging and position stand-ins and the instrument are made here.
    std::vector<com::ClassRegistration> r;
    for (const auto& e : corvex2006::kClasses)
        r.emplace_back(e);
    r.emplace_back(ruddick::kClasses[0]);
    r.emplace_back(kRecordingInstrumentClass);
    return r;
}

// Opens the window on a wizard background as the wizard opens its last step.
void openOn(frmBack& back, InspForm& form, Inspector& inspector)
{
    form.m_background = &back;
    form.Load();
    form.m_appNotifier = back.notifier();
    form.m_dravik = back.instrument();
    // Attaching already sends settings to the instrument, so the notifier and the instrument have
    // to be in place before this call.
    form.AttachInspector(inspector);
    form.Show();
}

// The window, keeping what its controls had been told when it closed (they
// go with the window).
class ClosingInspForm : public InspForm {
public:
    QStringList imagingCalls, positionCalls;
    // Starts as true, so a false seen by a test must have been read from the strip at closing.
    bool stripShown = true;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        // The window's own closing runs first; copying the logs before it would miss the calls
        // that stop the recording.
        InspForm::Form_QueryUnload(Cancel, UnloadMode);
        imagingCalls = qobject_cast<RuddickCtrl*>(com::qobjectOf(Fenwright1.get()))->callLog();
        positionCalls = Veltimer->CallLog();
        if (m_background)
            stripShown = bool(m_background->colourScale().as<brantle06::_IColScale>()->Visible());
    }
};

// The window opened as the wizard opens its last step: a real wizard
// background (its colour scale), the recording instrument behind it.
class InspFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // An empty answer is success; the check fails on any text that comes back.
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(registerComponentLibraries());
    }
    InspFormTest()
    {
        // The proposed file names count on from the files in this folder, so the saving tests need
        // it empty to start at QL000001.
        QDir(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Quolan"))).removeRecursively();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        // Without a hook, Start opens no wizard. The old one is kept because the module object
        // outlives this fixture.
        previousWizard = std::exchange(thisModule().showWizard, nullptr);
        corvex2006::ProbeState::instance().reset();
        inspector = com::make<Inspector>();
        // Start loads defaults and stored values, so it has to come before the parameters set
        // below or it would overwrite them.
        inspector->Start();
        hotKeys = com::createInstance<chimet::_HotKeySource>(chimet::CLSID_HotKeySource);
        inspector->setHKMan(hotKeys);
        set(u"ProbeAngle", int16_t(60));
        set(u"ProbeXValue", 10.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 10.0f);
        set(u"HeatAffectedZone", 0.0f);
        set(u"SkipNo", int16_t(2));
        set(u"WeldLength", 500.0f);
        set(u"ScanIndex", 1.0f);
        set(u"PipeRadius", 100.0f);
        set(u"Base", 200.0f);
        set(u"ProbeDelay", 2.0f);
        // The weld lies between 100 and 120 across, and lengths count from 50. A probe at (80,
        // 150) is therefore 20 from the near edge and 100 along the weld.
        inspector->SetX1(100);
        inspector->SetX2(120);
        inspector->SetLZero(50);
        back.Load();
        // The background's timer is switched off so that it does not fire while a test advances
        // the time.
        back.startTimer()->setEnabled(false);
        // Borrowed from the background, which holds the instrument; the cast gives null if the
        // background made an instrument of another class.
        instrument = dynamic_cast<RecordingInstrument*>(back.instrument().get());
    }
    ~InspFormTest() override
    {
        // The window goes before the background it points to. It may be closed already, since some
        // tests unload it themselves.
        if (form.isLoaded())
            form.Unload();
        back.Unload();
        thisModule().resetContext();
        thisModule().showWizard = previousWizard;
    }

    void set(QStringView name, const vb::Variant& v) { inspector->param(name)->setValue(v); }

    // Opens the window as the wizard does, with recording started.
    void open() { openOn(back, form, *inspector); }
    // Looked up on each call, because the control belongs to the loaded window and is a new one
    // after the window has been opened again.
    RuddickCtrl& control() { return *qobject_cast<RuddickCtrl*>(com::qobjectOf(form.Fenwright1.get())); }
    brantle06::_IColScale& strip() { return *back.colourScale().as<brantle06::_IColScale>(); }
    void moveProbe(float x, float l) { corvex2006::ProbeState::instance().moveTo(x, l); }
    // One tick with the probe at (x, l); the indication drawn.
    tmpl::test::HandedTick tickAt(float x, float l = 150)
    {
        moveProbe(x, l);
        // The handler is called directly, so a tick needs no timer and happens exactly when the
        // test wants it.
        form.Fenwright1_ScanTick();
        return lastHanded(control().callLog());
    }
    // The trace the control keeps of a tick beside the weld.
    const std::vector<int16_t>& traceAt(float x)
    {
        tickAt(x);
        // Refers into the control's list of ticks, so compare or copy it before the next tick. The
        // probe must be beside the weld: between the edges a tick may not be kept, and the last
        // entry would be an older one.
        return control().scan().ticks.back().trace;
    }
    // The ticks the window answered.
    size_t ticks() { return size_t(linesStarting(control().callLog(), QStringLiteral("DrawIndication ")).size()); }
    QStringList tickLog(float x, float l = 150)
    {
        // Cleared first, so the answer holds only what this one tick asked of the instrument.
        instrument->log.clear();
        tickAt(x, l);
        return instrument->log;
    }
    // The save dialog as the operator sees it: its folder, the name box, OK and Cancel.
    struct SaveDialog {
        forms::Form& form;
        QString folder() { return qobject_cast<forms::Label*>(form.controlNamed(QStringLiteral("lblFolder")))->Caption(); }
        forms::TextBox& nameBox() { return *qobject_cast<forms::TextBox*>(form.controlNamed(QStringLiteral("edt1152"))); }
        void ok() { forms::test::click(*form.controlNamed(QStringLiteral("cmdOK"))); }
        void cancel() { forms::test::click(*form.controlNamed(QStringLiteral("cmdCancel"))); }
    };
    // The next save dialog runs action, which closes it.
    void whenSave(std::function<void(SaveDialog&)> action)
    {
        // Must be called before the save, which does not return until the dialog is closed. The
        // action is copied because it runs after this function has returned.
        harness.whenModal([action](forms::Form& f) {
            ASSERT_NE(f.controlNamed(QStringLiteral("edt1152")), nullptr) << "not the save dialog";
            SaveDialog d{f};
            action(d);
        });
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // window goes before the background, and both go before the class registrations and the
    // harness.
    forms::test::Harness harness;
    std::vector<com::ClassRegistration> classes = registerControls();
    FakePRNotifyClass notifyClass;
    com::Ref<Inspector> inspector;
    com::Ref<chimet::_HotKeySource> hotKeys;
    std::function<void(Inspector&)> previousWizard;
    frmBack back;
    RecordingInstrument* instrument = nullptr;
    ClosingInspForm form;
};

// ---- set-up ---------------------------------------------------------------------

TEST_F(InspFormTest, AttachSetsUpTheControlsAndTheInstrumentInOrder)
{
    open();
    // The whole sequence is compared, so moving, adding or dropping a call during set-up fails
    // here. ResumeScan comes after the layout, weld, probe and DAC are set.
    EXPECT_EQ(members(control().callLog()),
              (QStringList{"SetColors", "ShowAngle", "SetupLayout", "SetupWeld", "SetupAScanArea", "SetupProbe",
                           "SetDacArray", "SetupProbe", "WorkMode", "ShowCoordinate", "ParamSource", "SmallView",
                           "SmallView", "ResumeScan", "ShowRealShape"}));
    const QStringList calls = control().callLog();
    EXPECT_EQ(calls[0], QStringLiteral("SetColors 13"));
    EXPECT_EQ(calls[1], QStringLiteral("ShowAngle 0"));
    EXPECT_EQ(calls[2], QStringLiteral("SetupLayout 33 20 75 153 233"));
    // 27 and 54 are the area's width and height: the wall of 20 is the longer side and gets 54,
    // the weld of 10 gets half of that.
    EXPECT_EQ(calls[4], QStringLiteral("SetupAScanArea 268 27 54 40")) << "width 10 beside a wall of 20";
    EXPECT_EQ(calls[6], QStringLiteral("SetDacArray 0"));
    EXPECT_TRUE(calls[14].startsWith(QStringLiteral("ShowRealShape Side View - Real Shape 100 "))) << calls[14].toStdString();
    EXPECT_TRUE(calls[14].endsWith(QStringLiteral(" 3")));
    // The reach of the last leg (2 legs of a 20 mm wall at 60°) less the probe front.
    EXPECT_NEAR(form.recording().zoneLimit, 2 * 20 * std::sqrt(3.0) - 10, 1e-3);
    // 2 * 20 * tan 60° is 69.28, less 10 gives 59.28; the control must have been handed the limit
    // that the window works with.
    EXPECT_NEAR(control().scan().weld.zoneLimit, form.recording().zoneLimit, 1e-4);

    QStringList veltimer = members(form.Veltimer->CallLog());
    // StartMeasure comes last, after the speed, base, offset and switches have been set.
    EXPECT_EQ(veltimer, (QStringList{"AirVelocity", "Base", "ZeroOffset", "NoiseCheck", "AngleEnabled", "StartMeasure"}));

    QStringList dravik;
    // Only the first word of a line is kept, so this list checks the order of the calls and leaves
    // the values to the checks below.
    for (const QString& line : instrument->log)
        dravik << line.section(u' ', 0, 0);
    EXPECT_EQ(dravik, (QStringList{"NotifyObject", "AllowSmallZoom", "ShowSmallWindow", "Range", "DisplayDelay",
                                   "ProbeDelay", "Angle", "MeasMode", "ASwitch", "BSwitch", "AThreshold",
                                   "BThreshold"}));
    // The 0.5 is the cosine of 60°, which turns a depth into a path along the beam, so the range
    // here is 88.
    EXPECT_NEAR(instrument->param(QStringLiteral("Range")).Value(), 2 * 22 / 0.5, 1e-3);
    EXPECT_EQ(instrument->param(QStringLiteral("AThreshold")).Value(), 10);
    EXPECT_EQ(instrument->param(QStringLiteral("BSwitch")).Value(), 0);
    EXPECT_TRUE(bool(instrument->allowSmallZoom));

    EXPECT_TRUE(bool(strip().Visible()));
    forms::Control& stripWindow = *back.controlNamed(QStringLiteral("IColScale1"));
    // Measured from the right edge of the screen: 206 pixels and the window's width are left free,
    // and the strip ends there. The pixels are turned into twips, the unit of the other terms.
    EXPECT_EQ(stripWindow.Left(),
              forms::Screen.Width() - 206 * forms::Screen.TwipsPerPixelX() - stripWindow.Width() - form.Width());
    EXPECT_EQ(control().SmallView(), ruddick::SideView);
    EXPECT_TRUE(form.optSide->Value());
    EXPECT_TRUE(control().scanning());
}

TEST_F(InspFormTest, RootGateDacCurveAndNormalisedPeaks)
{
    set(u"Root", int16_t(1));
    set(u"Norm2Dac", int16_t(1));
    // Preset before the window opens, since the DAC mode and curve are taken over during set-up.
    instrument->param(QStringLiteral("DacMode")).preset(1);
    instrument->dac.assign(400, 7);
    open();
    // In root mode the gate is set once at opening, where the ordinary set-up sends no SetGate at
    // all.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("SetGate")).size(), 1);
    EXPECT_EQ(instrument->param(QStringLiteral("BSwitch")).Value(), 1);
    EXPECT_EQ(instrument->param(QStringLiteral("MeasValue")).Value(), 18);
    EXPECT_EQ(control().scan().dac, std::vector<int16_t>(400, 7));
    EXPECT_TRUE(form.recording().dacNormalised);
    // Start had put this value to 0, so the 1 comes from opening the window with a DAC curve
    // present.
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 1);
    // A distance of 10 across the surface is 10 / sin 60° = 11.55 along the beam.
    EXPECT_NEAR(form.recording().rootGateStart, 10 / std::sin(60 * 3.1415926 / 180), 1e-4);
}

TEST(InspGeometry, HeatAffectedZoneAScanAreaAndLabels)
{
    struct {
        float t;
        bool metric;
        float haz;
    } hazCases[] = {{25, true, 10}, {45, true, 15}, {60, true, 20}, {1.2f, false, 0.4f}, {2.4f, false, 0.8f}};
    // The inch rows are steps in inches of their own: 1.2 in gives 0.4 in, which is a little over
    // the 10 mm of the first metric step.
    for (const auto& c : hazCases)
        EXPECT_NEAR(insp::HazForThickness(c.t, c.metric), c.haz, 1e-6) << c.t;

    struct {
        float w, t;
        int16_t width, height;
    } areas[] = {{20, 10, 54, 27}, {20, 20, 54, 54}, {10, 20, 27, 54}, {0, 0, 0, 0}};
    // The longer side gets 54 and the other keeps the proportion: 10 by 20 gives 10 / 20 * 54 = 27
    // by 54. Two zero sides give an empty area instead of a division by zero.
    for (const auto& a : areas) {
        const insp::AScanArea r = insp::AScanAreaFor(a.w, a.t);
        EXPECT_EQ(r.width, a.width) << a.w << " " << a.t;
        EXPECT_EQ(r.height, a.height) << a.w << " " << a.t;
    }

    QStringList labels;
    // Label i reads 12 - 2 * i, so entry 6 is the 0 dB step and the last one, 12, is -12 dB.
    for (int i = 0; i <= 12; ++i)
        labels << insp::ScaleLabel(i);
    EXPECT_EQ(labels, (QStringList{"<= 12 dB", "<= 10 dB", "<= 8 dB", "<= 6 dB", "<= 4 dB", "<= 2 dB", "<= 0 dB",
                                   "<= -2 dB", "<= -4 dB", "<= -6 dB", "<= -8 dB", "<= -10 dB", "<= -12 dB"}));
}

TEST_F(InspFormTest, ANonZeroHeatAffectedZoneIsTakenFromTheWall)
{
    set(u"WeldThick", 45.0f);
    set(u"HeatAffectedZone", 3.0f);
    open();
    // The 3 that was set only says that a zone is wanted: for a wall of 45 it becomes 15. A zero
    // is left alone, as the other tests with this fixture rely on.
    EXPECT_FLOAT_EQ(vb::CSng(inspector->HeatAffectedZone()->Value()), 15);
    // The zone widens the reach: 15 + 155.88 - 10 = 160.88.
    EXPECT_NEAR(form.recording().zoneLimit, 15 + 2 * 45 * std::sqrt(3.0) - 10, 1e-3);
}

TEST_F(InspFormTest, InchesTheInchWeldAndTheMicrophoneBaseInMillimetres)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, kSettingsRoot).writeString(u"Metric", QStringLiteral("in"));
    // A new Inspector is needed because the unit is fixed when one is made; the lengths are then
    // set again in inches.
    inspector = com::make<Inspector>();
    inspector->Start();
    set(u"ProbeAngle", int16_t(60));
    set(u"WeldThick", 1.2f);
    set(u"WeldWidth", 0.5f);
    set(u"HeatAffectedZone", 1.0f);
    set(u"Base", 8.0f);
    open();
    EXPECT_FLOAT_EQ(vb::CSng(inspector->HeatAffectedZone()->Value()), 0.4f);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("SetupWeldInch")).size(), 1);
    // The blank at the end of the prefix matters: without it the SetupWeldInch line would match as
    // well.
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("SetupWeld ")).isEmpty());
    // The position control is told 203.2, the 8 inches in millimetres, while the Inspector keeps
    // 8.
    EXPECT_FLOAT_EQ(form.Veltimer->Base(), 8 * 25.4f);
}

TEST_F(InspFormTest, ZeroDivisorsGiveNoNaN)
{
    set(u"ProbeAngle", int16_t(0)); // sine 0
    set(u"WeldThick", 0.0f);
    set(u"WeldWidth", 0.0f);
    open();
    const RecordingSetup& r = form.recording();
    // The gate values divide by the sine or cosine of the angle, so an angle of 0 would put
    // infinities into them if the zero were not caught. One such number would spread to the
    // control and into the stored points.
    for (float v : {r.idleGateStart, r.idleGateWidth, r.zoneLimit, r.probeFront})
        EXPECT_TRUE(std::isfinite(v));
    for (float v : control().scan().probe)
        EXPECT_TRUE(std::isfinite(v));
    // The tick does its own geometry, so finite numbers at set-up do not yet prove finite numbers
    // here.
    const tmpl::test::HandedTick t = tickAt(80);
    EXPECT_TRUE(std::isfinite(t.l) && std::isfinite(t.x));
    for (const auto& p : control().scan().indications)
        EXPECT_TRUE(std::isfinite(p.l) && std::isfinite(p.x) && std::isfinite(p.depth));
}

// ---- the tick -------------------------------------------------------------------

TEST_F(InspFormTest, OnePeakLevelFromTheAmplitude)
{
    open();
    // An entry is the reading's status followed by its value; status 0 is a good reading, and the
    // last two cases of this test use other ones.
    instrument->measurements[2] = {0, 30};
    struct {
        float amplitude;
        int16_t level;
    // The level is 12 - the class whose label "<= 12 - 2c dB" the echo does not exceed: 0 dB is "<= 0 dB",
    // +6.03 dB "<= 8 dB", -1.94 dB "<= 0 dB", -6.03 dB "<= -6 dB"; below the threshold nothing.
    } cases[] = {{50, 6}, {100, 10}, {40, 6}, {25, 3}, {10, -1}};
    for (const auto& c : cases) {
        // The decibels are 20 * log10(amplitude / 50). An amplitude of 100 gives +6.02, which
        // falls into class 2, "<= 8 dB", and so level 12 - 2 = 10.
        instrument->measurements[6] = {0, c.amplitude};
        const size_t before = control().scan().indications.size();
        EXPECT_EQ(tickAt(80).level, c.level) << c.amplitude;
        // A level of -1 means that there is nothing to draw: the tick is still handed over, but no
        // indication is added.
        EXPECT_EQ(control().scan().indications.size(), before + (c.level >= 0 ? 1 : 0)) << c.amplitude;
    }
    instrument->measurements[6] = {3, 0};
    EXPECT_EQ(tickAt(80).level, -1) << "a failed reading";
    instrument->measurements[6] = {2, 0};
    EXPECT_EQ(tickAt(80).level, -1) << "an echo above the screen";
}

TEST_F(InspFormTest, DacLevelInDacModeWithMeasValue18)
{
    set(u"Norm2Dac", int16_t(1));
    instrument->param(QStringLiteral("DacMode")).preset(4);
    open();
    instrument->measurements[2] = {0, 30};
    // A decoy: judged by the amplitude, 80 would be +4.08 dB and level 9. The expected 3 shows
    // that the DAC reading decides.
    instrument->measurements[6] = {0, 80};
    instrument->measurements[18] = {0, -7};
    EXPECT_EQ(tickAt(80).level, 12 - 9) << "-7 dB is \"<= -6 dB\"";
    // The amplitude is still readable here, but a failed DAC reading is not replaced by it.
    instrument->measurements[18] = {1, 0};
    EXPECT_EQ(tickAt(80).level, -1);
}

TEST_F(InspFormTest, TheSideOfTheWeldAndTheGate)
{
    open();
    instrument->measurements[2] = {0, 30};
    instrument->measurements[6] = {0, 50};
    // Worked out with the same short value of pi as the other expected values of these tests.
    const float sinA = float(std::sin(60 * 3.1415926 / 180)), cosA = float(std::cos(60 * 3.1415926 / 180));

    // X1 side, 20 from the weld: the gate from the zone's near end to its far end,
    // which lies before the end of the first leg.
    QStringList log = tickLog(80);
    ASSERT_EQ(linesStarting(log, QStringLiteral("SetGate")).size(), 1);
    const QStringList gate = linesStarting(log, QStringLiteral("SetGate"))[0].split(u' ');
    EXPECT_EQ(gate[1], QStringLiteral("0"));
    // The gate runs along the beam: it starts at 20 / sin 60° = 23.09 and is 11.55 long. It ends
    // at 34.64, and the first leg ends at 20 / cos 60° = 40, so it is not cut.
    EXPECT_NEAR(gate[2].toDouble(), 20 / sinA, 1e-3);
    EXPECT_NEAR(gate[3].toDouble(), 30 / sinA - 20 / sinA, 1e-3);
    EXPECT_TRUE(form.tickState().pose.probeSide);
    // 100 - 80 is 20 from the edge, less the probe front of 10; along the weld it is 150 - 50 =
    // 100.
    EXPECT_FLOAT_EQ(control().scan().ticks.back().x, 10);
    EXPECT_FLOAT_EQ(control().scan().ticks.back().l, 100);

    // Exactly the probe front from either edge: that side, and never 0.
    EXPECT_FLOAT_EQ(tickAt(90).x, 0.0001f);
    // The sign of the place tells the side of the weld, and a plain 0 would have none, so a tiny
    // value of the right sign stands in for it. 130 is 10 beyond the far edge at 120.
    EXPECT_FLOAT_EQ(tickAt(130).x, -0.0001f);
    EXPECT_FALSE(form.tickState().pose.probeSide);

    // Between the edges: no gate, no point, the last position along the weld.
    const size_t points = control().scan().indications.size(), kept = control().scan().ticks.size();
    // The distance along the weld is changed as well, so the checks can tell the last good
    // position, 100, from the new one, 350.
    log = tickLog(110, 400);
    EXPECT_EQ(control().scan().ticks.size(), kept) << "a distance off the image: no place on it";
    EXPECT_TRUE(linesStarting(log, QStringLiteral("SetGate")).isEmpty());
    EXPECT_EQ(control().scan().indications.size(), points);
    const tmpl::test::HandedTick between = lastHanded(control().callLog());
    EXPECT_EQ(between.level, -1);
    // With the limit of 59.28 this is 128.56, a place that lies outside the reach on either side
    // of the weld.
    EXPECT_NEAR(between.x, 2 * form.recording().zoneLimit + 10, 1e-3);
    EXPECT_FLOAT_EQ(between.l, 100);

    // Near end before the probe front: the gate starts there, in leg 1, up to the leg's end.
    set(u"HeatAffectedZone", 10.0f);
    // The zone is changed with the window open and the tick follows it. At 15 from the weld the
    // near end is 15 - 10 = 5, before the probe front of 10. The far end, 35 / sin 60° = 40.4,
    // passes the end of the leg and is cut at 40.
    log = tickLog(85);
    const QStringList near = linesStarting(log, QStringLiteral("SetGate"))[0].split(u' ');
    EXPECT_NEAR(near[2].toDouble(), 10 / sinA, 1e-3);
    EXPECT_NEAR(near[2].toDouble() + near[3].toDouble(), 20 / cosA, 1e-3);

    // The zone in leg 3 with two legs inspected: the idle gate, nothing drawn.
    set(u"HeatAffectedZone", 0.0f);
    const size_t before = control().scan().indications.size();
    // 80 from the weld is 92.4 along the beam, while two legs end at 2 * 40 = 80, so the weld is
    // out of reach.
    log = tickLog(20);
    const QStringList idle = linesStarting(log, QStringLiteral("SetGate"))[0].split(u' ');
    EXPECT_NEAR(idle[2].toDouble(), form.recording().idleGateStart, 1e-4);
    EXPECT_NEAR(idle[3].toDouble(), 3250 * 0.07 / 2000, 1e-6);
    EXPECT_EQ(control().scan().indications.size(), before);
    EXPECT_EQ(control().scan().ticks.back().level, -1);
    // With the idle gate the instrument is not even asked for an echo, so a reading left from
    // before cannot be drawn.
    EXPECT_TRUE(linesStarting(log, QStringLiteral("GetMeasurement")).isEmpty());
}

TEST_F(InspFormTest, SwivelOffHandsZeroOnBothSides)
{
    open();
    corvex2006::ProbeState::instance().setAngle(30);
    // One place on either side of the weld; the probe's 30° must not show on either while the
    // swivel is off.
    for (float x : {80.0f, 140.0f}) {
        const tmpl::test::HandedTick t = tickAt(x);
        EXPECT_EQ(t.swivel, 0) << x;
        EXPECT_EQ(t.swivelAbs, 0) << x;
    }
}

TEST_F(InspFormTest, SwivelOnIsTurnedBy45TowardsTheWeld)
{
    set(u"SviwCheck", int16_t(1));
    open();
    // The control reads the swivel turned by 45 degrees towards the weld;
    // the window turns it back on either side.
    auto& probe = corvex2006::ProbeState::instance();
    // Both signs are tried on both sides. The signed value comes back the same on either side,
    // which a turn in the wrong direction would miss by 90°, and the second value is its size
    // without the sign.
    for (int16_t swivel : {-10, 20}) {
        probe.setAngle(swivel);
        EXPECT_EQ(tickAt(80).swivel, swivel);
        const tmpl::test::HandedTick beyond = tickAt(140);
        EXPECT_EQ(beyond.swivel, swivel);
        EXPECT_EQ(beyond.swivelAbs, std::abs(swivel));
    }
}

TEST_F(InspFormTest, MultiEchoKeepsTheHighestLevelOfAtMost13Peaks)
{
    set(u"MultiEcho", int16_t(1));
    open();
    instrument->peakCount = 0;
    EXPECT_EQ(tickAt(80).level, -1);
    // The 26 is the room for 13 peaks of two numbers each.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("FindAllPeaks")).last(),
              QStringLiteral("FindAllPeaks 0 0 1 26"));

    instrument->peakCount = 3;
    // The numbers come in pairs, a distance and its decibels: 10 with -6, 12 with 8, 14 with 0.
    // Their levels are 3, 10 and 6, so the tick reports 10, while each of the three peaks is
    // drawn.
    instrument->peaks = {10, -6, 12, 8, 14, 0};
    size_t before = control().scan().indications.size();
    EXPECT_EQ(tickAt(80).level, 10);
    EXPECT_EQ(control().scan().indications.size(), before + 3);

    // The count reported by the instrument may exceed the array, so the window has to stop at 13
    // and must not read by the count alone.
    instrument->peakCount = 20; // more than the array holds
    instrument->peaks.assign(40, 1);
    before = control().scan().indications.size();
    tickAt(80);
    EXPECT_EQ(control().scan().indications.size(), before + 13);
}

TEST(InspGeometry, DepthFoldsAtTheBackWallAndTheSurface)
{
    // A beam is the cosine and sine of its angle, so this one goes straight down and the path
    // equals the depth until the first reflection.
    const insp::Beam vertical{1, 0};
    const insp::ProbePose pose;
    EXPECT_FLOAT_EQ(insp::PlaceEcho(20, vertical, pose, 20, 10).depth, 20) << "k = 1: the back wall";
    EXPECT_FLOAT_EQ(insp::PlaceEcho(40, vertical, pose, 20, 10).depth, 0) << "k = 2: back at the surface";
    // 5 past the back wall at 20, so the echo is on its way up again at 20 - 5 = 15.
    EXPECT_FLOAT_EQ(insp::PlaceEcho(25, vertical, pose, 20, 10).depth, 15);
    const insp::Beam beam{0.6f, 0.8f};
    insp::ProbePose x1{5, 100, 1, 0, true};
    const insp::EchoPoint p = insp::PlaceEcho(10, beam, x1, 20, 12);
    // The path of 10 reaches 10 * 0.8 = 8 across the surface. The probe's place is 5, so the echo
    // lies 3 past it, at 12 - 3 = 9.
    EXPECT_FLOAT_EQ(p.x, 12 - (8 - 5));
    EXPECT_FLOAT_EQ(p.l, 100);
    // Values beyond either end of the scale are held in the end classes, so a class is a valid
    // index into the 13 colours.
    EXPECT_EQ(insp::SizeClass(13), 0);
    EXPECT_EQ(insp::SizeClass(-13), 12);
}

TEST_F(InspFormTest, TheTraceIsThePointsTheInstrumentDelivered)
{
    open();
    instrument->trace.assign(500, 3);
    // The window asks for 401 points, and a longer trace is cut there.
    EXPECT_EQ(traceAt(80).size(), 401u);
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("GetValues")).last(), QStringLiteral("GetValues 401"));
    instrument->trace.assign(120, 4);
    // The array has room for 401, but only the points delivered are kept; the rest must not appear
    // as zeros.
    EXPECT_EQ(traceAt(80), std::vector<int16_t>(120, 4));
    instrument->trace.clear();
    EXPECT_TRUE(traceAt(80).empty());

    instrument->trace.assign(250, 1);
    // No tick runs in between, and the trace of the last one was empty, so the window must fetch a
    // new trace when this event arrives.
    EXPECT_EQ(control().raiseGainShift(), -250);
}

TEST_F(InspFormTest, OneDrawIndicationPerTickAndNoneWhilePaused)
{
    open();
    const size_t before = ticks();
    advance(400);
    // Ten ticks in 400, so the control's timer runs one every 40.
    EXPECT_EQ(ticks(), before + 10);
    control().PauseScan();
    const size_t paused = ticks();
    advance(400);
    EXPECT_EQ(ticks(), paused);
}

// ---- zoom, views, keys, notifications ------------------------------------------------

TEST_F(InspFormTest, ZoomAndUnzoomRestoreThePlace)
{
    open();
    // Kept as plain numbers, because unzooming must bring back exactly this place and size.
    const double left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    hotKeys->Press(ihkZoom);
    EXPECT_TRUE(control().Zoomed());
    EXPECT_TRUE(form.controlNamed(QStringLiteral("CmdUnzoom"))->Visible());
    EXPECT_FALSE(form.controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_FALSE(bool(strip().Visible()));
    EXPECT_TRUE(control().scanning());
    EXPECT_GT(form.Width(), width);
    const QStringList zoomLog = control().callLog();
    form.cmdZoom_Click(); // already zoomed
    // The same log before and after shows that a second zoom is ignored; a repeated one would
    // otherwise take the zoomed place for the normal one.
    EXPECT_EQ(control().callLog(), zoomLog);

    form.Command1_Click(); // Escape unzooms
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
    EXPECT_TRUE(form.controlNamed(QStringLiteral("cmdSave"))->Visible());
    EXPECT_TRUE(bool(strip().Visible()));
    // One call for each direction: 0 when zooming, then -1, the VB True, when the normal view
    // returns.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowHidePR")),
              (QStringList{"ShowHidePR 0", "ShowHidePR -1"}));
    const QStringList unzoomLog = control().callLog();
    form.CmdUnzoom_Click(); // not zoomed
    EXPECT_EQ(control().callLog(), unzoomLog);
}

TEST_F(InspFormTest, EscapeInTheNormalViewGoesBack)
{
    open();
    int backSteps = 0;
    QObject::connect(back.notifier().get(), &MyNotifier::BackStep, [&] { ++backSteps; });
    // Emptied after opening so that only the calls made on leaving are compared.
    instrument->log.clear();
    form.Command1_Click();
    EXPECT_EQ(backSteps, 1);
    // The notifier is taken off the instrument before the other two calls.
    EXPECT_EQ(instrument->log, (QStringList{"NotifyObject Nothing", "HidePRWindow", "Fire -1"}));
}

TEST_F(InspFormTest, HotKeysViewClearAndTheZoomedSmallWindow)
{
    open();
    hotKeys->Press(ihkView);
    EXPECT_EQ(control().SmallView(), ruddick::EndView);
    EXPECT_TRUE(form.optEnd->Value());
    hotKeys->Press(ihkView);
    EXPECT_EQ(control().SmallView(), ruddick::SideView);

    FakePRNotify* notify = notifierOf(*instrument);
    ASSERT_NE(notify, nullptr);
    // While the small window is enlarged the imaging window is hidden and busy, and 1002 ends that
    // state.
    notify->raise(1001);
    EXPECT_TRUE(form.busy());
    EXPECT_FALSE(form.Visible());
    // The keys are dropped and not kept for later: after 1002 one more press of Clear gives
    // exactly one ClearImage in the log.
    for (int16_t key : {ihkView, ihkClear, ihkZoom, ihkSave})
        hotKeys->Press(key);
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ClearImage")).isEmpty());
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(control().SmallView(), ruddick::SideView);
    notify->raise(1002);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.Visible());
    hotKeys->Press(ihkClear);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1);
}

TEST_F(InspFormTest, ModeChangesTheCaption)
{
    open();
    struct {
        int32_t mode;
        const char* caption;
    } cases[] = {{1, "Sorvik On-Line Imaging - End View"},
                 {2, "Sorvik On-Line Imaging - Side View"},
                 {7, "Sorvik On-Line Imaging - Side View"},
                 {0, "Sorvik On-Line Imaging"}};
    // Mode 7 shows that a number other than 0 and 1 is titled as the side view, and mode 0 takes
    // the view out of the caption.
    for (const auto& c : cases) {
        control().raiseModeChanged(c.mode);
        EXPECT_EQ(form.Caption(), QString::fromLatin1(c.caption)) << c.mode;
    }
}

// The imaging control of another module: placed by its ProgID under its own
// name, its events reaching the window's handlers of that name first and the
// template's for the others.
class OtherImagingForm : public ClosingInspForm {
    Q_OBJECT

public:
    static constexpr const char* kProgId = "Test.OtherImaging.1";
    int ownTicks = 0;

public slots:
    // The window finds this slot by its name, made of the control's name and the event. That is
    // why the class needs Q_OBJECT and the moc include at the end.
    void Ommel1_ScanTick() { ++ownTicks; }

protected:
    QString imagingProgId() const override { return QString::fromLatin1(kProgId); }
    QString imagingName() const override { return QStringLiteral("Ommel1"); }
};

TEST_F(InspFormTest, AnotherImagingControlUnderItsOwnName)
{
    com::ClassEntry other = ruddick::kClasses[0];
    other.clsid = "6d0b2f6e-4b8e-4c59-9a57-2f3f5e1c0a57"_guid;
    other.progId = OtherImagingForm::kProgId;
    other.versionIndependentProgId = "";
    const com::ClassRegistration registered(other);
    OtherImagingForm own;
    openOn(back, own, *inspector);
    ASSERT_NE(own.controlNamed(QStringLiteral("Ommel1")), nullptr);
    EXPECT_EQ(own.controlNamed(QStringLiteral("Fenwright1")), nullptr);
    // The member keeps its name Fenwright1 although the control is placed as Ommel1; the code of
    // the window goes on using the member.
    auto* ctrl = qobject_cast<RuddickCtrl*>(com::qobjectOf(own.Fenwright1.get()));
    ASSERT_NE(ctrl, nullptr);
    const size_t before = ctrl->scan().ticks.size();
    emit ctrl->ScanTick();
    EXPECT_EQ(own.ownTicks, 1);
    EXPECT_EQ(ctrl->scan().ticks.size(), before) << "the template's tick did not run as well";
    // This window has no handler of its own for the mode, so the template's one must answer and
    // set the caption.
    ctrl->raiseModeChanged(1);
    EXPECT_EQ(own.Caption(), QStringLiteral("Sorvik On-Line Imaging - End View"));
    // Zooming moves the control it placed.
    const double width = own.controlNamed(QStringLiteral("Ommel1"))->Width();
    own.cmdZoom_Click();
    EXPECT_NE(own.controlNamed(QStringLiteral("Ommel1"))->Width(), width);
    // The fixture closes only its own window; this one must be closed here while the background is
    // still loaded.
    own.Unload();
}

TEST_F(InspFormTest, ClosingStopsRecordingAndHidesTheStrip)
{
    set(u"SviwCheck", int16_t(1));
    open();
    form.Unload();
    // Recording is paused before the control is made inactive, and nothing is asked of it
    // afterwards.
    EXPECT_EQ(form.imagingCalls.mid(form.imagingCalls.size() - 2), (QStringList{"PauseScan", "ShowActive 0"}));
    EXPECT_EQ(form.positionCalls.last(), QStringLiteral("StopMeasure"));
    EXPECT_FALSE(form.stripShown);
    hotKeys->Press(ihkClear); // no longer heard
}

// ---- saving ---------------------------------------------------------------------------

class InspFormSave : public InspFormTest, protected SavedScans {
protected:
    InspFormSave() : SavedScans(kFolder) {}
    // Static, because it is handed to a base class, which is constructed before the members of
    // this one exist.
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\");
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(InspFormSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    // The window is opened once, outside the helper, which is given only the key press that starts
    // a save.
    open();
    expectKilledSavesLeaveAWholeFile<tmpl::Reader>(
        harness, [&] { hotKeys->Press(ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(InspFormSave, TheFileHoldsTheControlsBlocksAndTheFiringLevel)
{
    // With number 1 taken, the dialog must propose number 2, and the older file must stay as it
    // is.
    ASSERT_TRUE(testsupport::writeHostFile(hostOf(QStringLiteral("QL000001.t06")), "older scan"));
    open();
    instrument->measurements[2] = {0, 30};
    instrument->measurements[6] = {0, 50};
    tickAt(80);
    instrument->firingLevel = 2;
    // The saved block does not repeat this 1: with firing level 2 its value 35 is expected to be
    // 31.
    instrument->prValues[35] = 1;
    const size_t ticksBefore = ticks();
    whenSave([&](SaveDialog& d) {
        EXPECT_TRUE(d.folder().contains(QStringLiteral("Quolan"))) << d.folder().toStdString();
        EXPECT_EQ(d.nameBox().Text(), QStringLiteral("QL000002.t06"));
        EXPECT_TRUE(form.busy());
        EXPECT_FALSE(control().scanning());
        EXPECT_FALSE(bool(strip().Visible()));
        hotKeys->Press(ihkSave); // dropped: no second dialog
        // Long enough for five ticks at one every 40, so an unchanged count shows that recording
        // stands still behind the dialog.
        advance(200);
        EXPECT_EQ(ticks(), ticksBefore);
        d.ok();
    });
    hotKeys->Press(ihkSave);
    // The key press returned only after the dialog had closed, so the file is complete here, and
    // the prepared action must have been used up.
    EXPECT_EQ(harness.modalPending(), 0u);

    const QByteArray file = bytesOf(QStringLiteral("QL000002.t06"));
    const QByteArray image = ruddick::imageBlock(control().scan());
    const QByteArray defect = ruddick::defectBlock(control().scan());
    ASSERT_GT(file.size(), 204 + image.size() + defect.size() + 8);
    // The file is read from its end, where the sizes are known: a block of 204 bytes comes last,
    // before it the defect block, before that its length in four bytes, and then the image block.
    const int prAt = int(file.size()) - 204;
    EXPECT_EQ(qFromLittleEndian<float>(file.constData() + prAt + 35 * 4), 31.0f);
    EXPECT_EQ(file.mid(prAt - defect.size(), defect.size()), defect);
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + prAt - defect.size() - 4), int32_t(defect.size()));
    // The extra 4 steps over the length that stands between the image and the defect block.
    const int imageAt = prAt - int(defect.size()) - 4 - int(image.size());
    EXPECT_EQ(file.mid(imageAt, image.size()), image);
    EXPECT_EQ(form.imageData().count(), image.size());
    EXPECT_EQ(bytesOf(QStringLiteral("QL000001.t06")), QByteArray("older scan"));

    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_TRUE(control().active());
    EXPECT_TRUE(bool(strip().Visible()));
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
}

TEST_F(InspFormSave, CancelWritesNothingAndRecordingGoesOn)
{
    open();
    whenSave([](SaveDialog& d) { d.cancel(); });
    form.cmdSave_Click();
    EXPECT_FALSE(QFile::exists(hostOf(QStringLiteral("QL000001.t06"))));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_TRUE(control().active());
    EXPECT_TRUE(bool(strip().Visible()));
    const size_t before = ticks();
    advance(120);
    // With a tick every 40 there is room for three; two are enough, as the time since the last
    // tick is not known.
    EXPECT_GE(ticks(), before + 2);
}

TEST_F(InspFormSave, AFailedSaveWarnsKeepsTheOldFileAndTheNextSaveWorks)
{
    const QString name = QStringLiteral("QL000001.t06");
    // A fatal check inside the helper only leaves the helper, so this wrapper is needed to stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(
        saveOverTheOldFileOntoAFullDisk(harness, name, [&] { open(); }, [&] { hotKeys->Press(ihkSave); }));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_TRUE(bool(strip().Visible()));
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);

    whenSave([&](SaveDialog& d) {
        // The name of the existing file is typed in, which makes the save ask whether to replace
        // it.
        d.nameBox().setText(name);
        d.ok();
    });
    // Answers that question and must be given before the key press, which does not return until
    // the save is over.
    harness.boxes().answer(forms::vbYes);
    hotKeys->Press(ihkSave);
    EXPECT_EQ(harness.modalPending(), 0u);
    const QByteArray file = bytesOf(name);
    ASSERT_GE(file.size(), kHeadSize);
    // The number at offset 4 is the length of the whole file, so a save that was cut short would
    // not match it.
    EXPECT_EQ(qFromLittleEndian<int32_t>(file.constData() + 4), int32_t(file.size()));
}

// A window that is no imaging window tells of a failed save the same way.
TEST(SaveFailure, APlainWindowWarnsWithTheFileAndTheFailureAndGivesThePointerBack)
{
    forms::test::Harness harness;
    struct Plain : forms::Form {
        void design() override { setCaption(QStringLiteral("Map")); }
    } window;
    window.Load();
    // Both the window and the screen show the hourglass, as in the middle of a save, so that
    // giving back each of the two can be seen.
    window.setMousePointer(forms::vbHourglass);
    forms::Screen.setMousePointer(forms::vbHourglass);
    harness.boxes().answer(forms::vbOK);
    ReportSaveFailure(window, QStringLiteral("C:\\Scans\\CS000001.t06"), vb::Error(vb::errDiskFull),
                      QStringLiteral("Map"));
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const forms::MessageBoxRequest& box = harness.boxes().shown()[0];
    EXPECT_EQ(box.title, QStringLiteral("Map"));
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("C:\\Scans\\CS000001.t06")));
    EXPECT_TRUE(box.prompt.contains(vb::Error(vb::errDiskFull).description()));
    // Only the icon bits are compared, so the buttons are free to change.
    EXPECT_EQ(box.flags & forms::vbExclamation, forms::vbExclamation);
    EXPECT_EQ(forms::Screen.MousePointer(), forms::vbDefault);
    EXPECT_EQ(window.MousePointer(), forms::vbDefault);
    window.Unload();
}

// ---- a scan that is not saved ------------------------------------------------------

class InspFormDiscard : public InspFormSave {
public:
    enum Action { Exit, Clear, Back };

protected:
    void recordAnIndication()
    {
        // Amplitude 50 is 0 dB and level 6, so the tick is certain to leave an indication and with
        // it an unsaved scan.
        instrument->measurements[2] = {0, 30};
        instrument->measurements[6] = {0, 50};
        tickAt(80);
        ASSERT_FALSE(control().scan().indications.empty());
    }
    // Runs the action as the operator gives it; whether it went through.
    bool run(Action a)
    {
        int steps = 0;
        auto* notifier = back.notifier().get();
        QObject::connect(notifier, &MyNotifier::ExitApp, &form, [&] { ++steps; });
        QObject::connect(notifier, &MyNotifier::BackStep, &form, [&] { ++steps; });
        // Taken before the action, since earlier clears of the same test stay in the log.
        const qsizetype clears = linesStarting(control().callLog(), QStringLiteral("ClearImage")).size();
        switch (a) {
        case Exit: hotKeys->Press(ihkExit); break;
        case Clear: hotKeys->Press(ihkClear); break;
        case Back: form.Command1_Click(); break; // Escape
        }
        // The two connections hold a reference to the local counter, so they must be cut before
        // this function returns.
        QObject::disconnect(notifier, nullptr, &form, nullptr);
        // Exit and Back show as one step of the wizard, Clear as one more ClearImage. A step
        // announced twice does not count as gone through.
        return steps == 1 || linesStarting(control().callLog(), QStringLiteral("ClearImage")).size() == clears + 1;
    }
};

// Each action, answered No and Yes, on a fresh window (Exit and Back end the
// wizard's hold on the instrument).
class InspFormDiscardQuestion : public InspFormDiscard,
                                public ::testing::WithParamInterface<std::pair<InspFormDiscard::Action, int>> {};

TEST_P(InspFormDiscardQuestion, AnUnsavedScanGoesOnlyOnYes)
{
    const auto [action, answer] = GetParam();
    open();
    recordAnIndication();
    const size_t indications = control().scan().indications.size();
    // The answer is laid down first, because the question opens inside run() and would otherwise
    // find none.
    harness.boxes().answer(answer);
    EXPECT_EQ(run(action), answer == forms::vbYes);
    ASSERT_EQ(harness.boxes().shown().size(), 1u);
    const forms::MessageBoxRequest& box = harness.boxes().shown().back();
    EXPECT_EQ(box.prompt, QStringLiteral("The scan is not saved. Discard it?"));
    EXPECT_EQ(box.buttons(), (std::vector<int>{forms::vbYes, forms::vbNo}));
    // No is the default, so pressing Enter without reading does not lose the scan.
    EXPECT_EQ(box.defaultAnswer(), forms::vbNo);
    if (answer == forms::vbNo) {
        // Back to recording, with the scan as it was.
        EXPECT_EQ(control().scan().indications.size(), indications);
        EXPECT_TRUE(control().scanning());
        EXPECT_FALSE(form.busy());
        const size_t ticksBefore = ticks();
        advance(120);
        EXPECT_GE(ticks(), ticksBefore + 2);
    }
}

// Three actions with two answers each make six cases, and each of them gets its own window and
// background.
INSTANTIATE_TEST_SUITE_P(ExitClearBack, InspFormDiscardQuestion,
                         ::testing::Values(std::pair{InspFormDiscard::Exit, int(forms::vbNo)},
                                           std::pair{InspFormDiscard::Exit, int(forms::vbYes)},
                                           std::pair{InspFormDiscard::Clear, int(forms::vbNo)},
                                           std::pair{InspFormDiscard::Clear, int(forms::vbYes)},
                                           std::pair{InspFormDiscard::Back, int(forms::vbNo)},
                                           std::pair{InspFormDiscard::Back, int(forms::vbYes)}));

TEST_F(InspFormDiscard, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    CheckZoomAndClickUnzoom(
        form, form.imagingName(), [&] { hotKeys->Press(ihkZoom); }, [&] { return control().Zoomed(); });
}

TEST_F(InspFormDiscard, KeepsTheRulesOfAnUnsavedScan)
{
    // Runs the rules shared by the modules' windows. The readings are set right after opening, so
    // each tick at 80 across draws an indication wherever the check puts the probe along the weld.
    CheckUnsavedScanRules(BackedScanWindow(
        form, back, harness,
        [&] {
            open();
            instrument->measurements[2] = {0, 30};
            instrument->measurements[6] = {0, 50};
        },
        [&](float L) { tickAt(80, L); }, [&] { return control().callLog(); },
        [&] { return control().scanning() && !form.busy(); }, [&] { hotKeys->Press(ihkExit); }));
}

TEST_F(InspFormDiscard, NothingRecordedOrSavedAndClearedScansGoWithoutAQuestion)
{
    open();
    tickAt(80); // a tick without an echo holds no indication
    // The scan holds a tick but no indication, and only indications make a scan worth a question.
    EXPECT_TRUE(run(Clear));
    recordAnIndication();
    whenSave([](SaveDialog& d) { d.ok(); });
    hotKeys->Press(ihkSave);
    EXPECT_TRUE(run(Clear)); // saved
    recordAnIndication();
    harness.boxes().answer(forms::vbYes);
    EXPECT_TRUE(run(Clear));
    EXPECT_TRUE(run(Back)); // cleared
    // Of the four actions so far only the clear of the newly recorded scan asked; the empty, the
    // saved and the cleared one did not.
    EXPECT_EQ(harness.boxes().shown().size(), 1u);

    // A scan left behind with Yes does not follow the window to its next visit.
    recordAnIndication();
    harness.boxes().answer(forms::vbYes);
    EXPECT_TRUE(run(Back));
    // Closed if the step back has not already done so, so that the same window object is opened
    // anew.
    if (form.isLoaded())
        form.Unload();
    open();
    // No answer is prepared here: a mark of an unsaved scan left from the last visit would show as
    // a third question in the count below.
    EXPECT_TRUE(run(Clear));
    EXPECT_EQ(harness.boxes().shown().size(), 2u);
}

} // namespace
} // namespace tmpl::test

namespace tmpl::test {
namespace {

// The window on the simulated instrument (the instrument library as a module
// finds it): moved along the weld, the probe's beam crosses the test block's
// flaw, and the window draws it.
TEST(InspFormLive, TheSimulatedProbeDrawsTheTestBlocksFlawEcho)
{
    ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
    ASSERT_TRUE(registerComponentLibraries());
    forms::test::Harness harness;
    com::ClassRegistration imaging(ruddick::kClasses[0]);
    std::vector<com::ClassRegistration> position;
    for (const auto& e : corvex2006::kClasses)
        position.emplace_back(e);
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    thisModule().resetContext();
    auto previousWizard = std::exchange(thisModule().showWizard, nullptr);
    corvex2006::ProbeState::instance().reset();
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->SetX1(100);
    inspector->SetX2(120);
    {
        frmBack back;
        back.Load();
        back.startTimer()->setEnabled(false);
        InspForm form;
        openOn(back, form, *inspector);
        auto& control = *qobject_cast<RuddickCtrl*>(com::qobjectOf(form.Fenwright1.get()));
        // With the control's own ticks stopped, the number of kept ticks equals the number of
        // steps in the loop below.
        control.PauseScan(); // the ticks come from here
        QElapsedTimer first;
        first.start();
        // The bounds are inclusive, so this holds 401 points, as many as the window asks for.
        vb::Array<int16_t> trace(0, 400);
        // The wait is bounded by three seconds of real time, so an instrument that delivers
        // nothing leads to failed checks and not to a test that hangs.
        while (form.m_dravik->GetValues(trace) <= 0 && first.elapsed() < 3000)
            QCoreApplication::processEvents(); // the acquisition threads bring the first trace
        int drawn = 0;
        // From 100 to 200 in steps of 10, both ends included, gives 11 positions; the steps are
        // whole numbers, so the float comparison is exact.
        for (float l = 100; l <= 200; l += 10) {
            corvex2006::ProbeState::instance().moveTo(75, l);
            QElapsedTimer t;
            t.start();
            // After each move the threads get 20 ms to bring a trace of the new position; a tick
            // taken at once could still see the echo of the last one.
            while (t.elapsed() < 20)
                QCoreApplication::processEvents(); // and fresh ones
            form.Fenwright1_ScanTick();
            if (control.scan().ticks.back().level >= 0)
                ++drawn;
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(control.scan().ticks.size(), 11u);
        // Each drawn tick adds exactly one indication, since only one peak is taken when
        // multi-echo is off.
        EXPECT_EQ(int(control.scan().indications.size()), drawn);
        EXPECT_FALSE(control.scan().ticks.back().trace.empty());
        // The window is closed before the background, and both are gone at the end of this block,
        // before the module's context is reset.
        form.Unload();
        back.Unload();
    }
    thisModule().resetContext();
    thisModule().showWizard = previousWizard;
}

} // namespace
} // namespace tmpl::test

#include "inspform_test.moc"
