#include "digitizer_memory.h"
#include "fixture.h"
#include "rounding.h"

#include <system/clock.h>

#include <QObject>
#include <cmath>
#include <set>
#include <vector>

using namespace pirel35;
using namespace pirel35::test;

namespace {

DACPoint point(float t, int16_t y, float gain = 0) { return DACPoint{t, y, 0, gain}; }

// 2000 m/s pulse echo: one µs of the display is one millimetre; 100 mm is
// 4000 samples, ten a display column.
class Dac : public AScanTest {
protected:
    Dac() : AScanTest(std::make_unique<MemoryDigitizer>()) {}

    void setUpRecording(int16_t mode = 0)
    {
        place();
        bus->stopMemoryLog();
        ax->setUSVelocity(2000);
        ax->setRange(100);
        ax->setDisplayMode(mode);
        ax->setGateAStart(10);
        ax->setGateAWidth(80);
        ax->setGateAVisible(vb::True);
        ax->setDACMode(3);
        ax->StartOperation();
        ASSERT_TRUE(ctrl->isRunning());
    }
    // The next traces show one echo: raw sample value at display column c.
    void echo(int column, uint16_t raw)
    {
        std::vector<uint16_t> s(ctrl->rangeSamples(), dig::kZeroLevel);
        for (int i = 0; i < 10; ++i)
            s[size_t(column * 10 + i)] = raw;
        bus.backend<MemoryDigitizer>().setRange(std::move(s), ctrl->rangeSamples());
        const int seen = ctrl->cycles();
        while (ctrl->cycles() < seen + 2)
            sys::Sleep(2);
    }
    // Full wave: a trace value v (even) comes from the raw sample 511 + v / 2.
    bool add(int column, int value, float gain = 0)
    {
        echo(column, uint16_t(511 + value / 2));
        return bool(ax->AddDACPoint(gain, buffer));
    }
    static float timeOf(int column) { return float(column) * 100.0f / 399; }

    std::array<DACPoint, kMaxDacPoints> buffer{};
};

} // namespace

TEST_F(Dac, FirstPointMustBeOnTheScreenAndAboveTheFloor)
{
    setUpRecording();
    EXPECT_FALSE(add(100, 562)); // 110 % of the screen
    EXPECT_FALSE(add(100, 24));
    EXPECT_EQ(ctrl->dacPointCount(), 0);
    EXPECT_TRUE(add(100, 484));
    ASSERT_EQ(ctrl->dacPointCount(), 1);
    EXPECT_EQ(buffer[0].Y, 484);
    EXPECT_FLOAT_EQ(buffer[0].DACTime, timeOf(100));
    EXPECT_TRUE(add(150, 26)); // above the floor; later points may exceed the screen
    EXPECT_TRUE(add(200, 700));
    EXPECT_EQ(ctrl->dacPointCount(), 3);
}

TEST_F(Dac, PointsKeepTheirSpacingAndTimeOrder)
{
    setUpRecording();
    ASSERT_TRUE(add(100, 400));
    EXPECT_FALSE(add(101, 300)); // one column later
    EXPECT_FALSE(add(90, 300));  // before the first point
    EXPECT_TRUE(add(102, 300));  // two columns later
    EXPECT_TRUE(add(200, 200));
    EXPECT_TRUE(add(150, 250)); // between the second and the third
    ASSERT_EQ(ctrl->dacPointCount(), 4);
    const int columns[] = {100, 102, 150, 200};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(buffer[size_t(i)].DACTime, timeOf(columns[i])) << i;
    EXPECT_EQ(buffer[2].Y, 250);
}

TEST_F(Dac, AmplitudesAreTakenAtTheFirstPointsGain)
{
    setUpRecording();
    ASSERT_TRUE(add(100, 400, 20));
    ASSERT_TRUE(add(200, 400, 26));
    EXPECT_EQ(buffer[1].Y, 200); // rnd(400 x 10^-0.3) = rnd(200.5)
    EXPECT_FLOAT_EQ(buffer[1].Gain, 26);
    EXPECT_FALSE(add(300, 1000, 14)); // 1000 at 6 dB less would be 1995: off the scale
    EXPECT_EQ(ctrl->dacPointCount(), 2);
}

