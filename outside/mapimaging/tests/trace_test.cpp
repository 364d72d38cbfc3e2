// The gate of a trace: which points lie inside it at which sound path, and their levels, rectified and in RF.
#include <outside/mapimaging/trace.h>

#include <gtest/gtest.h>

using namespace mapimaging;

namespace {

TEST(Trace, PointsInsideTheGateWithTheirPathAndLevel)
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
    const Case cases[] = {
        {"400 points over 50", {0, 0, 50, 400}, 10, 5, 41, 10, 80},
        {"a delay moves the screen", {0, 20, 50, 400}, 25, 5, 41, 25, 40},
        {"200 points span the range", {0, 0, 50, 200}, 10, 5, 21, 10, 40},
        {"a count of 0 takes them all", {0, 0, 50, 0}, 0, 1, 9, 0, 0},
        {"a count past the trace takes them all", {0, 0, 50, 900}, 0, 1, 9, 0, 0},
        {"RF: twice the distance from 511", {1, 0, 50, 400}, 0, 0, 1, 0, 1022},
    };
    for (const Case& c : cases) {
        const auto points = gatePoints(trace, c.screen, c.start, c.width);
        ASSERT_EQ(points.size(), c.points) << c.what;
        EXPECT_DOUBLE_EQ(points[0].path, c.firstPath) << c.what;
        EXPECT_DOUBLE_EQ(points[0].level, c.firstLevel) << c.what;
    }
    EXPECT_TRUE(gatePoints(trace, {0, 0, 0, 400}, 0, 50).empty());
    EXPECT_TRUE(gatePoints({}, {0, 0, 50, 400}, 0, 50).empty());
    EXPECT_DOUBLE_EQ(thresholdLevel(20), 102.2);
}

} // namespace
