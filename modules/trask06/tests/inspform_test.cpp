// The nozzle on-line imaging window on a recording instrument with the real
// imaging control, scan stopper and position control: its set-up, the
// tick's zones, gates and echoes, the stopper keys, the "B" box, zooming,
// the instrument's notifications, closing and saving a scan.
#include "module_trask.h"
#include "testsupport/buildfiles.h"
#include "inspform_trask.h"
#include "imagingfixture.h"
#include "imagingwindow.h"
#include "lognumbers.h"
#include "recordinginstrument.h"
#include "savefixture.h"
#include "trask.h"

#include <arrowsform.h>
#include <mynotifier.h>

#include <com/create.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/testing.h>
#include <outside/brantle06/classes.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/classes.h>
#include <outside/corvex2006/probe.h>
#include <outside/fenwright/classes.h>
#include <outside/fenwright/fenwrightctrl.h>
#include <outside/murrow/classes.h>
#include <outside/murrow/stopperctrl.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/hostfiles.h>
#include <testsupport/libraries.h>

#include <QDir>

#include <QApplication>
#include <gtest/gtest.h>
#include <optional>

namespace trask06 {
namespace {

using fenwright::FenwrightCtrl;
using tmpl::test::expectNumbersNear;
using tmpl::test::FakePRNotify;
using tmpl::test::linesStarting;
using tmpl::test::numbersOf;
using tmpl::test::members;
using tmpl::test::RecordingInstrument;

// How near a logged number comes to the expected one.
constexpr double kTolerance = 0.01;

// A 45 degree probe with the X-value 10 mm, two legs through a 20 mm weld
// 20 mm wide; the coordinate zero at L 200 and the base 300 mm round the nozzle.
constexpr float kZero = 200, kBase = 300;
// At 45 degrees 1 / cos is the square root of two, so it turns a distance along the surface into a
// sound path: 10 mm gives 14.14, and one leg through 20 mm gives 28.28.
const float kSqrt2 = std::sqrt(2.0f);

// Runs the nozzle window with the real imaging control and stopper, while the instrument records
// what it is told. A test sets values on the inspector, opens the window, moves the probe with
// tickAt() and reads the two logs, the control's through calls() and the instrument's through
// gates() or linesStarting().
class NozzleImaging : public tmpl::test::ImagingWindowTest<Inspector, InspForm, FenwrightCtrl> {
protected:
    NozzleImaging()
        : ImagingWindowTest(traskModule(), fenwright::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle"),
                            std::make_unique<ports::ScriptedBackend>(), {&murrow::kClasses[0]})
    {
        newInspector();
    }

