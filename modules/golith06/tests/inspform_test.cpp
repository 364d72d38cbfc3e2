// The planar on-line imaging window on a recording instrument with the real
// imaging control, scan stopper and position control: its place and set-up,
// the tick's gates, echoes and drawing, the stopper keys, zooming, the
// instrument's notifications, closing and saving a scan.
#include "golith_tick.h"
#include "imagingfixture.h"
#include "imagingwindow.h"
#include "lognumbers.h"
#include "inspform_golith.h"
#include "module_golith.h"
#include "recordinginstrument.h"
#include "golith06.h"
#include "savefixture.h"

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

#include <QDir>

#include <gtest/gtest.h>
#include <cmath>
#include <optional>

namespace golith06 {
namespace {

using fenwright::FenwrightCtrl;
using tmpl::test::expectNumbersNear;
using tmpl::test::FakePRNotify;
using tmpl::test::linesStarting;
using tmpl::test::numbersOf;
using tmpl::test::members;
using tmpl::test::RecordingInstrument;

// How near a logged number comes to the expected one.
constexpr double kTolerance = 1e-3;

// A 45 degree probe with the X-value 13 mm, two legs through a 20 mm plate,
// the weld 20 mm wide; the coordinate zero at 200.
constexpr float kZero = 200;

// Runs the real form and controls against an instrument that logs its calls. The tests set
// parameters, open the window, place the probe with tickAt and then compare the calls logged by
// the control and by the instrument.
class PlanarImaging : public tmpl::test::ImagingWindowTest<Inspector, InspForm, FenwrightCtrl> {
protected:
    PlanarImaging()
        : ImagingWindowTest(golithModule(), fenwright::kClasses[0], QStringLiteral("C:\\Sorvik 2006 Results\\Planar"),
                            std::make_unique<ports::ScriptedBackend>(), {&murrow::kClasses[0]})
    {
        // Every test starts with a millimetre Inspector of the geometry above; tests that need
        // another one call newInspector again before they open the window.
        newInspector();
    }

