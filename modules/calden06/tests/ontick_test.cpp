// The expert on-line acquisition against a recording instrument and the
// imaging control: the gates put on the weld for each probe position, the
// out-of-reach ticks, the stopper following the probe above the weld, the
// echo levels and size classes handed over, the raw B-scan's settings kept
// and restored, and the DAC hand-over.
#include "module_calden.h"
#include "modulefixture.h"
#include "calden.h"
#include "calden_tick.h"
#include "frmback_calden.h"
#include "imagingfixture.h"
#include "lognumbers.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/unknown.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <outside/drossel/classes.h>
#include <outside/volumeimaging/calllogctrl.h>

#include <gtest/gtest.h>

namespace calden06 {
namespace {

using tmpl::test::RecordingInstrument;

// A position control whose readings the test sets.
class FixedPosition : public com::Object<corvex2006::_Corvex2006> {
public:
    // The fields are independent of one another: rad and angle are not derived from a common
    // value, so a test that needs a swivel has to set each one. Changes take effect at the next
    // read, because the getters return the fields directly.
    float x = 0, l = 0, rad = 0;
    int16_t angle = 0;
    bool angleOn = false, noise = false, noiseCheck = false;

    float AirVelocity() const override { return 0; }
    void setAirVelocity(const vb::Variant&) override {}
    float ZeroOffset() const override { return 0; }
    void setZeroOffset(const vb::Variant&) override {}
    float Base() const override { return 0; }
    void setBase(float) override {}
    vb::Bool NoiseCheck() const override { return noiseCheck; }
    void setNoiseCheck(vb::Bool on) override { noiseCheck = bool(on); }
    vb::Bool AngleEnabled() const override { return angleOn; }
    void setAngleEnabled(vb::Bool on) override { angleOn = bool(on); }
    vb::Bool NoiseDetected() const override { return noise; }
    float XCoordinate() const override { return x; }
    float LCoordinate() const override { return l; }
    float AngleRad() const override { return rad; }
    int16_t Angle() const override { return angle; }
    void StartMeasure() override {}
    void StopMeasure() override {}
    int32_t TimeCount() const override { return 0; }
    int16_t PipeMode() const override { return 0; }
    void setPipeMode(int16_t) override {}
    float CurveDiameter() const override { return 0; }
    void setCurveDiameter(float) override {}
    int16_t MicHeight() const override { return 0; }
    void setMicHeight(int16_t) override {}
    // Measuring reports True at all times, and StartMeasure and StopMeasure change nothing, so a
    // tick never finds this control stopped.
    vb::Bool Measuring() const override { return vb::True; }
    QStringList CallLog() const override { return {}; }
};

// The form hosts the imaging control and also answers the tick's questions about its window. It
// keeps the showStopper calls as a list in call order instead of a single state, so a needless
// repeat shows up as an extra entry.
class Window : public forms::Form, public TickWindow {
public:
    QObject* imaging = nullptr;
    bool zoomed = false, mayFollow = true;
    QStringList stopper;