    // Starts afresh with an inspector in the given unit, so it has to run before the window opens.
    // The numbers are not converted: with "in" the thickness of 20 is inches, while the X-value
    // stays in millimetres.
    void newInspector(const char* unit = "mm")
    {
        startInspector(unit);
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 10.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"Base", kBase);
        set(u"ProbeDelay", 2.0f);
        inspector->SetCoordZero(kZero);
    }
    // The form holds the stopper as a COM reference; the cast reaches the class behind it, whose
    // keys a test can press and whose state it can read.
    murrow::StopperCtrl& stopperControl()
    {
        return *qobject_cast<murrow::StopperCtrl*>(com::qobjectOf(form.Murrow1.get()));
    }
    // The stopper's threshold and gate start limits live in the module's context and not in the
    // window, so they survive Unload() and can be set before open().
    Trask06Context& stop() { return traskModule().trask(); }
    // One tick with the probe P across the weld from the zero, at X round the nozzle.
    void tickAt(float p, float x = 100)
    {
        // The position has to be set first, since the tick reads it. P counts down from the zero:
        // P 30 puts the probe at 200 - 30 = 170, and a negative P lies over the weld or beyond it.
        corvex2006::ProbeState::instance().moveTo(x, kZero - p);
        form.Fenwright1_ScanTick();
    }
    QString lastDrawing() { return calls("DrawIndication").last(); }
    QStringList gates() { return linesStarting(instrument->log, QStringLiteral("SetGates")); }
};

// ---- set-up -----------------------------------------------------------------------

TEST_F(NozzleImaging, AttachSetsUpTheNozzleWeldBesideTheSmallWindow)
{
    form.Load();
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - 640 * pX) / 2 + 216 * pX);
    EXPECT_EQ(form.Top(), (forms::Screen.Height() - 444 * pY) / 2);
    EXPECT_EQ(form.Width(), 434 * pX);
    EXPECT_EQ(form.Height(), 444 * pY);
    // The notifier and the instrument are handed over before the inspector, because attaching
    // already sends commands to the instrument.
    form.m_appNotifier = notifier;
    form.m_dravik = instrumentRef;
    form.AttachInspector(*inspector);

    const QStringList log = control().callLog();
    // Only the order of the calls is compared here. The scan is resumed last, when the layout,
    // weld, probe and views are in place.
    EXPECT_EQ(members(log), (QStringList{"SetColors", "ShowCoordinate", "SetupLayout", "SetupWeld", "SetupAScanArea",
                                  "SetupProbe", "SetDacArray", "SetupProbe", "WorkMode", "ShowAngle", "ParamSource",
                                  "SmallView", "SmallView", "ResumeScan"}));
    EXPECT_EQ(calls("SetupLayout"), QStringList{"SetupLayout 33 20 153 233"});
    // The skip distance below the weld: 2 x 20 x tan 45 - 10.
    EXPECT_EQ(calls("SetupWeld"), QStringList{"SetupWeld 300 20 20 30 1 0"});
    EXPECT_EQ(calls("SetupAScanArea"), QStringList{"SetupAScanArea 268 54 54 80"}) << "width equal to thickness";
    EXPECT_EQ(form.nozzle().skipDistance, control().scan().weld.skipDistance) << "as the control gave it back";
    EXPECT_FLOAT_EQ(control().scan().probe[7], 10) << "the X-value";
    EXPECT_FLOAT_EQ(form.Veltimer->Base(), kBase);
    EXPECT_TRUE(bool(form.Veltimer->Measuring()));
    // The instrument's small window takes the left edge of the centred 640 pixel group and this
    // form's top, which is why the form itself starts 216 pixels further right.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowSmallWindow")),
              QStringList{QStringLiteral("ShowSmallWindow %1 %2")
                              .arg((forms::Screen.Width() - 640 * pX) / 2)
                              .arg(form.Top())});
    EXPECT_FALSE(form.arrowsForm().isLoaded()) << "no stopper below the weld";
    EXPECT_FALSE(stopperControl().stopping());

    // The controls are laid out in the form's own scale, so these checks use ScaleWidth and
    // ScaleHeight and not the twips of the screen.
    form.Show();
    forms::Control& strip = *form.controlNamed(QStringLiteral("IColScale1"));
    forms::Control& image = *form.controlNamed(QStringLiteral("Fenwright1"));
    EXPECT_EQ(strip.Left() + strip.Width(), form.ScaleWidth() - 9);
    EXPECT_NEAR(image.Left(), (strip.Left() - image.Width()) / 2 - 4, 1);
    forms::Control& exit = *form.controlNamed(QStringLiteral("cmdExit"));
    EXPECT_EQ(exit.Left() + exit.Width(), form.ScaleWidth() - 5);
    EXPECT_LE(exit.Top() + exit.Height(), form.ScaleHeight());
    forms::Control& zoom = *form.controlNamed(QStringLiteral("cmdZoom"));
    EXPECT_NEAR(zoom.Left() + zoom.Width(), exit.Left() - 4, 1);
    // Saves a picture of the window when the variable names a folder; no check depends on it.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("trask06-inspform.png")));
}