    // The numbers are set as they stand, whatever the unit: with "in" the Base of 300 means 300
    // inches. Tests change single parameters afterwards and before open(), as the window is set up
    // from them when it attaches.
    void newInspector(const char* unit = "mm")
    {
        // Comes first, because the values below are set on the Inspector it starts.
        startInspector(unit);
        set(u"ProbeAngle", int16_t(45));
        set(u"ProbeXValue", 13.0f);
        set(u"WeldThick", 20.0f);
        set(u"WeldWidth", 20.0f);
        set(u"SkipNo", int16_t(2));
        set(u"ScanIndex", 1.0f);
        set(u"Base", 300.0f);
        inspector->SetCoordZero(kZero);
    }
    // Reaches the real control behind the form's interface pointer, so that a test can press its
    // keys and ask whether it is stopping.
    murrow::StopperCtrl& stopperControl()
    {
        return *qobject_cast<murrow::StopperCtrl*>(com::qobjectOf(form.Murrow1.get()));
    }
    // The stopper's values belong to the module and not to the window, so they outlast an Unload.
    Golith06Context& stop() { return golithModule().golith(); }
    // One tick with the probe D from the weld reference line, at L along the weld.
    void tickAt(float d, float l = 100)
    {
        // The probe state takes absolute places: a D of 15 is put at 200 + 15 = 215. The form's
        // tick handler is then called directly, so its work is done when tickAt returns and no
        // timer is waited for.
        corvex2006::ProbeState::instance().moveTo(l, kZero + d);
        form.Fenwright1_ScanTick();
    }
    // Needs at least one drawing in the log, so it is called after a tick.
    QString lastDrawing() { return calls("DrawIndication").last(); }
    QStringList gates() { return linesStarting(instrument->log, QStringLiteral("SetGates")); }
};

// ---- place and set-up --------------------------------------------------------------

TEST_F(PlanarImaging, TheWindowStandsRightOfTheSmallWindowAndAttachSetsUpThePlate)
{
    // Load alone gives the window its place; AttachInspector comes later and sets up the plate.
    // The two steps are taken apart here to check the place first.
    form.Load();
    const double pX = forms::Screen.TwipsPerPixelX(), pY = forms::Screen.TwipsPerPixelY();
    // The small window and this one together fill a frame of 640 x 444 pixels in the middle of the
    // screen: 206 pixels for the small one and 434 for this one. Left and Top are in twips, hence
    // the factors.
    EXPECT_EQ(form.Left(), (forms::Screen.Width() - 640 * pX) / 2 + 206 * pX);
    EXPECT_EQ(form.Top(), (forms::Screen.Height() - 444 * pY) / 2);
    EXPECT_EQ(form.Width(), 434 * pX);
    EXPECT_EQ(form.Height(), 444 * pY);
    // The notifier and the instrument have to be in place before AttachInspector, which already
    // writes to the instrument.
    form.m_appNotifier = notifier;
    form.m_dravik = instrumentRef;
    form.AttachInspector(*inspector);

    // members() compares the names of the calls and so fixes their order; the arguments are
    // checked one by one below. A set-up call that is added or moved has to be entered here.
    EXPECT_EQ(members(control().callLog()),
              (QStringList{"SetColors", "ShowCoordinate", "SetupLayout", "SetupWeld", "SetupAScanArea", "SetupProbe",
                           "SetDacArray", "SetupProbe", "WorkMode", "ShowAngle", "ParamSource", "SmallView",
                           "SmallView", "ResumeScan"}));
    EXPECT_EQ(calls("SetupLayout"), QStringList{"SetupLayout 33 20 153 233"});
    // Beside the weld: 2 x 20 x tan 45 - 13.
    EXPECT_EQ(calls("SetupWeld"), QStringList{"SetupWeld 300 20 20 27 1 0"});
    EXPECT_EQ(calls("SetupAScanArea"), QStringList{"SetupAScanArea 268 54 54 80"}) << "width equal to thickness";
    // With two legs, 20 mm and 45 degrees: 1.1 x 2 x 20 / 0.7071 = 62.225.
    EXPECT_NEAR(instrument->param(QStringLiteral("Range")).Value(), 62.225f, 1e-3) << "1.1 K T / cos A";
    EXPECT_EQ(instrument->param(QStringLiteral("AThreshold")).Value(), 10);
    EXPECT_EQ(instrument->param(QStringLiteral("BThreshold")).Value(), 12);
    EXPECT_TRUE(bool(form.Veltimer->Measuring()));
    // The small window gets the left edge of the same 640 pixel frame and the same top, so the two
    // stand side by side.
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowSmallWindow")),
              QStringList{QStringLiteral("ShowSmallWindow %1 %2")
                              .arg((forms::Screen.Width() - 640 * pX) / 2)
                              .arg(form.Top())});
    EXPECT_FALSE(form.arrowsForm().isLoaded()) << "no stopper beside the weld";
    EXPECT_FALSE(stopperControl().stopping());

    // The layout inside the window is checked once it is shown.
    form.Show();
    forms::Control& strip = *form.controlNamed(QStringLiteral("IColScale1"));
    forms::Control& image = *form.controlNamed(QStringLiteral("Fenwright1"));
    EXPECT_EQ(strip.Left() + strip.Width(), form.ScaleWidth() - 5);
    // The image stands in the middle of the space left of the colour strip; half a unit is allowed
    // for rounding.
    EXPECT_NEAR(image.Left(), (strip.Left() - image.Width()) / 2, 0.5);
    forms::Control& exit = *form.controlNamed(QStringLiteral("cmdExit"));
    forms::Control& clear = *form.controlNamed(QStringLiteral("cmdClear"));
    forms::Control& zoom = *form.controlNamed(QStringLiteral("cmdZoom"));
    EXPECT_EQ(exit.Left() + exit.Width(), form.ScaleWidth() - 5);
    EXPECT_EQ(zoom.Width() - clear.Width(), 4) << "m + 2 and m - 2";
    EXPECT_EQ(form.optEnd->Left() + form.optEnd->Width(), image.Left() + image.Width());
    // Saves a picture of the window if SORVIK_GRAB_DIR is set; without it the test does nothing
    // here.
    if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
        forms::test::saveGrab(form, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("golith06-inspform.png")));
}

