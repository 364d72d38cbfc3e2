// The transverse-scan on-line imaging window on a recording instrument with
// the real imaging and position stand-ins: the order of its set-up and the
// instrument's preparation, the heat-affected zone, the tick's place of the
// probe and of the echo in the plate, the noise alarm, the layout when
// loaded, zoomed and unzoomed, the keys, and saving a scan.
#include "module_halvern.h"
#include "testsupport/buildfiles.h"
#include "halvern.h"
#include "inspform_geometry_halvern.h"
#include "inspform_halvern.h"
#include "imagingfixture.h"
#include "imagingwindow.h"
#include "savefixture.h"

#include <inspector.h>
#include <mynotifier.h>

#include <com/create.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/brantle06/pictures.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/ommel/classes.h>
#include <outside/ommel/ommelctrl.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>
#include <testsupport/libraries.h>

#include <QDir>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

namespace halvern06 {
namespace {

using ommel::OmmelCtrl;
using tmpl::Inspector;
using tmpl::test::linesStarting;
using tmpl::test::members;
using tmpl::test::RecordingInstrument;

// The numbers of a log line after its member's name.
std::vector<float> numbersOf(const QString& line)
{
    // Splits at spaces and skips the first word, so for SetupGeometry index 7 is the X-value and
    // index 10 the unit. A word that is no number becomes 0 and does not fail.
    std::vector<float> out;
    const QStringList parts = line.split(u' ');
    for (qsizetype i = 1; i < parts.size(); ++i)
        out.push_back(parts[i].toFloat());
    return out;
}

// Puts the window on a simulated bus with a millimetre inspection already started by the
// constructor. A test changes parameters with set, calls open to attach and show the window, then
// places the probe and ticks by hand. Tests that change a parameter between two runs unload the
// window first and open it again afterwards.
class TransverseImaging : public tmpl::test::ImagingWindowTest<Inspector, InspForm, OmmelCtrl> {
protected:
    TransverseImaging()
        : ImagingWindowTest(halvernModule(), ommel::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Halvern"),
                            std::make_unique<ports::Simulation>())
    {
        start("mm");
    }

    void start(const char* unit)
    {
        startInspector(unit);
        const bool mm = unit == std::string_view("mm");
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", mm ? 20.0f : 0.8f);
        set(u"SkipNo", int16_t(2));
        // The weld is 20 mm wide from X1 0, so its centre is at X 10; in inches the far edge is 20
        // / 25.4, about 0.787.
        inspector->SetX1(0);
        inspector->SetX2(mm ? 20 : 20 / 25.4f);
        inspector->SetLZero(0);
    }
    // Opens the window as the wizard does, its first events run; the tests tick by hand.
    void open()
    {
        form.Load();
        attachInspector();
        form.Show();
        // Lets the first paint happen before the scan is paused and the logs are emptied. The
        // control's own call log is kept, so the set-up calls can still be read after open.
        forms::DoEvents();
        control().PauseScan();
        instrument->log.clear();
        bus->takeAccesses();
    }
    // The probe at (x, l) mm, the position control reading the swivel a.
    void probeAt(float x, float l, int16_t a = 0)
    {
        auto& probe = corvex2006::ProbeState::instance();
        probe.moveTo(x, l);
        // The measured angle less the set angle is the offset the probe adds, so it is taken off
        // beforehand. If the set angle is 5 and the probe measures 2, a wanted 8 is set as 8 - 2 +
        // 5 = 11. moveTo comes first so that the offset is the one at the new place.
        probe.setAngle(int16_t(a - probe.measuredAngle() + probe.position().angle));
    }
    // One tick with an echo of that sound path and amplitude (status 0).
    void tick(float path = 0, float amplitude = 0)
    {
        // The handler reads these two measurements during the call, so they are in place before
        // it; calling the handler directly keeps the number of ticks exact.
        instrument->measurements[2] = {0, path};
        instrument->measurements[6] = {0, amplitude};
        form.Ommel1_ScanTick();
    }
    QStringList points() { return linesStarting(control().callLog(), QStringLiteral("GetScanPoint")); }
    QStringList drawn() { return linesStarting(control().callLog(), QStringLiteral("DrawIndication")); }
    int speakerWrites()
    {
        int n = 0;
        for (const ports::Access& a : bus->takeAccesses())
            n += a.direction == ports::Direction::Out && a.port == 0x61;
        return n;
    }
};

// ---- set-up ---------------------------------------------------------------------

TEST_F(TransverseImaging, AttachAndPreparationInTheirOrder)
{
    // Attaches by hand instead of through open, which would add a pause to the control's log and
    // clear the instrument's.
    form.Load();
    form.m_appNotifier = notifier;
    form.m_dravik = instrumentRef;
    form.AttachInspector(*inspector);

    EXPECT_EQ(members(control().callLog()), (QStringList{"ShowAngle", "SetupGeometry", "WorkMode", "ShowCoordinate", "SetColors",
                                  "ResumeScan"}));
    // Length, width, zone, wall, index, probe width, angle, X-value, respect angle, half the skips, unit.
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("SetupGeometry")).first(),
              QStringLiteral("SetupGeometry 20 20 10 20 3 14 45 13 10 1 0"));
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ShowAngle")).first(), QStringLiteral("ShowAngle 0"))
        << "no noise level";
    EXPECT_EQ(form.Veltimer->CallLog(),
              (QStringList{"AirVelocity 0.033", "ZeroOffset 18", "Base 220", "NoiseCheck 0", "AngleEnabled 1",
                           "StartMeasure"}));