TEST_F(NozzleImaging, InchesTheDacCurveAndTheStopperAboveTheWeld)
{
    newInspector("in");
    set(u"AboveWeld", int16_t(1));
    instrument->param(QStringLiteral("DacMode")).preset(1);
    instrument->dac.assign(400, 7);
    // Far above the maximum this probe allows in inches, 10 / 25.4 x 1.414 = 0.557, so that the
    // lowering to it can be seen.
    stop().GateStartLimit = 30;
    open();
    EXPECT_EQ(calls("SetupWeldInch").size(), 1);
    // The space after the name matters: without it the filter would match SetupWeldInch as well.
    EXPECT_TRUE(calls("SetupWeld ").isEmpty());
    EXPECT_EQ(control().scan().dac, std::vector<int16_t>(400, 7)) << "the curve is handed over";
    EXPECT_FALSE(form.nozzle().normToDac) << "but not normalised: measured value is not 18";
    EXPECT_EQ(vb::CInt(inspector->HasActiveDac()->Value()), 0);

    // Above the weld: the overlay and the stopper are on; the lowest gate
    // start is brought down to the X-value's sound path.
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
    const float xValue = 10 / 25.4f;
    EXPECT_NEAR(stop().GateStartMax, xValue * kSqrt2, 1e-4);
    EXPECT_NEAR(stop().GateStartLimit, stop().GateStartMax, 1e-6);
    EXPECT_FLOAT_EQ(stop().GateStartStep, instrument->param(QStringLiteral("Range")).Value());
    const double pX = forms::Screen.TwipsPerPixelX();
    EXPECT_EQ(form.arrowsForm().Left(), (forms::Screen.Width() - 640 * pX) / 2);
    EXPECT_EQ(form.arrowsForm().Top(), form.Top() + 2805);
    EXPECT_NEAR(form.arrowsForm().Width(), 206 * pX, 4 * pX) << "206 pixels and its frame";

    // A limit below the new maximum stays as it was.
    form.Unload();
    EXPECT_FALSE(form.arrowsForm().isLoaded());
    EXPECT_FALSE(stopperControl().stopping());
    // Below the 0.557 maximum, so opening the window must leave it alone: the limit is lowered
    // when it is too high but never raised to the maximum.
    stop().GateStartLimit = 0.1f;
    open();
    EXPECT_FLOAT_EQ(stop().GateStartLimit, 0.1f);
}

// ---- the tick -----------------------------------------------------------------------

TEST_F(NozzleImaging, TheGateSpansTheLegTheProbeIsIn)
{
    open();
    // The span is given as sound paths. Below the weld P 30 starts at 30 x 1.414 = 42.43 and ends
    // with the second leg at 2 x 28.28 = 56.57. At P 45 the start would be 63.64, so it is held at
    // the end and the gate has no width. Over the weld at P -5, 15 mm remain to the far edge,
    // which gives 15 x 1.414 = 21.21.
    struct Case {
        int above;
        float p;
        float start, end;
    } cases[] = {
        {0, 30, 42.43f, 56.57f},  // the second leg
        {0, 45, 56.57f, 56.57f},  // beyond both legs
        {0, 10, 14.14f, 28.28f},  // the first leg, up to its end
        {1, 10, 14.14f, 28.28f},  // at the X-value: the near rule (P / cos, one leg at most)
        {1, -5, 0, 21.21f},       // over the weld: from the probe
        {1, -20, 0, 0},           // at the far edge
    };
    for (const Case& c : cases) {
        set(u"AboveWeld", int16_t(c.above));
        // The flag changes while the window stays open, and the tick comes before GateSpan() so
        // that the answer belongs to this position and side.
        tickAt(c.p);
        // The expected paths are 0 or more, so -1 shows a result that was not filled in.
        float gs = -1, ge = -1;
        form.GateSpan(c.p, gs, ge);
        EXPECT_NEAR(gs, c.start, 0.01f) << c.above << " " << c.p;
        EXPECT_NEAR(ge, c.end, 0.01f) << c.above << " " << c.p;
    }
}