TEST_F(PlanarImaging, InchesAboveTheWeldTheStopperIsOnAndItsPositionPulledDown)
{
    // The same numbers now count as inches, apart from the X-value, which stays in millimetres.
    newInspector("in");
    set(u"AboveWeld", int16_t(1));
    // Set far above the largest position, so that opening the window has to pull it down.
    stop().StopperPos = 30;
    open();
    EXPECT_EQ(calls("SetupWeldInch").size(), 1);
    // The space after the name keeps SetupWeldInch from matching.
    EXPECT_TRUE(calls("SetupWeld ").isEmpty());
    EXPECT_FLOAT_EQ(form.Veltimer->Base(), 300 * 25.4f) << "the timer's base in mm";
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
    // The X-value of 13 mm is turned into inches and then into sound path: 13 / 25.4 x 1.4142 =
    // 0.724, where 1.4142 is 1 / sin 45.
    EXPECT_NEAR(stop().StopperPosMax, 13 / 25.4f * std::sqrt(2.0f), 1e-4);
    EXPECT_FLOAT_EQ(stop().StopperPos, stop().StopperPosMax);
    EXPECT_FLOAT_EQ(stop().StopperRange, instrument->param(QStringLiteral("Range")).Value());

    form.Unload();
    EXPECT_FALSE(form.arrowsForm().isLoaded());
    EXPECT_FALSE(stopperControl().stopping());
    // The position is held in the module's context, so this value is still there when the window
    // opens again. 0.1 lies below 0.724 and is left alone; the window lowers a position but does
    // not put it back to the limit.
    stop().StopperPos = 0.1f;
    open();
    EXPECT_FLOAT_EQ(stop().StopperPos, 0.1f) << "a smaller one stays";
}

// ---- the tick -----------------------------------------------------------------------