    bool stopperMayFollow() const override { return mayFollow; }
    bool imageZoomed() const override { return zoomed; }
    void showStopper(bool on) override { stopper << (on ? QStringLiteral("on") : QStringLiteral("off")); }
    tmpl::UnsavedScan& scanRecord() override { return scan; }
    tmpl::UnsavedScan scan;

protected:
    void design() override
    {
        // The raw pointer is taken from the placed control and stays null until design() has run.
        // The presenter is handed this pointer, so the window has to be loaded before tick() is
        // called.
        auto placed = forms::placeControl<drossel::_Drossel>(*this, QString::fromLatin1(drossel::kDrosselProgId),
                                                            QStringLiteral("Fenwright1"));
        imaging = com::qobjectOf(placed.get());
    }
};

using tmpl::test::numbersOf;

// ASSERT_EQ returns from this helper only: a wrong call name skips the number check, but the
// calling test goes on. The tolerance of 0.01 lets the tests write 42.43 for 30 / cos 45 =
// 42.4264.
void ExpectCall(const QString& line, const char* name, const std::vector<double>& want)
{
    ASSERT_EQ(line.section(u' ', 0, 0), QString::fromLatin1(name)) << line.toStdString();
    tmpl::test::expectNumbersNear(line, want, 0.01, name);
}

class ExpertOnLineTick : public tmpl::test::ModuleFixture<Inspector> {
protected:
    ExpertOnLineTick() : ModuleFixture(caldenModule())
    {
        inst = instRef.get();
        window.Load();
        // Cleared before started(), so that starting the module has no wizard to call. The
        // destructor puts ShowWizard back, since the module outlives the fixture.
        caldenModule().showWizard = nullptr;
        in = started();
        // These values match the constants tick() passes to MakeTickGeometry and must change
        // together with them. The expected numbers follow from them: one leg is 20 / cos 45 =
        // 28.28 long, two legs end at 56.57, and the X value of 13 gives a path of 13 / cos 45 =
        // 18.38.
        in->WeldThick()->setValue(20.0f);
        in->WeldWidth()->setValue(20.0f);
        in->SkipNo()->setValue(int16_t(2));
        in->ProbeAngle()->setValue(int16_t(45));
        in->ProbeXValue()->setValue(13.0f);
        in->SetLZero(0);
        ctx.ThresholdPercent = 12;
    }
    ~ExpertOnLineTick() override
    {
        window.Unload();
        caldenModule().showWizard = ShowWizard;
    }

    // The flags go into the inspector before the presenter is built, and the geometry gets the
    // same pair. emplace() destroys the previous presenter, so a test must go on with the
    // reference returned last; position, window and call logs carry over from one presenter to the
    // next.
    OnLineTick& tick(bool above = false, bool root = false)
    {
        in->Root()->setValue(int16_t(root));
        in->AboveWeld()->setValue(int16_t(above));
        presenter.emplace(*inst, window.imaging, *pos, *in, ctx, window);
        presenter->geometry = MakeTickGeometry(20, 20, 2, 45, 13, 1, 5920, above, root);
        return *presenter;
    }
    // at() does not clear this log. It grows through the whole test, which is why the tests take
    // last() or compare counts before and after a tick.
    QStringList imagingCalls(const char* name) const
    {
        return tmpl::test::linesStarting(static_cast<volumeimaging::CallLogCtrl*>(window.imaging)->callLog(),
                                         QString::fromLatin1(name));
    }
    QStringList instCalls(const char* name) const
    {
        return tmpl::test::linesStarting(inst->log, QString::fromLatin1(name));
    }
    // The first argument is D, stored as l; the second is the position along the weld, stored as
    // x. Clearing the instrument's log makes entry 0 of instCalls() the first such call of the
    // next tick.
    void at(float d, float p = 50)
    {
        pos->l = d;
        pos->x = p;
        inst->log.clear();
    }

    forms::test::Harness harness;
    com::ClassRegistration imagingClass{drossel::kClasses[0]};
    com::Ref<RecordingInstrument> instRef = com::make<RecordingInstrument>();
    RecordingInstrument* inst = nullptr;
    com::Ref<FixedPosition> pos = com::make<FixedPosition>();
    com::Ref<Inspector> in;
    Calden06Context ctx;
    Window window;
    // Declared last and therefore destroyed first, while the instrument, position, inspector,
    // context and window it was built on still exist.
    std::optional<OnLineTick> presenter;
};

TEST_F(ExpertOnLineTick, TheGatesFollowTheProbeAlongTheLegs)
{
    inst->param("AThreshold").preset(20);
    OnLineTick& t = tick();
    // At D = 30 the path starts at 30 / cos 45 = 42.43. The weld width would need 20 / sin 45 =
    // 28.28, but the gate is cut at the end of the second leg: 56.57 - 42.43 = 14.14. The cross
    // position drawn is 30 - 13 = 17.
    at(30);
    inst->measurements[2] = {3, 0}; // no echo
    inst->measurements[6] = {3, 0};
    t.ScanTick();
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {1, -1, 10, 42.43, 14.14, 0, 0, 0, 0});
    ExpectCall(imagingCalls("DrawAScanPoint").last(), "DrawAScanPoint", {50, 17, 0, 0, 0, -1});