TEST_F(NozzleImaging, GatesAndDrawingsByZone)
{
    instrument->measurements[2] = {0, 60};
    instrument->measurements[6] = {0, 50};
    // The path for a sound time of 0.07: velocity times time over 2000, the 2000 covering the way
    // there and back. It is the width of the gate used outside the weld's zone.
    const float narrow = instrument->param(QStringLiteral("USVelocity")).Value() * 0.07f / 2000;
    const float xPath = 10 * kSqrt2;
    struct Case {
        const char* what;
        int root, above;
        float p;
        // The first value tells which gates are in use: 1 the first, 2 the second, 3 both. Four
        // values follow for each gate, the last three being threshold, start and width, and a gate
        // not in use has four zeros. The width is not the end: 42.43 + 14.14 reaches 56.57, the
        // end of the second leg.
        std::vector<double> gates; // SetGates' nine values
        // X is the base less the way round, 300 - 100 = 200. L is P less the X-value below the
        // weld, 30 - 10 = 20, and the weld width plus P above it, 20 - 5 = 15. Outside the zone X
        // is drawn as -100.
        float drawnX, drawnL;
    } cases[] = {
        {"below the weld, second leg", 0, 0, 30, {1, -1, 10, 42.43f, 14.14f, 0, 0, 0, 0}, 200, 20},
        {"below the weld, short of the X-value", 0, 0, 5, {1, -1, 10, xPath, narrow, 0, 0, 0, 0}, -100, 0},
        {"root, below, second leg", 1, 0, 30, {2, 0, 0, 0, 0, -1, 12, 42.43f, 14.14f}, 200, 20},
        {"root, short of the X-value", 1, 0, 5, {2, 0, 0, 0, 0, -1, 12, xPath, narrow}, -100, 0},
        {"above, beyond the weld", 0, 1, -25, {1, -1, 10, xPath, narrow, 0, 0, 0, 0}, -100, -20},
        {"above, the stopper's zone", 0, 1, -5, {1, -1, 12, 0, 21.21f, 0, 0, 0, 0}, 200, 15},
        {"root, above, at the X-value", 1, 1, 10, {3, -1, 10, xPath, 2 * 20 * kSqrt2 - xPath, -1, 12, 14.14f,
                                                   14.14f}, 200, 30},
        {"root, above, the stopper's zone", 1, 1, 5, {3, -1, 12, 7.07f, 21.21f, -1, 12, 7.07f, 21.21f}, 200, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(u"Root", int16_t(c.root));
        set(u"AboveWeld", int16_t(c.above));
        // Opening the window again for each case starts new logs, so the counts of one below stand
        // for this tick alone.
        open();
        tickAt(c.p);
        ASSERT_EQ(gates().size(), 1);
        expectNumbersNear(gates()[0], c.gates, kTolerance, "SetGates");
        const std::vector<double> drawn = numbersOf(lastDrawing());
        EXPECT_NEAR(drawn[0], c.drawnX, 0.01f);
        EXPECT_NEAR(drawn[1], c.drawnL, 0.01f);
        EXPECT_EQ(calls("DrawIndication").size(), 1) << "one drawing a tick";
        form.Unload();
    }
}

TEST_F(NozzleImaging, TheGateEchoGivesItsSizeClassAndPlace)
{
    open();
    struct Case {
        // The measurement's status comes first: with 2 even an amplitude of 100 plots nothing,
        // just as an amplitude of 5 is too small to.
        int32_t status;
        float amplitude;
        int sizeClass; // -1: nothing plotted
    } cases[] = {{0, 100, 2}, {0, 50, 6}, {0, 25, 9}, {0, 5, -1}, {2, 100, -1}};
    instrument->measurements[2] = {0, 60};
    for (const Case& c : cases) {
        instrument->measurements[6] = {c.status, c.amplitude};
        const qsizetype before = calls("AddIndication").size();
        tickAt(30);
        // The drawn level runs against the size class and the two add up to 12: amplitude 50 has
        // class 6 and level 6, amplitude 100 class 2 and level 10. Without an echo the level is
        // -1.
        EXPECT_EQ(numbersOf(lastDrawing())[5], c.sizeClass < 0 ? -1 : 12 - c.sizeClass) << c.amplitude;
        ASSERT_EQ(calls("AddIndication").size(), before + (c.sizeClass < 0 ? 0 : 1)) << c.amplitude;
        if (c.sizeClass >= 0) {
            // 60 mm at 45 degrees: 42.43 deep, folded twice to 2.43; 42.43
            // across, from 30 beyond the weld's 20: L 7.57; no swivel.
            expectNumbersNear(calls("AddIndication").last(), {200, 7.57f, 2.43f, float(c.sizeClass)}, kTolerance,
                       "AddIndication");
        }
    }
}

TEST_F(NozzleImaging, EveryPeakIsPlottedAndTheLargestGivesTheLevel)
{
    set(u"MultiEcho", int16_t(1));
    open();
    // The instrument gives peaks as times, not paths. This is the inverse of path = velocity x
    // time / 2000, so each peak comes back as 60 mm.
    const float time60 = 60.0f * 2000 / instrument->param(QStringLiteral("USVelocity")).Value();
    instrument->peakCount = 3;
    // Pairs of time and amplitude. The largest peak stands in the middle, so taking the first or
    // the last one for the level would fail.
    instrument->peaks = {time60, -13, time60, 12, time60, 0};
    tickAt(30);
    QList<int> classes;
    // The size class is the fourth value of a logged line, field 4 after the name in field 0.
    for (const QString& line : calls("AddIndication"))
        classes << line.section(u' ', 4, 4).toInt();
    EXPECT_EQ(classes, (QList<int>{12, 0, 6}));
    // The peak of amplitude 12 has class 0, hence level 12 - 0 = 12.
    EXPECT_EQ(numbersOf(lastDrawing())[5], 12);

    // The old peaks are still in the array, so the count alone must decide that nothing is
    // plotted.
    instrument->peakCount = 0;
    tickAt(30);
    EXPECT_EQ(numbersOf(lastDrawing())[5], -1) << "no peak";

    // One peak more than the window takes: it asks for 26 values, which is 13 pairs, and the
    // fourteenth must not be read or plotted.
    instrument->peakCount = 14;
    instrument->peaks.assign(28, time60);
    const qsizetype before = calls("AddIndication").size();
    instrument->log.clear();
    tickAt(30);
    EXPECT_EQ(calls("AddIndication").size(), before + 13);
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("FindAllPeaks")), QStringList{"FindAllPeaks 0 0 1 26"});
}