TEST_F(PlanarImaging, GatesAndDrawingsByPlace)
{
    // Sound path in mm is velocity in m/s x time in us / 2000, there and back. This is the path of
    // 0.07 us, 0.113 mm at 3240 m/s: the width of the gate where the probe is out of place.
    const float narrow = instrument->param(QStringLiteral("USVelocity")).Value() * 0.07f / 2000;
    const float xPath = 18.385f; // 13 / sin 45
    // The nine gate values are one leading number and then four for each of gates A and B: a flag
    // (-1 for on), threshold, start and width. Starts are D x 1.4142: 15 gives 21.213, and the
    // width runs to the end of the leg, 28.284 - 21.213 = 7.071. At 25 the second leg ends at
    // 56.569, leaving 21.213. At 45 the start would be 63.64, so it is held at 56.569 with width
    // 0.
    struct Case {
        const char* what;
        int root, above;
        float d;
        // Threshold 12 on gate A is the stopper's starting value and appears over the weld; beside
        // it gate A has 10.
        std::vector<double> gates; // SetGates' nine values
        // Beside the weld the drawn place is D - 13, so 15 gives 2. Above it the place is D + 20,
        // so 5 gives 25. Values of -1000 and below mark rows out of range: adding 1000 gives the
        // second number expected, as -1020 stands for -20.
        float drawnP;       // -1000: outside the range, drawn at -100
    } cases[] = {
        {"first leg", 0, 0, 15, {1, -1, 10, 21.213f, 7.071f, 0, 0, 0, 0}, 2},
        {"second leg", 0, 0, 25, {1, -1, 10, 35.355f, 21.213f, 0, 0, 0, 0}, 12},
        {"beyond both legs", 0, 0, 45, {1, -1, 10, 56.569f, 0, 0, 0, 0, 0}, 32},
        {"short of the X-value", 0, 0, 12, {1, -1, 10, xPath, narrow, 0, 0, 0, 0}, -1000},
        {"at the X-value", 0, 0, 13, {1, -1, 10, 18.385f, 9.899f, 0, 0, 0, 0}, 0},
        {"root, beside", 1, 0, 15, {2, 0, 0, 0, 0, -1, 12, 21.213f, 7.071f}, 2},
        {"root, short of the X-value", 1, 0, 12, {2, 0, 0, 0, 0, -1, 12, xPath, narrow}, -1000},
        {"above, beyond the far edge", 0, 1, -25, {1, -1, 10, xPath, narrow, 0, 0, 0, 0}, -1020},
        {"above, at the far edge", 0, 1, -20, {1, -1, 12, 0, 0, 0, 0, 0, 0}, 0},
        {"above, over the weld", 0, 1, 5, {1, -1, 12, 7.071f, 21.213f, 0, 0, 0, 0}, 25},
        {"above, beside", 0, 1, 15, {1, -1, 10, 21.213f, 7.071f, 0, 0, 0, 0}, 35},
        {"root, above, over", 1, 1, 5, {3, -1, 12, 7.071f, 21.213f, -1, 12, 7.071f, 21.213f}, 25},
        {"root, above, beside", 1, 1, 15, {3, -1, 10, xPath, 56.569f - xPath, -1, 12, 21.213f, 7.071f}, 35},
        {"root, above, beyond the far edge", 1, 1, -25, {2, -1, 10, 0, 0, -1, 12, xPath, narrow}, -1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set(u"Root", int16_t(c.root));
        set(u"AboveWeld", int16_t(c.above));
        // Opened anew for each row and unloaded at its end, so the row's parameters are taken over
        // and the checks for one SetGates and one drawing hold.
        open();
        std::vector<double> want = c.gates;
        // True for the last row alone. Its zeros for start and width are fillers; the real ones
        // are read from the instrument before the tick, so the tick has to pass gate A on
        // unchanged.
        if (c.root && c.above && c.d < -20) {
            // The instrument's gate A as it stands.
            want[3] = instrument->param(QStringLiteral("AStart")).Value();
            want[4] = instrument->param(QStringLiteral("AWidth")).Value();
        }
        tickAt(c.d);
        ASSERT_EQ(gates().size(), 1);
        expectNumbersNear(gates()[0], want, kTolerance, "SetGates");
        // A probe out of place is drawn too, so the count is one in every row.
        ASSERT_EQ(calls("DrawIndication").size(), 1) << "one drawing a tick";
        const std::vector<double> drawn = numbersOf(lastDrawing());
        // Out of range the first number is -100 in place of the L of 100, and the sixth is -1, the
        // value that stands for no echo.
        if (c.drawnP <= -1000) {
            EXPECT_EQ(drawn[0], -100);
            EXPECT_NEAR(drawn[1], c.drawnP + 1000, 1e-3);
            EXPECT_EQ(drawn[5], -1);
        } else {
            EXPECT_EQ(drawn[0], 100);
            EXPECT_NEAR(drawn[1], c.drawnP, 1e-3);
        }
        form.Unload();
    }
}

// Entry 2 of the measurements is the echo's path and entry 6 its amplitude, each with a status
// before it. A status other than 0 plots nothing, whatever the amplitude.
TEST_F(PlanarImaging, TheGateEchoGivesItsSizeClassAndPlace)
{
    instrument->param(QStringLiteral("USVelocity")).preset(3240);
    open();
    // 3240 m/s and 20 us: path 32.4, 22.91 deep folded to 17.09, across 22.91 from 25: X 22.09.
    instrument->measurements[2] = {0, 32.4f};
    // Class 0 is the largest echo. The drawing gets the reverse, 12 minus the class: an amplitude
    // of 25 is plotted as class 9 and drawn as 3.
    struct Case {
        int32_t status;
        float amplitude;
        int sizeClass; // -1: nothing plotted
    } cases[] = {{0, 100, 2}, {0, 50, 6}, {0, 25, 9}, {0, 10, -1}, {2, 100, -1}, {1, 100, -1}};
    for (const Case& c : cases) {
        instrument->measurements[6] = {c.status, c.amplitude};
        // The log runs on through the cases, so the count before the tick is kept and compared
        // with the one after it.
        const qsizetype before = calls("AddIndication").size();
        tickAt(25);
        EXPECT_EQ(numbersOf(lastDrawing())[5], c.sizeClass < 0 ? -1 : 12 - c.sizeClass) << c.amplitude;
        ASSERT_EQ(calls("AddIndication").size(), before + (c.sizeClass < 0 ? 0 : 1)) << c.amplitude;
        if (c.sizeClass >= 0)
            expectNumbersNear(calls("AddIndication").last(), {100, 22.09f, 17.09f, float(c.sizeClass)}, kTolerance,
                       "PutScanPoint");
    }
}

// With MultiEcho on, the echoes come from FindAllPeaks and no longer from the gate measurements.
TEST_F(PlanarImaging, EveryPeakIsPlottedByItsLevelAndTheLargestGivesTheLevel)
{
    set(u"MultiEcho", int16_t(1));
    instrument->param(QStringLiteral("USVelocity")).preset(3240);
    open();
    // The array holds pairs of time and level: five peaks at 20 us with 11, -1, 13, -20 and 0 dB.
    // The levels are held to -12 ... 12, and the classes fit (12 - dB) / 2 cut to a whole number:
    // 11 gives 0, -1 gives 6, -12 gives 12.
    instrument->peakCount = 5;
    instrument->peaks = {20, 11, 20, -1, 20, 13, 20, -20, 20, 0};
    tickAt(25);
    QList<int> classes;
    // The class is the fourth argument, hence field 4 after the name of the call.
    for (const QString& line : calls("AddIndication"))
        classes << line.section(u' ', 4, 4).toInt();
    // 11 dB "<= 12 dB", -1 dB "<= 0 dB", 13 dB held to 12, -20 dB held to -12, 0 dB "<= 0 dB".
    EXPECT_EQ(classes, (QList<int>{0, 6, 0, 12, 6}));
    // The drawing shows the largest of the peaks: class 0, so 12 - 0.
    EXPECT_EQ(numbersOf(lastDrawing())[5], 12);
    expectNumbersNear(calls("AddIndication").first(), {100, 22.09f, 17.09f, 0}, kTolerance, "PutScanPoint");

    // The old peaks stay in the array, so it is the count that has to stop the plotting.
    instrument->peakCount = 0;
    tickAt(25);
    EXPECT_EQ(numbersOf(lastDrawing())[5], -1) << "no peak";

    // Fourteen peaks are offered, but the call asks for 26 numbers, which is 13 pairs, so the last
    // peak is not plotted.
    instrument->peakCount = 14;
    instrument->peaks.assign(28, 20);
    const qsizetype before = calls("AddIndication").size();
    // Clears the instrument's log to leave the one FindAllPeaks call of this tick. The
    // AddIndication lines are in the control's log and are still counted against before.
    instrument->log.clear();
    tickAt(25);
    EXPECT_EQ(calls("AddIndication").size(), before + 13);
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("FindAllPeaks")), QStringList{"FindAllPeaks 0 0 1 26"});
}