    // In front of the reference: out of reach, the gate parked at the front.
    at(10);
    t.ScanTick();
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {1, -1, 20, 18.38, 0.2072, 0, 0, 0, 0});
    // Out of reach, the call carries -100 in place of the probe's 50, and 0 instead of 10 - 13 =
    // -3.
    const std::vector<double> drawn = numbersOf(imagingCalls("DrawAScanPoint").last());
    EXPECT_EQ(drawn[0], -100);
    EXPECT_EQ(drawn[1], 0);
    EXPECT_EQ(drawn.back(), -1);

    // Past the legs: a zero-width gate at their end.
    at(45);
    // 45 / cos 45 = 63.64 lies past 56.57, the end of both legs, so the start is held there.
    t.ScanTick();
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {1, -1, 10, 56.57, 0, 0, 0, 0, 0});

    // With the root gate beside the weld only gate B follows.
    OnLineTick& r = tick(false, true);
    at(30);
    r.ScanTick();
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {2, 0, 0, 0, 0, -1, 12, 42.43, 14.14});
}

TEST_F(ExpertOnLineTick, AboveTheWeldTheStopperFollowsTheProbeFront)
{
    ctx.MinGateStart = 10;
    OnLineTick& t = tick(true, true);
    // Set by hand over the values from MakeTickGeometry, so the expected root gate is fixed: from
    // 18.38 over 38.18, which ends with the second leg at about 56.57.
    t.geometry.rootStart = 18.38f;
    t.geometry.rootWidth = 38.18f;
    inst->measurements[2] = {3, 0};
    inst->measurements[6] = {3, 0};
    // With D = 5 below the X value of 13 the probe's front is over the weld. The gates start at 10
    // and end with the first leg: 28.28 - 10 = 18.28.
    at(5);
    t.ScanTick();
    // The stopper's threshold on both gates, the start held at MinGateStart.
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {3, -1, 12, 10, 18.28, -1, 12, 10, 18.28});
    // This second tick over the weld must not show the stopper again; the list checked below holds
    // just one "on" before the "off".
    at(6);
    t.ScanTick();
    at(30);
    t.ScanTick();
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {3, -1, 10, 18.38, 38.18, -1, 12, 42.43, 14.14});
    EXPECT_EQ(window.stopper, (QStringList{"on", "off"}));
    EXPECT_EQ(numbersOf(imagingCalls("DrawAScanPoint").last())[1], 30) << "the cross position is D above the weld";

    // Beyond the weld's far side: out of reach at -W.
    at(-40);
    t.ScanTick();
    ExpectCall(instCalls("SetGates").at(0), "SetGates", {2, -1, 20, 0, 0, -1, 0, 18.38, 0.2072});
    const std::vector<double> drawn = numbersOf(imagingCalls("DrawAScanPoint").last());
    EXPECT_EQ(drawn[0], -100);
    EXPECT_EQ(drawn[1], -20);

    // While zoomed the stopper stays as it is.
    window.zoomed = true;
    // The stopper is off at this point, and D = 5 turned it on in the first tick. An unchanged
    // list therefore shows that the zoom held the call back.
    at(5);
    t.ScanTick();
    EXPECT_EQ(window.stopper, (QStringList{"on", "off"}));
}