TEST_F(NozzleImaging, TheSwivelTurnsTheEchoRoundTheNozzle)
{
    instrument->measurements[2] = {0, 60};
    instrument->measurements[6] = {0, 50};
    set(u"SviwCheck", int16_t(1));
    open();
    // The probe is turned after the window has opened, so the swivel counts from the position the
    // window started with.
    corvex2006::ProbeState::instance().setAngle(30);
    tickAt(30);
    // The expected place is worked out from the angle the position control reports, not from the
    // 30 set above.
    const int16_t angle = form.Veltimer->Angle();
    const float rad = form.Veltimer->AngleRad();
    const std::vector<double> drawn = numbersOf(lastDrawing());
    EXPECT_EQ(drawn[2], std::abs(angle));
    EXPECT_EQ(drawn[6], angle);
    // The echo lies 42.43 mm from the probe in plan view. The sine of the swivel moves it round
    // the nozzle from X 200 and the cosine shortens its way across; with no swivel this gives L 20
    // - (42.43 - 30) = 7.57 again. The depth of 2.43 does not change, as the turn is in plan only.
    const float across = 60 / kSqrt2;
    expectNumbersNear(calls("AddIndication").last(),
               {across * std::sin(rad) + 200, 20 - (across * std::cos(rad) - 30), 2.43f, 6}, kTolerance, "AddIndication");
}

// ---- the stopper --------------------------------------------------------------------