// A path of 60 at 45 degrees goes 42.43 across and 42.43 deep. That is more than the 40 of two
// legs, so the depth shown is 42.43 - 40 = 2.426.
TEST_F(PlanarImaging, TheSwivelTurnsTheEcho)
{
    instrument->measurements[2] = {0, 60};
    instrument->measurements[6] = {0, 50};
    set(u"SviwCheck", int16_t(1));
    open();
    corvex2006::ProbeState::instance().setAngle(30);
    tickAt(25);
    // The expected places use the angle the timer reports and not the 30 set above, so the test
    // does not depend on how the timer derives its reading.
    const int16_t angle = form.Veltimer->Angle();
    const float rad = form.Veltimer->AngleRad();
    const std::vector<double> drawn = numbersOf(lastDrawing());
    // The drawing gets the angle twice, here without its sign and as the seventh number with it.
    EXPECT_EQ(drawn[2], std::abs(angle));
    EXPECT_EQ(drawn[6], angle);
    const float across = 60 / std::sqrt(2.0f);
    // The swivel splits the 42.43 across: the sine part moves the echo along the weld from 100,
    // the cosine part replaces the full length in the place across. An amplitude of 50 gives class
    // 6 as before.
    expectNumbersNear(calls("AddIndication").last(),
               {across * std::sin(rad) + 100, 20 - (across * std::cos(rad) - 25), 2.426f, 6}, kTolerance, "PutScanPoint");
}

// ---- the stopper --------------------------------------------------------------------