    // Keeps the parameter writes and three kinds of window call and leaves out the other log
    // lines, so the list fixes the order of the settings without tying down the rest.
    QStringList settings;
    for (const QString& line : instrument->log)
        if (line.contains(u" = ") || line.startsWith(u"ShowSmallWindow") || line.startsWith(u"AllowSmallZoom") ||
            line.startsWith(u"NotifyObject"))
            settings << line;
    const double tx = forms::Screen.TwipsPerPixelX();
    // At 45 degrees a length is stretched by 1.41421 along the beam. The gate starts at 13 x
    // 1.41421 = 18.38478 for the X-value and ends at 2 x 20 x 1.41421 = 56.5685 for two walls,
    // which leaves 38.18377 for AWidth; Range is a tenth more than that end, 62.2254.
    EXPECT_EQ(settings,
              (QStringList{"NotifyObject set", "AllowSmallZoom -1",
                           QStringLiteral("ShowSmallWindow %1 %2").arg((forms::Screen.Width() - 640 * tx) / 2).arg(form.Top()),
                           "Range = 62.2254", "DisplayDelay = 4.4", "ProbeDelay = 4.4", "Angle = 45", "MeasMode = 1",
                           "ASwitch = 1", "AStart = 18.38478", "AWidth = 38.18377", "BSwitch = 0",
                           "AThreshold = 10"}));
    EXPECT_FLOAT_EQ(form.cosProbe(), float(std::cos(45 * 3.1415926 / 180)));
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 0);
    auto* strip = qobject_cast<brantle06::IColScaleCtrl*>(com::qobjectOf(form.IColScale1.get()));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->labels().first(), QStringLiteral("<= 12 dB"));
    EXPECT_EQ(strip->labels().last(), QStringLiteral("<= -12 dB"));
}

TEST_F(TransverseImaging, TheZoneFollowsTheWallAndInchesGoToTheControlsInTheirUnits)
{
    struct Case {
        const char* unit;
        float wall, zone;
    };
    // In millimetres and inches alike the zone is a third of the wall here: 45 gives 15 and 1.8
    // gives 0.6. The fixture's wall of 20 gives 10 in the set-up test, not 6.7, so the third does
    // not hold for that thinner wall.
    for (const Case& c : {Case{"mm", 30, 10}, Case{"mm", 45, 15}, Case{"mm", 60, 20}, Case{"in", 1.2f, 0.4f},
                          Case{"in", 1.8f, 0.6f}, Case{"in", 2.4f, 0.8f}}) {
        SCOPED_TRACE(c.wall);
        if (form.isLoaded())
            form.Unload();
        // start sets WeldThick back to its default, so the case's wall has to follow it and come
        // before open.
        start(c.unit);
        set(u"WeldThick", c.wall);
        open();
        EXPECT_NEAR(inspector->HeatAffectedZone()->single(), c.zone, 1e-6);
        const std::vector<float> g = numbersOf(linesStarting(control().callLog(), QStringLiteral("SetupGeometry")).first());
        EXPECT_EQ(g[10], c.unit == std::string_view("mm") ? 0 : 1);
        if (c.unit != std::string_view("mm")) {
            // The position control is given millimetres in either unit, so the inch base is
            // multiplied by 25.4, while the imaging control keeps inches: an X-value of 13 mm
            // arrives as 13 / 25.4 = 0.512.
            EXPECT_NEAR(form.Veltimer->Base(), inspector->Base()->single() * 25.4f, 1e-3) << "millimetres";
            EXPECT_NEAR(g[7], 13 / 25.4f, 1e-5) << "the X-value in inches";
        }
    }
}