TEST_F(NozzleImaging, TheStopperKeysTuneThresholdAndLowestStart)
{
    set(u"AboveWeld", int16_t(1));
    open();
    murrow::StopperCtrl& keys = stopperControl();
    QList<int> seen;
    // From 12 each press takes one off until 5; the next one jumps to -5, because the values
    // between are not used. Up takes the same jump back.
    for (int i = 0; i < 8; ++i) {
        keys.Press(murrow::ArrowDown);
        seen << stop().ArrowThreshold;
    }
    EXPECT_EQ(seen, (QList<int>{11, 10, 9, 8, 7, 6, 5, -5}));
    keys.Press(murrow::ArrowUp);
    EXPECT_EQ(stop().ArrowThreshold, 5);
    stop().ArrowThreshold = 95;
    keys.Press(murrow::ArrowUp);
    EXPECT_EQ(stop().ArrowThreshold, 95);
    stop().ArrowThreshold = -95;
    keys.Press(murrow::ArrowDown);
    EXPECT_EQ(stop().ArrowThreshold, -95) << "the mirror of the top";

    // A limit of 0.3 is less than one press moves it, so Left must stop at 0 and not go negative.
    // Forty presses to the right are enough to reach the maximum, where the limit is held exactly.
    stop().GateStartStep = 100;
    stop().GateStartMax = 18.38f;
    stop().GateStartLimit = 0.3f;
    keys.Press(murrow::ArrowLeft);
    EXPECT_EQ(stop().GateStartLimit, 0);
    for (int i = 0; i < 40; ++i)
        keys.Press(murrow::ArrowRight);
    EXPECT_FLOAT_EQ(stop().GateStartLimit, 18.38f);
    keys.Press(murrow::ArrowRight);
    EXPECT_FLOAT_EQ(stop().GateStartLimit, 18.38f);

    // The tick uses them in the zone; they outlive the window.
    stop().GateStartLimit = 10;
    stop().ArrowThreshold = 30;
    // At P -5 the span is 0 to 21.21. The lowest start of 10 replaces the 0, the end stays, and
    // the width becomes 21.21 - 10 = 11.21; the threshold is the 30 set by the keys' value.
    tickAt(-5);
    expectNumbersNear(gates().last(), {1, -1, 30, 10, 11.21f, 0, 0, 0, 0}, kTolerance, "SetGates");
    form.Unload();
    open();
    EXPECT_EQ(stop().ArrowThreshold, 30);
    // Opening again keeps 10 because it is below this probe's maximum of 10 x 1.414 = 14.14.
    EXPECT_FLOAT_EQ(stop().GateStartLimit, 10);
}

TEST_F(NozzleImaging, TheStopperFollowsTheZoneZoomAndTheInstrumentsWindow)
{
    set(u"AboveWeld", int16_t(1));
    open();
    // P 30 lies beyond the X-value of 10, outside the stopper's zone, so the tick takes the
    // overlay away and lets the arrow keys go.
    tickAt(30);
    EXPECT_FALSE(form.nozzle().arrowsActive) << "beyond the X-value";
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopperControl().stopping());
    QWidget* window = static_cast<forms::Form&>(form).window();
    window->activateWindow();
    // Activation arrives as an event; it has to be delivered before the overlay appears, or the
    // check after it would have nothing to compare with.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window);
    tickAt(-5);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window) << "the overlay leaves the arrow keys with the window";

    hotKeys->Press(tmpl::ihkZoom);
    ASSERT_TRUE(control().Zoomed());
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopperControl().stopping());
    EXPECT_FALSE(form.Check3->Visible());
    EXPECT_TRUE(form.nozzle().arrowsActive) << "kept for the unzoom";
    // This tick is outside the zone, yet the stopper's state is held while zoomed. That is why the
    // overlay comes back at the unzoom below without another tick at P -5.
    tickAt(30);
    EXPECT_TRUE(form.nozzle().arrowsActive) << "not switched while zoomed";
    form.cmdZoom_Click();
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowHidePR")).size(), 1) << "a second zoom does nothing";
    form.Command1_Click(); // Escape unzooms only
    EXPECT_FALSE(control().Zoomed());
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
    EXPECT_TRUE(form.Check3->Visible());
    EXPECT_TRUE(notifier.get() != nullptr);
    form.CmdUnzoom_Click();
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowHidePR")).size(), 2) << "unzoomed already";

    FakePRNotify* notify = tmpl::test::notifierOf(*instrument);
    ASSERT_NE(notify, nullptr);
    // Brings the stopper on again, so that the notification has something to switch off.
    tickAt(-5);
    notify->raise(1001);
    EXPECT_TRUE(form.busy());
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(stopperControl().stopping());
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_TRUE(calls("ClearImage").isEmpty()) << "no keys while the instrument's window is zoomed";
    // Ticks still arrive while this window is hidden, and one inside the zone must not bring the
    // overlay up over the instrument's window.
    tickAt(-5);
    EXPECT_FALSE(arrowsShown()) << "not while the instrument's window is zoomed";
    notify->raise(1002);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.Visible());
    tickAt(-5);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
}