TEST(PlanarStopper, TheKeysStepThresholdAndPosition)
{
    // StepStopper works on a context alone, so this test needs no window and no module.
    Golith06Context s;
    // Gives the value after each press: codes 0 and 1 raise and lower the threshold, 3 and 2 the
    // position.
    auto press = [&](int16_t code, int times) {
        QList<float> seen;
        for (int i = 0; i < times; ++i) {
            StepStopper(code, s);
            seen << (code < 2 ? float(s.StopperThreshold) : s.StopperPos);
        }
        return seen;
    };
    s.StopperThreshold = 3;
    EXPECT_EQ(press(0, 3), (QList<float>{4, 5, 6}));
    s.StopperThreshold = 94;
    EXPECT_EQ(press(0, 2), (QList<float>{95, 95}));
    s.StopperThreshold = 6;
    // Below 5 the threshold goes straight to -5, so 6 becomes 5, -5, -6, and the way up makes the
    // same jump back. Its size therefore stays within 5 ... 95 on either side.
    EXPECT_EQ(press(1, 3), (QList<float>{5, -5, -6}));
    EXPECT_EQ(press(0, 2), (QList<float>{-5, 5})) << "-4 ... 4 jumped over";
    s.StopperThreshold = -94;
    EXPECT_EQ(press(1, 2), (QList<float>{-95, -95})) << "the mirror of the top";

    // With a range of 100 a step is 0.5. The third press would reach 1.5 and is held at
    // StopperPosMax; on the way down 0.2 - 0.5 is held at 0.
    s.StopperRange = 100;
    s.StopperPosMax = 1.2f;
    EXPECT_EQ(press(3, 3), (QList<float>{0.5f, 1.0f, 1.2f}));
    s.StopperPos = 0.2f;
    EXPECT_EQ(press(2, 1), (QList<float>{0}));
    press(7, 1);
    EXPECT_EQ(s.StopperThreshold, -95) << "other codes do nothing";
}

// Two things are followed side by side: planar().arrowsShown, which the form remembers, and
// arrowsShown(), which tells whether the arrows are on the screen. The stopper control has to stop
// exactly while they are on the screen.
TEST_F(PlanarImaging, TheStopperFollowsTheProbeTheZoomAndTheInstrumentsWindow)
{
    set(u"AboveWeld", int16_t(1));
    open();
    // Creating the Inspector set the threshold to 12, so one press gives 13.
    stopperControl().Press(murrow::ArrowUp);
    EXPECT_EQ(stop().StopperThreshold, 13) << "the keys reach the module's stopper";
    // Above the weld the limit is the X-value: 15 lies beyond 13 and takes the arrows away, 5
    // brings them back.
    tickAt(15);
    EXPECT_FALSE(form.planar().arrowsShown) << "beyond the X-value";
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopperControl().stopping());
    tickAt(5);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());

    // Kept to show that leaving the zoom puts the window back where it was.
    const double left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    hotKeys->Press(tmpl::ihkZoom);
    ASSERT_TRUE(control().Zoomed());
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopperControl().stopping());
    EXPECT_TRUE(form.planar().arrowsShown) << "kept for the unzoom";
    EXPECT_FALSE(form.controlNamed(QStringLiteral("IColScale1"))->Visible());
    // Without the zoom this tick would clear the remembered flag, and the arrows would not come
    // back with the unzoom.
    tickAt(15);
    EXPECT_TRUE(form.planar().arrowsShown) << "not switched while zoomed";
    form.cmdZoom_Click();
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("ShowHidePR")).size(), 1) << "a second zoom does nothing";
    // Zoomed, Escape goes back to the normal view. In the normal view the same handler leaves the
    // window, as a later test shows.
    form.Command1_Click(); // Escape unzooms only
    EXPECT_FALSE(control().Zoomed());
    EXPECT_EQ(form.Left(), left);
    EXPECT_EQ(form.Top(), top);
    EXPECT_EQ(form.Width(), width);
    EXPECT_EQ(form.Height(), height);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
    EXPECT_TRUE(form.controlNamed(QStringLiteral("IColScale1"))->Visible());

    FakePRNotify* notify = tmpl::test::notifierOf(*instrument);
    ASSERT_NE(notify, nullptr);
    // 1001 says that the instrument's own window is zoomed, 1002 that it is normal again. In
    // between this form is hidden and busy, and hot keys and ticks must not bring anything back.
    notify->raise(1001);
    EXPECT_TRUE(form.busy());
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(arrowsShown());
    EXPECT_FALSE(stopperControl().stopping());
    hotKeys->Press(tmpl::ihkClear);
    EXPECT_TRUE(calls("ClearImage").isEmpty()) << "no keys while the instrument's window is zoomed";
    tickAt(5);
    EXPECT_FALSE(arrowsShown()) << "not while the instrument's window is zoomed";
    notify->raise(1002);
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(arrowsShown()) << "1002 does not show them";
    // The arrows return with the first tick that finds the probe over the weld.
    tickAt(5);
    EXPECT_TRUE(arrowsShown());
    EXPECT_TRUE(stopperControl().stopping());
}