TEST_F(TransverseImaging, ADacNormalisedInstrumentMarksTheActiveDac)
{
    set(u"Norm2Dac", int16_t(1));
    instrument->param(QStringLiteral("DacMode")).preset(4);
    open();
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 1);
}

// ---- the tick ---------------------------------------------------------------------

TEST_F(TransverseImaging, TheTickPlacesTheProbeAndTheEcho)
{
    open();
    struct Case {
        int32_t direction;
        float path, amplitude;
        float l, x, depth; // the point; l < 0: none
        int level;
    };
    // X1 0, X2 20, the probe at X 30, L 100: 20 to the other side of the weld centre.
    const Case cases[] = {
        {1, 42.43f, 100, 130, -20, 10, 2},   // 1.5 wall: the odd leg mirrored; 6.03 dB is "<= 8 dB"
        {0, 42.43f, 100, 70, -20, 10, 2},    // the other direction: smaller L
        {1, 63.64f, 100, 145, -20, 5, 2},    // 2.25 walls: 0.25 wall
        {1, 42.43f, 10, -1, 0, 0, 0},        // not above the gate's threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        control().setScanDirection(c.direction);
        probeAt(30, 100);
        const qsizetype before = points().size();
        const qsizetype drawsBefore = drawn().size();
        tick(c.path, c.amplitude);
        ASSERT_EQ(drawn().size(), drawsBefore + 1) << "one drawing every tick";
        EXPECT_EQ(drawn().last(), QStringLiteral("DrawIndication 100 -20 0 0"));
        if (c.l < 0) {
            EXPECT_EQ(points().size(), before);
            continue;
        }
        ASSERT_EQ(points().size(), before + 1);
        const std::vector<float> p = numbersOf(points().last());
        EXPECT_NEAR(p[0], c.l, 0.02);
        EXPECT_NEAR(p[1], c.x, 0.02);
        EXPECT_NEAR(p[2], c.depth, 0.02);
        EXPECT_EQ(p[3], c.level);
    }
}

TEST_F(TransverseImaging, TheSwivelIsSignedByTheScanningDirection)
{
    open();
    // The probe reads a swivel of 8 both times; direction 1 hands on 8 and direction 0 hands on
    // -8. Direction 0 comes last, so the click below must turn it to 1.
    for (int32_t direction : {1, 0}) {
        control().setScanDirection(direction);
        probeAt(30, 100, 8);
        tick();
        EXPECT_EQ(drawn().last(), QStringLiteral("DrawIndication 100 -20 %1 0").arg(direction ? 8 : -8));
    }
    form.CmdScanDirection_Click();
    EXPECT_EQ(control().ScanDirection(), 1) << "the button turns it";
}