// ---- the "B" box, captions, leaving --------------------------------------------------

TEST_F(NozzleImaging, TheBBoxShowsTheNozzleFromAboveAtTheNextTick)
{
    open();
    // Ticking the box only asks for the view: the position it shows is known at the next tick, so
    // nothing is sent yet.
    form.Check3->setValue(forms::vbChecked);
    EXPECT_TRUE(calls("SetupNozzle").isEmpty());
    // The caption counts from the base: 300 - 87.5 = 212.5. The view is placed at this window's
    // lower left corner, with twips turned into pixels.
    tickAt(30, 87.5f);
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    EXPECT_EQ(calls("SetupNozzle"), QStringList{QStringLiteral("SetupNozzle 212.5 Probe at 212.5 mm %1 %2 2")
                                                    .arg(qRound(form.Left() / pX))
                                                    .arg(qRound((form.Top() + form.Height()) / pY))});
    tickAt(30);
    EXPECT_EQ(calls("SetupNozzle").size(), 1) << "once";
    // Unticking acts at once and does not wait for a tick.
    form.Check3->setValue(forms::vbUnchecked);
    EXPECT_EQ(calls("ToggleOption").size(), 1);
    hotKeys->Press(6);
    EXPECT_EQ(calls("ToggleOption").size(), 2) << "the key acts with the box as it is";
    EXPECT_EQ(form.Check3->Value(), forms::vbUnchecked);
    hotKeys->Press(tmpl::ihkView);
    EXPECT_TRUE(form.optEnd->Value());
}

TEST_F(NozzleImaging, TheCaptionInInchesAndTheModeCaptions)
{
    newInspector("in");
    set(u"Base", 10.0f);
    set(u"SviwCheck", int16_t(1));
    set(u"NoiseLevel", int16_t(30));
    set(u"AlarmStatus", int16_t(1));
    open();
    form.Check3->setValue(forms::vbChecked);
    // The probe moves in millimetres, so 25.4 x 2.3456 is the way round in inches, and 10 - 2.3456
    // is shown with three decimals as 7.654.
    tickAt(1, 25.4f * 2.3456f); // 10 in less 2.3456 in round the nozzle
    ASSERT_EQ(calls("SetupNozzle").size(), 1);
    EXPECT_TRUE(calls("SetupNozzle")[0].contains(QStringLiteral("Probe at 7.654 in"))) << calls("SetupNozzle")[0].toStdString();

    struct Case {
        bool f1, f2, f3;
        const char* caption;
    } cases[] = {
        {true, false, true, "Sorvik On-Line Imaging - Probe Swivel Beyond Its Limit"},
        {true, true, false, "Sorvik On-Line Imaging - Probe Swivel Near Its Limit"},
        {false, true, true, "Sorvik On-Line Imaging"},
    };
    // The cases share one window and the plain caption comes last, so they also show that a
    // warning is taken away again. The first flag decides: when it is false the caption is plain
    // although the other two are true.
    for (const Case& c : cases) {
        form.Fenwright1_ModeChanged(c.f1, c.f2, c.f3);
        EXPECT_EQ(form.Caption(), QString::fromLatin1(c.caption));
    }
}