// ---- captions, leaving --------------------------------------------------------------

TEST_F(PlanarImaging, TheModeCaptionsAndTheAlarm)
{
    set(u"SviwCheck", int16_t(1));
    set(u"NoiseLevel", int16_t(30));
    set(u"AlarmStatus", int16_t(1));
    open();
    struct Case {
        bool f1, f2, f3;
        const char* caption;
    } cases[] = {
        {true, false, true, "Sorvik On-Line Imaging - Probe Swivel Beyond Its Limit"},
        {true, true, false, "Sorvik On-Line Imaging - Probe Swivel Near Its Limit"},
        {false, true, true, "Sorvik On-Line Imaging"},
    };
    for (const Case& c : cases) {
        form.Fenwright1_ModeChanged(c.f1, c.f2, c.f3);
        EXPECT_EQ(form.Caption(), QString::fromLatin1(c.caption));
    }
    // The flags that gave the near caption a moment ago now give the plain one, because the timer
    // no longer measures an angle.
    form.Veltimer->setAngleEnabled(vb::False);
    form.Fenwright1_ModeChanged(true, true, false);
    EXPECT_EQ(form.Caption(), QStringLiteral("Sorvik On-Line Imaging")) << "no swivel";
}

// The probe window calls the travel along the weld "L" and the place across it "X"; so does the read-out,
// which gives the probe's place across from the weld's middle, as the post-processing read-outs and the
// recovered A-scan name a place: scanning beside the weld the front's (13 mm before the index point), above
// it the index point's. The truths: places q past the zero's edge, into the weld (0 ... W).
TEST_F(PlanarImaging, TheReadoutNamesTheAxesAsTheProbeWindowDoesAndTheProbesPlaceFromTheWeldsMiddle)
{
    // The read-out counts from the middle of the weld, so X is half the width minus probe. For the
    // first row that is 10 + 27, shown as 37.0; for the last, index point 5 short of the reference
    // line, 8 - 5 gives 3.0.
    struct Case {
        float width;
        bool above;
        float d;     // the index point from the weld reference line, as the location monitor reads it
        float probe; // q of the probe's place the read-out gives
    } cases[] = {{20, false, 40, -(40 - 13)}, {16, false, 30, -(30 - 13)}, {16, true, 6, -6}, {16, true, -5, 5}};
    // The probe state is one object for the whole program, so the module name is taken away again
    // at the end; otherwise it would reach the tests that follow.
    corvex2006::ProbeState::instance().setModule(QStringLiteral("Golith06"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "weld " << c.width << (c.above ? " above" : " beside") << ", D " << c.d);
        // A new Inspector brings the standard geometry back before the row changes width and side.
        newInspector();
        set(u"WeldWidth", c.width);
        set(u"AboveWeld", int16_t(c.above ? 1 : 0));
        set(u"NoiseLevel", int16_t(30));
        open();
        tickAt(c.d, 130.5);
        EXPECT_EQ(corvex2006::ProbeState::instance().stance().xShort, QStringLiteral("L"));
        EXPECT_EQ(control().coordinateShown(),
                  QStringLiteral("L 130.5  X %1").arg(c.width / 2 - c.probe, 0, 'f', 1));
        form.Unload();
    }
    corvex2006::ProbeState::instance().setModule(QString());
}