TEST_F(Dac, RfEchoesCountTheirDistanceFromTheCentre)
{
    setUpRecording(3);
    ax->setGateAThreshold(30);
    echo(100, 700);
    ASSERT_TRUE(bool(ax->AddDACPoint(0, buffer)));
    EXPECT_EQ(buffer[0].Y, 378);
    echo(200, 1023); // saturated
    EXPECT_FALSE(bool(ax->AddDACPoint(0, buffer)));
}

TEST_F(Dac, RecordingNeedsTheModeTheGateRoomAndAcquisition)
{
    setUpRecording();
    echo(100, 711);
    EXPECT_FALSE(bool(ax->AddDACPoint(0, std::span<DACPoint>()))); // no room for the list
    ax->setDACMode(1);
    EXPECT_FALSE(bool(ax->AddDACPoint(0, buffer)));
    ax->setDACMode(3);
    ax->setGateAVisible(vb::False);
    EXPECT_FALSE(bool(ax->AddDACPoint(0, buffer)));
    ax->setGateAVisible(vb::True);
    ax->StopOperation();
    EXPECT_FALSE(bool(ax->AddDACPoint(0, buffer)));
    EXPECT_EQ(ctrl->dacPointCount(), 0);
    EXPECT_EQ(buffer[0].Y, 0); // the caller's memory untouched

    std::vector<DACPoint> full(kMaxDacPoints);
    for (int i = 0; i < kMaxDacPoints; ++i)
        full[size_t(i)] = point(float(i), 100);
    ax->SetCurveMileStones(0, kMaxDacPoints, full);
    ax->StartOperation();
    echo(380, 711);
    EXPECT_FALSE(bool(ax->AddDACPoint(0, buffer)));
    EXPECT_EQ(ctrl->dacPointCount(), kMaxDacPoints);
}

TEST_F(Dac, DeletingFromADbPerMmCurveAsksTheHostForTheGain)
{
    place();
    int cancelled = 0;
    QObject::connect(ctrl, &CPirel35Ctrl::DBMMCancelled, [&](float& gain) {
        ++cancelled;
        gain = 42;
    });
    ax->setDBMM(0.02f);
    ASSERT_EQ(ctrl->dacPointCount(), 40);
    ax->DelDACPoint();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ctrl->dacPointCount(), 39);
    EXPECT_EQ(ax->DBMM(), 0.0f);
    for (int i = 0; i < 39; ++i)
        EXPECT_FLOAT_EQ(ctrl->dacPoints()[size_t(i)].Gain, 42) << i;
    ax->DelDACPoint();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ctrl->dacPointCount(), 38);

    ax->ClearCurvePoints();
    ax->DelDACPoint(); // empty: nothing
    EXPECT_EQ(ctrl->dacPointCount(), 0);
}

// --- profiles --------------------------------------------------------------

class Curves : public AScanTest {
protected:
    void SetUp() override
    {
        place();
        ax->setUSVelocity(2000); // k = 1 mm/µs: col(t) = rnd((t - delay) x 3.99)
        ax->setRange(100);
    }
    void dac(std::vector<DACPoint> points)
    {
        ax->SetCurveMileStones(0, int16_t(points.size()), points);
    }
    std::vector<int16_t> profile()
    {
        std::vector<int16_t> v(kTracePoints);
        ax->GetDACArray(v);
        return v;
    }
};

TEST_F(Curves, BeforeAnyCurveTheProfileIsFullHeightWithoutGain)
{
    EXPECT_EQ(profile(), std::vector<int16_t>(kTracePoints, 511));
    EXPECT_EQ(ctrl->dacGain()[200], 1.0f);
    dac({point(10, 100)}); // one point builds nothing
    EXPECT_EQ(profile(), std::vector<int16_t>(kTracePoints, 511));
}