TEST_F(TransverseImaging, TheNoiseAlarmSoundsOnlyWithALevelAndTheAlarmOn)
{
    auto& probe = corvex2006::ProbeState::instance();
    probe.setNoiseHeard(false);
    // No noise level: the flag stays false, the speaker is not touched.
    open();
    tick();
    EXPECT_TRUE(drawn().last().endsWith(u" 0"));
    EXPECT_EQ(speakerWrites(), 0);
    form.Unload();

    set(u"NoiseLevel", int16_t(40));
    set(u"AlarmStatus", int16_t(0));
    open();
    // The last number of DrawIndication is the noise flag, which follows the probe once there is a
    // noise level, even with the alarm off.
    probe.setNoiseHeard(true);
    tick();
    EXPECT_TRUE(drawn().last().endsWith(u" 1")) << "read and handed on";
    EXPECT_EQ(speakerWrites(), 0) << "alarm off";
    form.Unload();

    set(u"AlarmStatus", int16_t(1));
    open();
    // The alarm answers to silence: with no noise heard the speaker sounds, and the next tick that
    // hears noise stops it.
    probe.setNoiseHeard(false);
    tick();
    EXPECT_TRUE(bus.backend<ports::Simulation>().speaker().sounding());
    probe.setNoiseHeard(true);
    tick();
    EXPECT_FALSE(bus.backend<ports::Simulation>().speaker().sounding());
}

TEST_F(TransverseImaging, NoWallDrawsNoPointAndAStraightBeamNoInfinity)
{
    set(u"WeldThick", 0.0f);
    open();
    probeAt(30, 100);
    tick(42.43f, 100);
    EXPECT_TRUE(points().isEmpty());
    ASSERT_EQ(drawn().size(), 1);
    form.Unload();

    set(u"WeldThick", 20.0f);
    set(u"ProbeAngle", int16_t(90));
    open();
    // At 90 degrees the cosine is practically zero and a division by it has no useful limit, so
    // the test asks for finite settings and coordinates and not for particular values.
    for (const char* setting : {"Range", "AStart", "AWidth"})
        EXPECT_TRUE(std::isfinite(instrument->param(QString::fromLatin1(setting)).Value())) << setting;
    probeAt(30, 100);
    tick(42.43f, 100);
    for (const QString& line : points() + drawn())
        for (float v : numbersOf(line))
            EXPECT_TRUE(std::isfinite(v)) << line.toStdString();
}

TEST_F(TransverseImaging, NoTickWhilePaused)
{
    open();
    const qsizetype before = drawn().size();
    forms::test::advance(200);
    EXPECT_EQ(drawn().size(), before) << "paused";
    control().ResumeScan();
    forms::test::advance(200);
    EXPECT_GT(drawn().size(), before);
}

// ---- layout and keys ----------------------------------------------------------------

TEST_F(TransverseImaging, TheLayoutWhenLoadedZoomedAndUnzoomed)
{
    form.Load();
    const double tx = forms::Screen.TwipsPerPixelX(), ty = forms::Screen.TwipsPerPixelY();
    // The instrument and this window share a centred block of 640 by 480 pixels: the window starts
    // 206 pixels in and is 434 wide, and 206 + 434 = 640. Screen and form sizes are in twips,
    // hence the factors.
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - 640 * tx) / 2 + 206 * tx);
    EXPECT_EQ(form.Top(), (forms::Screen.Height() - 480 * ty) / 2);
    EXPECT_EQ(form.Width(), 434 * tx);
    EXPECT_EQ(form.Height(), 480 * ty);
    form.Unload();
    open();
    auto at = [&](const char* name) { return form.controlNamed(QString::fromLatin1(name)); };
    forms::Control& image = *at("Ommel1");
    forms::Control& strip = *at("IColScale1");
    EXPECT_EQ(strip.Left(), form.ScaleWidth() - 5 - strip.Width());
    EXPECT_EQ(strip.Top(), 5);
    EXPECT_NEAR(image.Left(), (strip.Left() - image.Width()) / 2, 0.5) << "whole pixels";
    EXPECT_EQ(image.Width(), 325);
    EXPECT_EQ(at("optSide")->Width(), 158) << "157.5 to even";
    EXPECT_EQ(at("optEnd")->Left(), image.Left() + image.Width() - 158);
    EXPECT_EQ(at("cmdBack")->Left(), 5);
    EXPECT_EQ(at("cmdBack")->Top(), at("optSide")->Top() + at("optSide")->Height() + 3);
    EXPECT_EQ(at("cmdSave")->Left(), 5 + at("cmdBack")->Width() + 5);
    EXPECT_EQ(at("cmdExit")->Left(), at("cmdZoom")->Left() + at("cmdZoom")->Width() + 5);
    EXPECT_EQ(at("CmdScanDirection")->Top(), at("cmdBack")->Top() + at("cmdBack")->Height() + 5);
    // The button spans the row above it: five widths, 97 + 62 + 72 + 68 + 90 = 389, and four gaps
    // of 5 make 409.
    EXPECT_EQ(at("CmdScanDirection")->Width(), 97 + 62 + 72 + 68 + 90 + 20);
    EXPECT_EQ(control().SmallView(), 0) << "the first paint selects the side view";

    const double left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    const double imageLeft = image.Left();
    form.cmdZoom_Click();
    ASSERT_TRUE(control().Zoomed());
    EXPECT_EQ(image.Left(), 5);
    EXPECT_EQ(strip.Left(), 10 + image.Width());
    EXPECT_EQ(form.ScaleWidth(), image.Width() + 15);
    EXPECT_FALSE(at("CmdScanDirection")->Visible());
    EXPECT_TRUE(at("CmdUnzoom")->Visible());
    const double zoomedWidth = form.Width();
    form.cmdZoom_Click();
    EXPECT_EQ(form.Width(), zoomedWidth) << "zoom while zoomed does nothing";

    // The same handler serves two purposes by state: while zoomed it unzooms, and otherwise, as at
    // the end of this test, it steps back, hiding the instrument's window and ending with Fire -1.
    form.Command1_Click(); // Escape unzooms
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
    EXPECT_EQ(image.Left(), imageLeft);
    EXPECT_TRUE(at("CmdScanDirection")->Visible());
    const QStringList before = control().callLog();
    form.CmdUnzoom_Click();
    EXPECT_EQ(control().callLog(), before) << "unzoom while not zoomed does nothing";

    form.Command1_Click(); // Escape goes back
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("HidePRWindow")).size(), 1);
    EXPECT_EQ(instrument->log.last(), QStringLiteral("Fire -1"));
}

