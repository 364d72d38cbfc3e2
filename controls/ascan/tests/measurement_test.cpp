// Gate measurement, echo search and curved geometry on known traces handed
// in as stored traces.
#include "fixture.h"

#include <com/dispatch.h>

#include <cmath>
#include <vector>

using namespace pirel35;
using namespace pirel35::test;

namespace {

constexpr float kAngle45 = 45 * 3.14f * 0.0055555557f;

// A trace of 400 points at a base level with blocks of given values.
struct Trace {
    std::vector<int16_t> v;
    explicit Trace(int16_t base = 0, int n = kTracePoints) : v(size_t(n), base) {}
    Trace& at(int from, int to, int16_t value)
    {
        for (int i = from; i <= to; ++i)
            v[size_t(i)] = value;
        return *this;
    }
};

class Measure : public AScanTest {
protected:
    void SetUp() override
    {
        place();
        ax->setGateAVisible(vb::True); // columns 120..279, threshold 30 % (153)
    }
    void show(const Trace& t) { ax->SetAScanPoints(t.v, int16_t(t.v.size())); }
    struct Reading {
        float value;
        int32_t flag;
    };
    Reading measure(int code)
    {
        Reading r{-999, -1};
        ax->GetMeasurement(int16_t(code), r.value, r.flag);
        return r;
    }
    float k() const { return ax->USVelocity() * 0.0005f; }
    float time(int c) const { return float(c) * ax->Range() / (k() * 399); }
};

TEST_F(Measure, NothingToMeasureBeforeATraceIsStoredOrAcquired)
{
    const Reading r = measure(1);
    EXPECT_EQ(r.flag, 5);
    EXPECT_EQ(r.value, -999);
}

TEST_F(Measure, RectifiedCodesOfOneGate)
{
    ax->setProbeAngle(45);
    show(Trace().at(150, 152, 100).at(153, 160, 400).at(161, 165, 200));
    const float s = 153 * 100.0f / 399;
    struct Case {
        int code;
        float expected;
    };
    const Case cases[] = {
        {1, time(153)},
        {2, s},
        {3, s * std::cos(kAngle45)},
        {4, s * std::sin(kAngle45)},
        {5, float(20 * std::log10(400.0 / 153))},
        {6, 400 * 100.0f / 511},
    };
    for (const Case& c : cases) {
        const Reading r = measure(c.code);
        EXPECT_EQ(r.flag, 0) << c.code;
        EXPECT_NEAR(r.value, c.expected, 1e-4) << c.code;
    }
}

TEST_F(Measure, FlagCases)
{
    ax->setDACMode(3);
    show(Trace().at(200, 210, 1023));
    struct Case {
        int code;
        int32_t flag;
    };
    const Case cases[] = {
        {7, 6}, {11, 6}, {13, 6}, {17, 6}, // gate B is off
        {5, 2}, {6, 2},                    // saturated maximum
        {18, 6},                           // DAC mode with fewer than two points
        {20, 4}, {-1, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(measure(c.code).flag, c.flag) << c.code;

    show(Trace());
    EXPECT_EQ(measure(1).flag, 1);
    EXPECT_EQ(measure(5).flag, 3);
    EXPECT_EQ(measure(6).flag, 3);

    // A visible gate wholly off the screen finds nothing.
    ax->setGateAStart(150);
    show(Trace(400));
    EXPECT_EQ(measure(1).flag, 1);
    EXPECT_EQ(measure(6).flag, 2);
}

TEST_F(Measure, ZeroThresholdGivesOverRangeInsteadOfAnInfiniteRatio)
{
    ax->setGateAThreshold(0);
    show(Trace().at(150, 160, 300));
    EXPECT_EQ(measure(5).flag, 2);
    EXPECT_EQ(measure(6).flag, 0);
}

TEST_F(Measure, SaturatedPeakIsTimedAtItsCrossing)
{
    ax->setMeasMode(1);
    show(Trace().at(140, 149, 200).at(150, 160, 1023));
    const Reading r = measure(1);
    EXPECT_EQ(r.flag, 0);
    EXPECT_NEAR(r.value, time(140), 1e-4);
    EXPECT_EQ(measure(6).flag, 2);

    // Unsaturated, the maximum times the echo.
    show(Trace().at(140, 149, 200).at(150, 160, 500));
    EXPECT_NEAR(measure(1).value, time(150), 1e-4);
    // The first peak: the top of the first echo reaching the threshold.
    ax->setMeasMode(3);
    show(Trace().at(140, 149, 200).at(150, 150, 100).at(200, 210, 500));
    EXPECT_NEAR(measure(1).value, time(140), 1e-4);
    EXPECT_NEAR(measure(6).value, 200 * 100.0f / 511, 1e-4);
}

TEST_F(Measure, RfBelowTheCentreLineSearchesTheNegativeHalfWaves)
{
    ax->setDisplayMode(3);
    ax->setGateAThreshold(-40); // level 409
    show(Trace(511).at(150, 152, 450).at(153, 160, 300).at(170, 175, 900));
    EXPECT_NEAR(measure(1).value, time(153), 1e-4);
    EXPECT_NEAR(measure(6).value, 211 * 100.0f / 256, 1e-4);
    EXPECT_NEAR(measure(5).value, float(20 * std::log10(211.0 / 102)), 1e-4);

    ax->setMeasMode(2); // first peak; nothing reaches the threshold
    show(Trace(511).at(150, 160, 450));
    EXPECT_EQ(measure(5).flag, 3);
    EXPECT_EQ(measure(6).flag, 3);
}

TEST_F(Measure, DifferenceOfTwoGates)
{
    ax->setUSVelocity(5920);
    ax->SetGates(3, vb::True, 30, 20, 10, vb::True, 30, 45, 10); // columns 80..120 and 180..220
    show(Trace().at(100, 105, 300).at(200, 205, 600));
    const Reading r = measure(13);
    EXPECT_EQ(r.flag, 0);
    EXPECT_NEAR(r.value, 8.467f, 1e-3);
    EXPECT_NEAR(measure(14).value, 100 * 100.0f / 399, 1e-4);
    EXPECT_NEAR(measure(17).value, float(20 * std::log10(2.0)), 1e-4);
    EXPECT_EQ(ctrl->markerIndex(0), 200) << "gate B is measured first";
    EXPECT_EQ(ctrl->markerIndex(1), 100);
    show(Trace().at(100, 105, 300));
    EXPECT_EQ(measure(13).flag, 1);
}

TEST_F(Measure, DacNormalisedNeedsTwoPointsAndAProfile)
{
    ax->setDACMode(1);
    EXPECT_EQ(measure(18).flag, 5);
    show(Trace().at(150, 160, 300));
    EXPECT_EQ(measure(18).flag, 6); // no DAC points
}

TEST_F(Measure, TopModeTimesOnlyAnEchoThatReachesTheThreshold)
{
    // Gate A spans columns 120..279 at 30 % (level 153). Noise of at most 40
    // and an echo of 120 in the gate: nothing reaches the threshold, so no
    // path is measured and no marker drawn, in every mode; the level of the
    // gate's largest value is still read against the threshold.
    ax->setMeasMode(1);
    Trace t;
    for (int i = 0; i < kTracePoints; ++i)
        t.v[size_t(i)] = int16_t((i * 37) % 41);
    t.at(200, 202, 120);
    show(t);
    for (int code : {1, 2, 3, 4}) {
        const Reading r = measure(code);
        EXPECT_EQ(r.flag, 1) << code;
        EXPECT_EQ(r.value, -999) << code;
    }
    EXPECT_EQ(ctrl->markerIndex(0), -1);
    const Reading level = measure(5);
    EXPECT_EQ(level.flag, 0);
    EXPECT_NEAR(level.value, 20 * std::log10(120.0 / 153), 1e-4);
    EXPECT_EQ(ax->GetLogic(0, 1), vb::False);
    for (int mode : {0, 2, 3}) {
        ax->setMeasMode(mode);
        EXPECT_EQ(measure(2).flag, 1) << mode;
    }

    // The same noise with an echo of 300 from column 240: the top of that
    // echo is timed, its sound path 240 x 100 / 399 mm from the probe's face.
    ax->setMeasMode(1);
    t.at(236, 239, 200).at(240, 242, 300);
    show(t);
    const Reading path = measure(2);
    EXPECT_EQ(path.flag, 0);
    EXPECT_NEAR(path.value, 240 * 100.0f / 399, 1e-4);
    EXPECT_EQ(ctrl->markerIndex(0), 240);
    EXPECT_EQ(ctrl->markerOffset(0), (std::array<int32_t, 2>{0, 0}));

    // RF below the centre line: the top is the lowest value, an echo where it
    // reaches the level 409 (-40 %).
    ax->setDisplayMode(3);
    ax->setGateAThreshold(-40);
    show(Trace(511).at(200, 202, 450));
    EXPECT_EQ(measure(2).flag, 1);
    show(Trace(511).at(200, 202, 450).at(240, 242, 300));
    EXPECT_NEAR(measure(2).value, 240 * 100.0f / 399, 1e-4);
}

TEST_F(Measure, MarkersSitOnTheInterpolatedCrossingAndAreDrawn)
{
    show(Trace().at(149, 149, 100).at(150, 160, 300));
    EXPECT_EQ(measure(1).flag, 0);
    EXPECT_EQ(ctrl->markerIndex(0), 150);
    // Heights 39 and 117 around a threshold at 60: the crossing is a column back.
    EXPECT_EQ(ctrl->markerOffset(0), (std::array<int32_t, 2>{-1, 57}));
    auto diamonds = [&] {
        int n = 0;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += ctrl->frame().pixel(x, y) == 5;
        return n;
    };
    EXPECT_GT(diamonds(), 0);

    // An echo already above the threshold at the gate start: no offset.
    show(Trace().at(100, 160, 300));
    measure(1);
    EXPECT_EQ(ctrl->markerIndex(0), 120);
    EXPECT_EQ(ctrl->markerOffset(0), (std::array<int32_t, 2>{0, 0}));

    float untouched = 5;
    int32_t flag = 7;
    ax->GetMeasurement(0, untouched, flag);
    EXPECT_EQ(ctrl->markerIndex(0), -1);
    EXPECT_EQ(untouched, 5);
    EXPECT_EQ(flag, 7);
    measure(1);
    ax->MeasOff();
    EXPECT_EQ(ctrl->markerIndex(0), -1);
    EXPECT_EQ(diamonds(), 0);
}

TEST_F(Measure, LateBoundMeasurementHandsBackResultAndFlag)
{
    show(Trace().at(150, 160, 300));
    std::array<vb::Variant, 3> args{vb::Variant(int16_t(2)), vb::Variant(0.0f), vb::Variant(int32_t(-1))};
    com::invokeByRef(ctrl, dispid::GetMeasurement, com::CallKind::Method, args);
    EXPECT_EQ(args[2], vb::Variant(int32_t(0)));
    EXPECT_NEAR(vb::CSng(args[1]), 150 * 100.0f / 399, 1e-4);
}

TEST_F(Measure, GateLogic)
{
    show(Trace().at(150, 160, 300));
    EXPECT_TRUE(bool(ax->GetLogic(0, 1)));
    EXPECT_FALSE(bool(ax->GetLogic(0, 2)));
    EXPECT_TRUE(bool(ax->GetLogic(1, 2))) << "an invisible gate has no echo";
    EXPECT_FALSE(bool(ax->GetLogic(1, 1)));
    EXPECT_FALSE(bool(ax->GetLogic(2, 1)));
    EXPECT_FALSE(bool(ax->GetLogic(0, 3)));
}

// --- FindAll -----------------------------------------------------------------

class Echoes : public Measure {
protected:
    std::array<EchoResult, 8> out{};
    int16_t find(int16_t measMode, bool dac = false)
    {
        out.fill(EchoResult{-1, -1});
        return ax->FindAll(0, vb::Bool(dac), measMode, out);
    }
};

TEST_F(Echoes, EchoesAreListedInOrderWithTimeAndAmplitude)
{
    show(Trace().at(130, 132, 200).at(133, 135, 255).at(200, 205, 511).at(270, 279, 300));
    ASSERT_EQ(find(0), 3);
    EXPECT_NEAR(out[0].Time, time(130), 1e-4);
    EXPECT_NEAR(out[0].Amplitude, 0.0f, 1e-4);
    EXPECT_NEAR(out[1].Time, time(200), 1e-4);
    EXPECT_NEAR(out[1].Amplitude, 6.0, 0.05);
    EXPECT_NEAR(out[2].Time, time(270), 1e-4) << "an echo open at the gate end is reported";
    EXPECT_EQ(out[3].Time, 0) << "records past the count are zero";
    ASSERT_EQ(find(1), 3);
    EXPECT_NEAR(out[0].Time, time(133), 1e-4);
    // Normalising to the DAC curve needs a curve mode.
    ASSERT_EQ(find(0, true), 3);
    EXPECT_NEAR(out[0].Amplitude, 0.0f, 1e-4);
}

TEST_F(Echoes, SaturationCountAndRf)
{
    show(Trace().at(150, 152, 300).at(153, 155, 1022));
    ASSERT_EQ(find(1), 1);
    EXPECT_NEAR(out[0].Time, time(150), 1e-4);
    EXPECT_EQ(out[0].Amplitude, 100.0f);

    Trace nine;
    for (int i = 0; i < 9; ++i)
        nine.at(125 + 15 * i, 130 + 15 * i, 400);
    show(nine);
    EXPECT_EQ(find(0), 8);

    show(Trace());
    EXPECT_EQ(find(0), 0);
    EXPECT_EQ(out[0].Time, -1) << "nothing found leaves the block untouched";

    ax->setDisplayMode(3);
    ax->setGateAThreshold(-40);
    show(Trace(511).at(150, 155, 300).at(200, 205, 0).at(220, 225, 900));
    ASSERT_EQ(find(1), 2);
    EXPECT_NEAR(out[0].Amplitude, float(20 * std::log10((1022 - 600) / 255.0)), 1e-4);
    EXPECT_EQ(out[1].Amplitude, 100.0f);
}

TEST_F(Echoes, ShortTracesMapPointsToColumns)
{
    // 200 points: point p is column rnd(p * 399 / 199).
    show(Trace(0, 200).at(70, 72, 300));
    ASSERT_EQ(find(0), 1);
    EXPECT_NEAR(out[0].Time, time(140), 1e-4);
    vb::Array<float> block(0, 5); // room for three records
    EXPECT_EQ(ctrl->FindAll(0, vb::False, 0, block), 1);
    EXPECT_NEAR(block(0), time(140), 1e-4);
}

// --- curved objects ----------------------------------------------------------

TEST_F(Measure, CurvedAndFlatGeometry)
{
    ax->setProbeAngle(45);
    const float c45 = std::cos(kAngle45), s45 = std::sin(kAngle45);

    ax->SetCurvature(-1, 10); // a plate
    EXPECT_NEAR(ctrl->legPath(), 10 / c45, 1e-4);
    EXPECT_NEAR(ctrl->DepthBelowSurface(20), 10 - (20 * c45 - 10), 1e-4) << "second leg comes back up";
    EXPECT_NEAR(ctrl->SurfaceDistance(20), 20 * s45, 1e-4);

    ax->SetCurvature(100, 0); // no thickness: flat
    EXPECT_EQ(ax->Diameter(), -1);
    EXPECT_NEAR(ctrl->DepthBelowSurface(30), 30 * c45, 1e-4);

    ax->SetCurvature(100, 80);
    EXPECT_EQ(ax->Thickness(), 50) << "a solid bar";

    ax->setProbeAngle(70);
    ax->SetCurvature(200, 10);
    EXPECT_FALSE(ctrl->legReachesInner());
    EXPECT_NEAR(ctrl->legAngle(), 3.1415925f - 2 * (70 * 3.14f * 0.0055555557f), 1e-5);

    // A beam that reaches the inner wall is there after one leg, and back at
    // the surface after two.
    ax->setProbeAngle(30);
    ax->SetCurvature(200, 10);
    ASSERT_TRUE(ctrl->legReachesInner());
    const float leg = ctrl->legPath();
    EXPECT_NEAR(ctrl->DepthBelowSurface(leg), 10, 1e-3);
    EXPECT_NEAR(ctrl->DepthBelowSurface(2 * leg), 0, 1e-3);
    EXPECT_NEAR(ctrl->SurfaceDistance(leg), ctrl->legAngle() * 100, 1e-3);
    EXPECT_NEAR(ctrl->SurfaceDistance(leg * 0.999f), ctrl->legAngle() * 100, 0.05) << "continuous at the wall";
}

TEST_F(Measure, StraightBeamOnAPipeCountsAsAPlate)
{
    ax->SetCurvature(100, 10);
    EXPECT_EQ(ax->Diameter(), 100);
    EXPECT_NEAR(ctrl->DepthBelowSurface(15), 5, 1e-4);
    EXPECT_NEAR(ctrl->SurfaceDistance(15), 0, 1e-6);
    ax->setProbeAngle(45);
    show(Trace().at(150, 160, 300));
    EXPECT_EQ(measure(3).flag, 0);
}

} // namespace