TEST_F(Curves, ProfileInterpolatesBetweenPointsAndHoldsTheEnds)
{
    dac({point(10, 100), point(20, 300), point(30, 0)});
    const auto p = profile();
    // Columns 40 (t = 10), 80 and 120: flat before the first point, lines between, the last value after.
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[40], 100);
    EXPECT_EQ(p[60], 200);
    EXPECT_EQ(p[80], 300);
    EXPECT_EQ(p[100], 150);
    EXPECT_EQ(p[120], 1); // a computed 0 is stored as 1
    EXPECT_EQ(p[399], 1);
    // Gain normalised to the largest point: 300 / profile.
    EXPECT_FLOAT_EQ(ctrl->dacGain()[0], 3.0f);
    EXPECT_FLOAT_EQ(ctrl->dacGain()[80], 1.0f);
    EXPECT_FLOAT_EQ(ctrl->dacGain()[60], 1.5f);
}

TEST_F(Curves, PointsOutsideTheRange)
{
    struct Case {
        std::vector<DACPoint> points;
        float delay;
        std::vector<std::pair<int, int16_t>> expected; // column, value
    };
    const Case cases[] = {
        // Both before the display: the last point's amplitude everywhere.
        {{point(1, 50), point(2, 80)}, 10, {{0, 80}, {399, 80}}},
        // Both after it: the first point's.
        {{point(200, 50), point(300, 80)}, 0, {{0, 50}, {399, 50}}},
        // The first before, the second inside: the line through both from column 0.
        {{point(0, 100), point(20, 300)}, 10, {{0, 200}, {40, 300}, {399, 300}}},
        // The first exactly at the delay.
        {{point(10, 120), point(20, 220)}, 10, {{0, 120}, {20, 170}}},
        // Times no column can hold (a damaged file): a line that is flat over the screen.
        {{point(10, 100), point(1e30f, 300)}, 0, {{40, 100}, {399, 100}}},
        {{point(-1e30f, 100), point(20, 300)}, 0, {{0, 300}, {80, 300}, {399, 300}}},
    };
    for (const Case& c : cases) {
        ax->setDisplayDelay(c.delay);
        dac(c.points);
        const auto p = profile();
        for (auto [col, v] : c.expected)
            EXPECT_EQ(p[size_t(col)], v) << "delay " << c.delay << " column " << col;
    }
}

TEST_F(Curves, ADbPerMmCurveFallsFromFullHeightAtTheProbe)
{
    ax->setProbeDelay(0);
    ax->setDBMM(0.1f);
    const auto& pts = ctrl->dacPoints();
    // Δt = 100 / 39 µs, Δs = 100 x 2/39 mm: 511 x 10^(-0.005 n Δs).
    EXPECT_EQ(pts[0].Y, 511);
    EXPECT_EQ(pts[39].Y, RoundHalfAway(511 * std::pow(10.0, -0.005 * 39 * 100 * 0.051282052)));
    EXPECT_FLOAT_EQ(pts[10].DACTime, 10 * 100 / 39.0f);
    EXPECT_FLOAT_EQ(pts[0].Gain, -0.1f);
    EXPECT_FLOAT_EQ(ctrl->dacGain()[0], 1.0f); // normalised to full height

    // A delayed display starts before the probe exit: full height up to it.
    ax->setDisplayDelay(-20);
    ax->setProbeDelay(0);
    EXPECT_EQ(pts[0].Y, 511);
    const int firstOnPath = 8; // 2 x (-20) + n x 5.128 >= 0 from n = 8
    EXPECT_FLOAT_EQ(pts[size_t(firstOnPath - 1)].DACTime, 0.0f);
    EXPECT_LT(pts[size_t(firstOnPath + 1)].Y, 511);

    // The host's 40 points with a negative first gain are a dB-per-mm curve.
    std::vector<DACPoint> host(pts.begin(), pts.end());
    host[0].Gain = -0.5f;
    dac(host);
    EXPECT_FLOAT_EQ(ax->DBMM(), 0.5f);
    host[0].Gain = -0.0005f;
    dac(host);
    EXPECT_EQ(ax->DBMM(), 0.0f);
    EXPECT_EQ(ctrl->dacPointCount(), 0);
}