TEST_F(PlanarImaging, EscapeGoesBackWithFiringAndClosingReleasesEverything)
{
    set(u"AboveWeld", int16_t(1));
    set(u"SviwCheck", int16_t(1));
    set(u"NoiseLevel", int16_t(30));
    open();
    int backs = 0;
    QObject::connect(notifier.get(), &tmpl::MyNotifier::BackStep, [&] { ++backs; });
    // The window is not zoomed, so Escape goes back at once. Fire -1 is firing switched on, with
    // -1 as True.
    form.Command1_Click();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(linesStarting(instrument->log, QStringLiteral("Fire")), QStringList{"Fire -1"});
    EXPECT_TRUE(instrument->log.contains(QStringLiteral("HidePRWindow")));

    // A copy of the pointer keeps the timer reachable, so its log can be read after the form has
    // unloaded.
    auto veltimer = form.Veltimer;
    form.Unload();
    EXPECT_EQ(veltimer->CallLog().last(), QStringLiteral("StopMeasure"));
    EXPECT_FALSE(form.arrowsForm().isLoaded());
    EXPECT_FALSE(stopperControl().stopping());
    EXPECT_FALSE(control().scanning());
}

// ---- saving ---------------------------------------------------------------------------

class PlanarSave : public PlanarImaging, protected tmpl::test::SavedScans {
protected:
    // Static, because the base class SavedScans takes it in its constructor, before ordinary
    // members of this class exist.
    static inline const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\");
    PlanarSave() : SavedScans(kFolder) {}
};

// The operator's save killed at any moment, through the save key, the dialog
// with a typed name and the replaced file: the scan of that name is the old
// one or a new one, and the next save leaves no other file in the folder.
TEST_F(PlanarSave, AKilledSaveLeavesTheOldFileOrTheNewOne)
{
    open();
    // The save is passed as a function so that the helper can run it as often as it needs. What it
    // leaves is read back with the module's own Reader.
    expectKilledSavesLeaveAWholeFile<golith06::Reader>(
        harness, [&] { hotKeys->Press(tmpl::ihkSave); },
        tmpl::test::pulserVersions(*instrument));
}

TEST_F(PlanarSave, TheFileTakesThePrefixAndTheFiringLevelAndCancelWritesNothing)
{
    open();
    // The level has to replace the instrument's own value: element 35 of the file is 42 with
    // firing level 2, not the 12.4 set next.
    instrument->firingLevel = 2;
    instrument->prValues[35] = 12.4f;
    const QByteArray file =
        saveThroughTheDialog(harness, QStringLiteral("Q2000001.t06"), [&] { hotKeys->Press(tmpl::ihkSave); }, [&] {
            // Runs while the dialog is open: the scan rests and the form counts as busy until the
            // dialog is closed.
            EXPECT_TRUE(form.busy());
            EXPECT_FALSE(control().scanning());
        });
    // Asserted before a value is read out of the file, so a file that is too short ends the test
    // here.
    ASSERT_GT(file.size(), 204);
    EXPECT_EQ(prValue(file, 35), 42.0f);
    EXPECT_EQ(form.imageData().count(), int32_t(fenwright::imageBlock(control().scan()).size()));
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());

    // This time through the button, not the key. A cancelled save must take up the scan again just
    // as a finished one does.
    expectCancelWritesNothing(harness, [&] { form.cmdSave_Click(); });
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());
}

TEST_F(PlanarSave, AFailedSaveWarnsKeepsTheOldFileAndF12SavesAgain)
{
    const QString name = QStringLiteral("Q2000001.t06");
    // A fatal failure inside the helper leaves the helper alone; the macro makes it end this test
    // too, before the checks below run on a save that was never tried.
    ASSERT_NO_FATAL_FAILURE(saveOverTheOldFileOntoAFullDisk(harness, name, [&] { open(); },
                                                            [&] { hotKeys->Press(tmpl::ihkSave); }));
    // After the warning the form is free again and the scan goes on, so nothing is lost before the
    // next try under another name.
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(control().scanning());

    expectSavedAgainAs(harness, QStringLiteral("Q2000002.t06"), [&] { hotKeys->Press(tmpl::ihkSave); });
}


// ---- a scan that is not saved ----------------------------------------------------

TEST_F(PlanarImaging, ZoomThenAClickOnUnzoomGivesTheNormalViewBack)
{
    open();
    checkZoomAndClickUnzoom();
}

TEST_F(PlanarImaging, KeepsTheRulesOfAnUnsavedScan)
{
    // The rules are shared with other imaging windows and move the probe along L alone. D stays at
    // 25, in the second leg, where an echo can be plotted.
    tmpl::test::CheckUnsavedScanRules(scanWindow([this](float L) { tickAt(25, L); }));
}

} // namespace
} // namespace golith06