TEST_F(TransverseImaging, HotKeysToggleTheViewAndRestWhileBusy)
{
    open();
    hotKeys->Press(tmpl::ihkView);
    EXPECT_EQ(control().SmallView(), 1);
    hotKeys->Press(tmpl::ihkView);
    EXPECT_EQ(control().SmallView(), 0);
    tmpl::test::FakePRNotify* notify = tmpl::test::notifierOf(*instrument);
    ASSERT_NE(notify, nullptr);
    // From 1001 to 1002 the window counts as busy and the hot keys are dropped, not queued: the
    // one ClearImage afterwards comes from the press after 1002.
    notify->raise(1001);
    hotKeys->Press(tmpl::ihkView);
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(control().SmallView(), 0);
    EXPECT_TRUE(linesStarting(control().callLog(), QStringLiteral("ClearImage")).isEmpty());
    notify->raise(1002);
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("ClearImage")).size(), 1);
}

TEST_F(TransverseImaging, BackAndExitSwitchTheBoardOffAndTheUnloadStopsRecording)
{
    set(u"NoiseLevel", int16_t(30));
    open();
    auto veltimer = form.Veltimer;
    QStringList atBack;
    // Copies the log at the moment BackStep is raised, so the three entries are proved to come
    // before the notifier announces the step.
    QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, [&] { atBack = instrument->log; });
    form.cmdBack_Click();
    EXPECT_EQ(atBack, (QStringList{"NotifyObject Nothing", "HidePRWindow", "Fire -1"}));
    int noiseOff = 0, coordinateOff = 0;
    // Noise is off when 0 goes to 0x234, and the coordinate input when the bit of value 4 is set
    // in a write to 0x238.
    for (const ports::Access& a : bus->takeAccesses()) {
        noiseOff += a.direction == ports::Direction::Out && a.port == 0x234 && a.value == 0;
        coordinateOff += a.direction == ports::Direction::Out && a.port == 0x238 && (a.value & 4);
    }
    EXPECT_GE(noiseOff, 1);
    EXPECT_GE(coordinateOff, 1);
    form.Unload();
    EXPECT_EQ(veltimer->CallLog().last(), QStringLiteral("StopMeasure"));
    EXPECT_EQ(linesStarting(control().callLog(), QStringLiteral("PauseScan")).size() > 0, true);
}