TEST_F(Curves, ProfileSurvivesClearing)
{
    dac({point(10, 100), point(20, 300)});
    const auto before = profile();
    ax->ClearCurvePoints();
    EXPECT_EQ(profile(), before);
}

// --- overlays ----------------------------------------------------------------

namespace {

// Which palette entries the background holds in the trace area.
std::set<int> entriesIn(const CDibSurface& s, int rows)
{
    std::set<int> seen;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < s.width(); ++x)
            seen.insert(s.pixel(x, y));
    return seen;
}

} // namespace

TEST_F(Curves, OverlaysFollowTheModes)
{
    dac({point(10, 200), point(60, 300)});
    std::vector<DACPoint> dgs1 = {point(0, 100), point(90, 100)}, dgs2 = {point(0, 50), point(90, 50)};
    ax->SetCurveMileStones(1, 2, dgs1);
    ax->SetCurveMileStones(2, 2, dgs2);
    dac({point(10, 200), point(60, 300)});
    struct Case {
        int32_t dacMode;
        int16_t curveMode;
        int16_t displayMode;
        std::set<int> curves;
    };
    const Case cases[] = {
        {0, 3, 0, {}},           {2, 3, 0, {}},        {1, 0, 0, {5}},        {1, 3, 0, {5, 6, 7}},
        {1, 10, 0, {5, 6, 7}},   {3, 3, 0, {5}},       {4, 2, 0, {5, 6, 7}},  {1, 3, 3, {5, 6, 7}},
        {5, 3, 0, {5, 6, 7}},    {6, 3, 0, {6, 7}},    {9, 0, 0, {5}},
    };
    for (const Case& c : cases) {
        ax->setDACMode(c.dacMode);
        ax->setCurveMode(c.curveMode);
        ax->setDisplayMode(c.displayMode);
        std::set<int> seen = entriesIn(ctrl->background(), kRows);
        std::set<int> curves;
        for (int e : seen)
            if (e >= 5)
                curves.insert(e);
        EXPECT_EQ(curves, c.curves) << c.dacMode << " " << c.curveMode << " " << c.displayMode;
    }
    ax->setDisplayMode(0);
    ax->setDACMode(1);
    ax->setCurveMode(3);
    // Curve mode 3 is 4 dB either side: the upper curve at 300 x 10^0.2 on column 239.
    EXPECT_EQ(ctrl->background().pixel(239, 199 - RoundHalfAway(300 * std::pow(10.0, 0.2) * 399 / 1023)), 6);
    EXPECT_EQ(ctrl->background().pixel(239, 199 - RoundHalfAway(300 * 399 / 1023.0)), 5);

    // Once shifts are set they replace the curve-mode pair; small shifts are not drawn.
    ax->SetCurveShifts(0.05f, 3, -6);
    std::set<int> curves;
    for (int e : entriesIn(ctrl->background(), kRows))
        if (e >= 5)
            curves.insert(e);
    EXPECT_EQ(curves, (std::set<int>{5, 7, 8}));

    ax->setSmallScreen(vb::True);
    std::set<int> small;
    for (int e : entriesIn(ctrl->smallBackground(), kSmallRows))
        if (e >= 5)
            small.insert(e);
    EXPECT_EQ(small, (std::set<int>{5, 7, 8}));
    EXPECT_EQ(ctrl->smallBackground().pixel(239 / 2, 149 - RoundHalfAway(300 * 149 / 511.0)), 5);
}

TEST_F(Curves, CurveVisibleFlagsAreKeptForTheHost)
{
    ax->setCurveVisible(1, vb::True);
    EXPECT_TRUE(bool(ax->CurveVisible(1)));
    EXPECT_FALSE(bool(ax->CurveVisible(0)));
    ax->setCurveVisible(5, vb::True); // ignored
    EXPECT_FALSE(bool(ax->CurveVisible(5)));
    ctrl->setModifiedFlag(false);
    ax->setCurveVisible(1, vb::True); // unchanged: not modified
    EXPECT_FALSE(ctrl->isModified());
}