TEST_F(NozzleImaging, EscapeGoesBackWithFiringAndClosingReleasesEverything)
{
    set(u"AboveWeld", int16_t(1));
    set(u"SviwCheck", int16_t(1));
    set(u"NoiseLevel", int16_t(30));
    open();
    int backs = 0;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, [&] { ++backs; });
    // With the window not zoomed, Escape is a step back; while zoomed the same button only
    // unzooms, as the stopper test shows.
    form.Command1_Click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("Fire")), QStringList{"Fire -1"});
    EXPECT_TRUE(instrument->log.contains(QStringLiteral("HidePRWindow")));

    // A reference of its own keeps the position control alive, so its log can still be read after
    // the form has unloaded.
    auto veltimer = form.Veltimer;
    form.Unload();
    EXPECT_EQ(veltimer->CallLog().last(), QStringLiteral("StopMeasure"));
    EXPECT_FALSE(form.arrowsForm().isLoaded());
    EXPECT_FALSE(control().scanning());
    // There is nothing to compare here: a key still connected would run on an unloaded form.
    hotKeys->Press(tmpl::ihkClear); // no longer heard
}

// ---- saving ---------------------------------------------------------------------------

class NozzleSave : public NozzleImaging, protected tmpl::test::SavedScans {
protected:
    // Static because the constructor passes it to a base class, and bases are built before a
    // class's ordinary members.
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\");
    NozzleSave() : SavedScans(kFolder) {}
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(NozzleSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    expectKilledSavesLeaveAWholeFile<trask06::Reader>(
        harness, [&] { hotKeys->Press(tmpl::ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(NozzleSave, TheFileTakesThePrefixAndTheFiringLevelAndTheStopperComesBack)
{
    set(u"AboveWeld", int16_t(1));
    open();
    instrument->firingLevel = 2;
    // Slot 35 is 1 on the instrument and must be 31 in the file, so the save may not copy this
    // value through unchanged.
    instrument->prValues[35] = 1;
    const QByteArray file =
        saveThroughTheDialog(harness, QStringLiteral("NZ000001.t06"), [&] { hotKeys->Press(tmpl::ihkSave); }, [&] {
            // These checks run while the dialog is open: the scan is paused and the stopper lets
            // go of the arrow keys until the dialog has closed.
            EXPECT_TRUE(form.busy());
            EXPECT_FALSE(control().scanning());
            EXPECT_FALSE(arrowsShown());
            EXPECT_FALSE(stopperControl().stopping());
        });
    // The file ends with the 51 values, 204 bytes, and a shorter one would leave nothing for
    // prValue() to read.
    ASSERT_GT(file.size(), 204);
    EXPECT_EQ(prValue(file, 35), 31.0f);
    EXPECT_EQ(form.imageDataLength(), int32_t(fenwright::imageBlock(control().scan()).size()));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());

    // Cancelling has to restore the same state as a finished save, or the window would stay busy
    // with its scan paused.
    expectCancelWritesNothing(harness, [&] { form.cmdSave_Click(); });
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
}

TEST_F(NozzleSave, AFailedSaveWarnsKeepsTheOldFileAndTheKeysWork)
{
    const QString name = QStringLiteral("NZ000001.t06");
    // A fatal check inside the helper returns from the helper alone; the wrapper ends this test as
    // well. Opening is passed in as a step, so that the helper decides when it happens.
    ASSERT_NO_FATAL_FAILURE(saveOverTheOldFileOntoAFullDisk(harness, name, [&] { open(); },
                                                            [&] { hotKeys->Press(tmpl::ihkSave); }));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());

    // A second save by the same key, under another name, shows that the failure left no state
    // behind that blocks the keys.
    expectSavedAgainAs(harness, QStringLiteral("NZ000002.t06"), [&] { hotKeys->Press(tmpl::ihkSave); });
}


// ---- a scan that is not saved ----------------------------------------------------

TEST_F(NozzleImaging, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    checkZoomAndClickUnzoom();
}

TEST_F(NozzleImaging, KeepsTheRulesOfAnUnsavedScan)
{
    // The shared rules move the probe along one coordinate. For the nozzle that is the way round,
    // so their L goes in as the X of tickAt() while P stays at 60.
    tmpl::test::CheckUnsavedScanRules(scanWindow([this](float L) { tickAt(60, L); }));
}

} // namespace
} // namespace trask06