TEST_F(ExpertOnLineTick, EchoLevelsGiveTheirSizeClasses)
{
    inst->param("AThreshold").preset(20);
    inst->param("DacMode").preset(1);
    inst->param("MeasValue").preset(18);
    OnLineTick& t = tick();
    struct Case {
        int32_t heightStatus;
        float dB;
        int16_t level; // handed to the control
    };
    // The levels fit (dB + 12) / 2 with a ceiling of 12: 4 dB gives 8, -12 dB gives 0, and 20 dB
    // would give 16 but stays at 12. Height status 2 gives 12 whatever the reading; by the formula
    // its 0 dB would be 6.
    for (const Case& c : {Case{0, 12, 12}, Case{0, 4, 8}, Case{0, -12, 0}, Case{0, 20, 12}, Case{2, 0, 12}}) {
        SCOPED_TRACE(testing::Message() << c.heightStatus << " " << c.dB << " dB");
        // The sound path, 14.1421 at 45 degrees, is 14.1421 * cos 45 = 10 deep, the depth expected
        // below.
        inst->measurements[2] = {0, 14.1421f};
        inst->measurements[6] = {c.heightStatus, 80};
        inst->measurements[18] = {0, c.dB};
        at(30);
        t.ScanTick();
        EXPECT_EQ(numbersOf(imagingCalls("DrawAScanPoint").last()).back(), c.level);
        const std::vector<double> added = numbersOf(imagingCalls("AddIndication").last());
        EXPECT_EQ(added.back(), 12 - c.level) << "size class";
        EXPECT_NEAR(added[2], 10, 1e-3) << "depth";
    }

    // Below the threshold no indication.
    inst->measurements[6] = {0, 15};
    const qsizetype before = imagingCalls("AddIndication").size();
    at(30);
    t.ScanTick();
    EXPECT_EQ(numbersOf(imagingCalls("DrawAScanPoint").last()).back(), -1);
    EXPECT_EQ(imagingCalls("AddIndication").size(), before);

    // Several echoes: the strongest sets the level.
    in->MultiEcho()->setValue(int16_t(1));
    inst->peakCount = 2;
    // The values come in pairs with the dB second: -12 gives level 0 and class 12, 4 gives level 8
    // and class 4. The gate's height is still the 15 from the step before, so these indications
    // come from the peaks.
    inst->peaks = {4.8f, -12, 9.6f, 4};
    inst->param("USVelocity").preset(5920);
    at(30);
    t.ScanTick();
    EXPECT_EQ(numbersOf(imagingCalls("DrawAScanPoint").last()).back(), 8);
    const QStringList added = imagingCalls("AddIndication");
    EXPECT_EQ(numbersOf(added.last()).back(), 4);
    EXPECT_EQ(numbersOf(added[added.size() - 2]).back(), 12);
}

TEST_F(ExpertOnLineTick, ARawBScanKeepsAndRestoresTheSettings)
{
    in->BottomRoot()->setValue(2.0f);
    in->SkipNo()->setValue(int16_t(1));
    inst->param("DisplayDelay").preset(3);
    inst->param("ProbeDelay").preset(7);
    inst->param("Range").preset(62);
    inst->param("MeasValue").preset(18);
    inst->param("BSwitch").preset(1);
    inst->param("Display").preset(3);
    inst->trace = std::vector<int16_t>(320, 5);
    OnLineTick& t = tick();
    inst->log.clear();
    int16_t count = 0, display = 0;
    float xValue = 0;
    t.RawScanStart(count, display, xValue);
    const double cosA = std::cos(45 * 3.14159 / 180);
    // One leg plus the bottom root: (20 + 2) / cos 45 = 31.11. A single leg matches the SkipNo of
    // 1 set above, although tick() builds its geometry with two.
    EXPECT_NEAR(inst->param("Range").Value(), 20 / cosA + 2 / cosA, 1e-3);
    EXPECT_EQ(inst->param("DisplayDelay").Value(), 7);
    EXPECT_EQ(inst->param("BSwitch").Value(), 0);
    EXPECT_EQ(count, 320);
    EXPECT_EQ(display, 3);
    EXPECT_EQ(xValue, 13);
    // Set by the test itself, so that the last check shows RawScanEnd clearing it.
    t.rawCapture = true;
    t.RawScanEnd();
    EXPECT_EQ(inst->param("Range").Value(), 62);
    EXPECT_EQ(inst->param("DisplayDelay").Value(), 3);
    EXPECT_EQ(inst->param("BSwitch").Value(), 1);
    EXPECT_EQ(inst->param("ASwitch").Value(), 1);
    EXPECT_FALSE(t.rawCapture);
}