// ---- saving ------------------------------------------------------------------------

class TransverseSave : public TransverseImaging, protected tmpl::test::SavedScans {
protected:
    // Static, because SavedScans is constructed with it before ordinary members of this class
    // exist.
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\");
    TransverseSave() : SavedScans(kFolder) {}
    // A scan with one echo.
    void record()
    {
        probeAt(30, 100);
        tick(42.43f, 100);
        // An ASSERT in a helper leaves just the helper, so the caller goes on after a failure. The
        // count of 1 also means that record suits a window without earlier points.
        ASSERT_EQ(points().size(), 1);
    }
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(TransverseSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    record();
    expectKilledSavesLeaveAWholeFile<halvern06::Reader>(
        harness, [&] { hotKeys->Press(tmpl::ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(TransverseSave, TheFileTakesThePrefixTheBlockAndTheFiringLevel)
{
    open();
    record();
    instrument->prValues[35] = 1;
    // Both cases fit the stored value plus ten times one more than the firing level: 1 + 10 x (0 +
    // 1) = 11 and 1 + 10 x (2 + 1) = 31. The names come out as HV000001.t06 and HV000002.t06, so
    // the second save does not replace the first.
    for (auto [firing, pr35] : {std::pair{int16_t(0), 11.0f}, {int16_t(2), 31.0f}}) {
        SCOPED_TRACE(firing);
        instrument->firingLevel = firing;
        const QString name = QStringLiteral("HV%1.t06").arg(firing == 0 ? 1 : 2, 6, 10, QLatin1Char('0'));
        const QByteArray file = saveThroughTheDialog(harness, name, [&] { hotKeys->Press(tmpl::ihkSave); }, [&] {
            EXPECT_TRUE(form.busy());
            EXPECT_FALSE(control().scanning());
        });
        ASSERT_GT(file.size(), 204);
        EXPECT_EQ(prValue(file, 35), pr35);
        const QByteArray block = ommel::imageBlock(control().scan());
        EXPECT_EQ(form.imageLength(), block.size());
        EXPECT_TRUE(file.contains(block)) << "the block the control handed over";
        EXPECT_FALSE(form.busy());
        EXPECT_TRUE(control().scanning());
        // The save set recording going again, so it is paused before the next round; further ticks
        // would otherwise change the scan.
        control().PauseScan();
    }
}

TEST_F(TransverseSave, CancelWritesNothingAndRecordingGoesOn)
{
    open();
    expectCancelWritesNothing(harness, [&] { form.cmdSave_Click(); });
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
}

TEST_F(TransverseSave, AFailedSaveWarnsKeepsTheOldFileAndTheNextSaveWrites)
{
    const QString name = QStringLiteral("HV000001.t06");
    const auto openAndRecord = [&] {
        open();
        record();
    };
    ASSERT_NO_FATAL_FAILURE(
        saveOverTheOldFileOntoAFullDisk(harness, name, openAndRecord, [&] { hotKeys->Press(tmpl::ihkSave); }));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());

    control().PauseScan();
    // Registered before the key press, because the press runs the modal dialog. Yes answers the
    // question about the old file, which the failed save left in place.
    harness.whenModal([&](forms::Form& dialog) {
        nameBox(dialog).setText(name);
        press(dialog, "cmdOK");
    });
    harness.boxes().answer(forms::vbYes);
    hotKeys->Press(tmpl::ihkSave);
    EXPECT_TRUE(bytesOf(name).contains(ommel::imageBlock(control().scan()))) << "F12 saves again";
}


// ---- a scan that is not saved ----------------------------------------------------

TEST_F(TransverseImaging, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    checkZoomAndClickUnzoom();
}

TEST_F(TransverseImaging, KeepsTheRulesOfAnUnsavedScan)
{
    tmpl::test::CheckUnsavedScanRules(scanWindow([this](float L) {
        // X 110 lies well outside the weld, and the amplitude of 50 is above the threshold of 10,
        // so the tick can leave a point.
        probeAt(110, L);
        tick(30, 50);
    }));
}

} // namespace
} // namespace halvern06
