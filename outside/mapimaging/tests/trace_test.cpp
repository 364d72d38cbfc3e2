// The gate of a trace: which points lie inside it at which sound path, and their levels, rectified and in RF.
#include <outside/mapimaging/trace.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace mapimaging;

namespace {

TEST(Trace, PointsInsideTheGateWithTheirPathFromTheProbesFaceAndLevel)
{
    std::vector<int16_t> trace(400);
    for (size_t i = 0; i < trace.size(); ++i)
        trace[i] = int16_t(i);
    struct Case {
        const char* what;
        TraceScreen screen;
        float start, width;
        size_t points;
        double firstPath, firstLevel;
    };
    // Steel at 5920 m/s: 2.96 mm of sound path a microsecond of delay.
    const Case cases[] = {
        {"400 points over 50", {0, 0, 50, 400}, 10, 5, 41, 10, 80},
        // The screen starts 10 µs after the pulse, the probe's face 1 µs
        // after it: 26.64 mm of steel before the screen's left edge.
        {"the display delay less the probe delay", {0, 10, 50, 400, 5920, 1}, 30, 5, 40, 30.015, 27},
        {"a display delay at the probe delay starts at its face", {0, 10, 50, 400, 5920, 10}, 10, 5, 41, 10, 80},
        // A screen that starts inside the delay line: the first points lie
        // before the probe's face.
        {"the probe delay alone", {0, 0, 50, 400, 5920, 1}, 0, 5, 40, 0.04, 24},
        // In inches the velocity is in in/ms: 233.07 in/ms is 5920 m/s.
        {"inches", {0, 10, 2, 400, 233.07f, 0}, 1.2f, 0.1f, 20, 1.2003, 7},
        {"200 points span the range", {0, 0, 50, 200}, 10, 5, 21, 10, 40},
        {"a count of 0 takes them all", {0, 0, 50, 0}, 0, 1, 9, 0, 0},
        {"a count past the trace takes them all", {0, 0, 50, 900}, 0, 1, 9, 0, 0},
        {"RF: twice the distance from 511", {1, 0, 50, 400}, 0, 0, 1, 0, 1022},
    };
    for (const Case& c : cases) {
        const auto points = gatePoints(trace, c.screen, c.start, c.width);
        ASSERT_EQ(points.size(), c.points) << c.what;
        EXPECT_NEAR(points[0].path, c.firstPath, 1e-3) << c.what;
        EXPECT_DOUBLE_EQ(points[0].level, c.firstLevel) << c.what;
    }
    EXPECT_TRUE(gatePoints(trace, {0, 0, 0, 400}, 0, 50).empty());
    EXPECT_TRUE(gatePoints({}, {0, 0, 50, 400}, 0, 50).empty());
    EXPECT_DOUBLE_EQ(thresholdLevel(20), 102.2);
}

// The echo a gate holds is taken at its peak, as the instrument times it on
// "Top": not where it first crosses the threshold, and none below it.
TEST(Trace, TheEchoAtItsPeak)
{
    std::vector<int16_t> trace(400, 0);
    // An echo rising over 8 points to its peak at point 200 (25 mm), falling after it.
    for (int i = 192; i <= 208; ++i)
        trace[size_t(i)] = int16_t(400 - 40 * std::abs(i - 200));
    const TraceScreen screen{0, 0, 50, 400};
    const auto peak = gatePeak(trace, screen, 10, 25, 100);
    ASSERT_TRUE(peak);
    EXPECT_DOUBLE_EQ(peak->path, 25);
    EXPECT_DOUBLE_EQ(peak->level, 400);
    EXPECT_FALSE(gatePeak(trace, screen, 10, 25, 400)) << "nothing above the threshold";
    EXPECT_FALSE(gatePeak(trace, screen, 10, 14, 100)) << "the echo past the gate";
}

} // namespace