TEST_F(ExpertOnLineTick, TheDacCurveGoesOverOnlyForADacMode)
{
    inst->dac = std::vector<int16_t>(400, 9);
    inst->param("DacPoints").preset(3);
    inst->param("DacCurve").preset(2);
    OnLineTick& t = tick();
    std::vector<int16_t> out(400, 0);
    for (float mode : {0.0f, 2.0f, 1.0f}) {
        inst->param("DacMode").preset(mode);
        // Starting from -1 shows that the request writes the curve number in each mode, with 0
        // meaning no curve. Mode 1 runs last, and the buffer is checked after it.
        int16_t curve = -1;
        t.DacRequest(curve, out);
        EXPECT_EQ(curve, mode == 1 ? 2 : 0) << mode;
    }
    EXPECT_EQ(out.front(), 9);
    EXPECT_EQ(out.back(), 9);
}

} // namespace
} // namespace calden06

namespace calden06 {
namespace {

TEST_F(ExpertOnLineTick, TheTrackingGateFollowsTheProbe)
{
    struct Case {
        bool above, root;
        float d;
        std::vector<QString> gates; // SetGate calls in order
    };
    const Case cases[] = {
        // Beside the weld: gate A from the probe's path, the weld width long, inside its leg.
        {false, false, 15, {"SetGate 0 21.21320 7.071068"}},
        {false, false, 10, {"SetGate 0 18.38478 0.2072"}},  // front over the reference
        {false, false, 45, {"SetGate 0 56.56854 0.2072"}},  // past the legs
        {false, true, 15, {"SetGate 1 21.21320 7.071068"}}, // the root keeps gate A: B follows
        // Above the weld with the front over it: gate A from 0 over what the weld leaves.
        {true, true, 5, {"SetGate 0 0 28.28427", "SetGate 1 0 28.28427"}},
        {true, false, -40, {"SetGate 0 18.38478 0.2072"}}, // beyond the far side
        {true, true, 30, {"SetGate 0 18.38478 38.18376", "SetGate 1 42.42641 14.14214"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "above " << c.above << " root " << c.root << " d " << c.d);
        OnLineTick& t = tick(c.above, c.root);
        at(c.d, 70);
        t.AScanTick();
        // The trailing space in the name keeps SetGates lines out of the result.
        const QStringList set = instCalls("SetGate ");
        ASSERT_EQ(set.size(), qsizetype(c.gates.size())) << set.join(u'|').toStdString();
        for (size_t i = 0; i < c.gates.size(); ++i)
            ExpectCall(set[qsizetype(i)], "SetGate", numbersOf(c.gates[i]));
        const std::vector<double> drawn = numbersOf(imagingCalls("DrawIndication").last());
        EXPECT_EQ(drawn[0], 70);
        // DrawIndication gets D - 13 above the weld too, 17 for D = 30, whereas ScanTick draws D
        // itself there. Out-of-reach positions keep their real coordinates here as well.
        EXPECT_NEAR(drawn[1], c.d - 13, 1e-4);
    }
    int32_t count = 0;
    inst->trace = std::vector<int16_t>(250, 1);
    // The count is the trace length with its sign reversed: 250 points are reported as -250.
    presenter->PointCountRequest(count);
    EXPECT_EQ(count, -250);
}

} // namespace
} // namespace calden06
