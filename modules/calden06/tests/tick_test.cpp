// The expert on-line window's gate arithmetic: the gate table and narrowest
// gate from the weld, the gate covering the weld at each probe position,
// where an echo lies (odd legs mirrored), the arrow keys' steps and stops and
// the raw B-scan's range.
#include "calden_tick.h"

#include <gtest/gtest.h>

namespace calden06 {
namespace {

// T 20, W 20, two legs, 45 degrees, probe front 13 mm, 5920 m/s.
TickGeometry Weld(bool aboveWeld = false, bool root = false)
{
    return MakeTickGeometry(20, 20, 2, 45, 13, 1, 5920, aboveWeld, root);
}

TEST(ExpertTick, TheGateTableAndNarrowestGateComeFromTheWeld)
{
    const TickGeometry g = Weld(false, true);
    EXPECT_NEAR(g.gateTable[0], 28.284f, 1e-3);
    EXPECT_NEAR(g.gateTable[1], 18.385f, 1e-3);
    EXPECT_NEAR(g.gateTable[2], 28.284f, 1e-3);
    EXPECT_NEAR(g.gateTable[3], 56.569f, 1e-3);
    EXPECT_EQ(g.gateTable[4], 0);
    EXPECT_EQ(g.gateTable[10], 3);
    EXPECT_NEAR(g.last(), 56.569f, 1e-3);
    EXPECT_NEAR(g.minWidth, 0.2072f, 1e-5);
    EXPECT_NEAR(g.rootStart, 18.385f, 1e-3);
    EXPECT_NEAR(g.rootWidth, 56.569f - 18.385f, 1e-3);
    EXPECT_EQ(Weld().rootWidth, 0) << "no root gate without Root";

    // A flat probe or a zero unit factor gives no infinities.
    const TickGeometry flat = MakeTickGeometry(20, 20, 2, 0, 13, 0, 5920, false, false);
    EXPECT_EQ(flat.gateTable[0], 0);
    EXPECT_EQ(flat.xValueDisp, 0);
    EXPECT_EQ(flat.legLength(), 0);
    EXPECT_EQ(GateWindow(flat, 30, 30).start, 40) << "no leg length: every position is past the legs";
}

TEST(ExpertTick, TheGateCoversTheWeldWhereTheProbeStands)
{
    struct Case {
        bool above;
        float x, d, start, end;
    };
    const Case cases[] = {
        {false, 30, 30, 42.426f, 56.569f}, // second leg
        {false, 5, 5, 7.071f, 28.284f},    // first leg, up to its end
        {false, 45, 45, 56.569f, 56.569f}, // beyond both legs: zero width at the end
        {true, 5, 5, 7.071f, 28.284f},     // above the weld, probe front over it
        {true, -5, 5, 0, 21.213f},         // clipped by the weld's far side
        {true, 10, 30, 14.142f, 28.284f},  // past the front: the legs again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " x " << c.x << " d " << c.d);
        const GateSpan s = GateWindow(Weld(c.above), c.x, c.d);
        EXPECT_NEAR(s.start, c.start, 1e-3);
        EXPECT_NEAR(s.end, c.end, 1e-3);
    }
}

TEST(ExpertTick, EchoesLieInTheWeldWithOddLegsMirrored)
{
    const TickGeometry g = Weld();
    // 14.14 mm of path: depth 10 in the first leg; 42.43: 30 mm down, 10 above the wall's bottom.
    const PeakPlace first = PlacePeak(g, 14.1421f, 100, 30, 1, 0);
    EXPECT_NEAR(first.depth, 10, 1e-3);
    EXPECT_NEAR(first.cross, 20 - (10 - 30), 1e-3);
    EXPECT_NEAR(first.along, 100, 1e-3);
    const PeakPlace second = PlacePeak(g, 42.4264f, 100, 30, 1, 0);
    EXPECT_NEAR(second.depth, 10, 1e-3);
    const PeakPlace third = PlacePeak(g, 21.2132f, 100, 30, 1, 0);
    EXPECT_NEAR(third.depth, 15, 1e-3);
    // A swivel of 90 degrees puts the whole path along the scan.
    const PeakPlace turned = PlacePeak(g, 14.1421f, 100, 30, 0, 1);
    EXPECT_NEAR(turned.along, 110, 1e-3);
    EXPECT_NEAR(turned.cross, 50, 1e-3);
}

TEST(ExpertTick, TheArrowKeysStepTheThresholdAroundTheGapAndStopAtTheEnds)
{
    Calden06Context c;
    c.ThresholdPercent = 12;
    std::vector<int16_t> down;
    for (int i = 0; i < 8; ++i) {
        StepArrowKey(c, 1);
        down.push_back(c.ThresholdPercent);
    }
    EXPECT_EQ(down, (std::vector<int16_t>{11, 10, 9, 8, 7, 6, 5, -5}));
    StepArrowKey(c, 0);
    EXPECT_EQ(c.ThresholdPercent, 5);

    struct Stop {
        int16_t code, from, to;
    };
    for (const Stop& s : {Stop{0, 95, 95}, Stop{1, -95, -95}, Stop{1, -94, -95}, Stop{0, 94, 95}}) {
        c.ThresholdPercent = s.from;
        StepArrowKey(c, s.code);
        EXPECT_EQ(c.ThresholdPercent, s.to) << s.code << " from " << s.from;
    }

    c.ArrowStep = 62.23f;
    c.MaxGateStart = 0.5f;
    c.MinGateStart = 0.1f;
    StepArrowKey(c, 3);
    EXPECT_NEAR(c.MinGateStart, 0.1f + 0.31115f, 1e-5);
    StepArrowKey(c, 3);
    EXPECT_EQ(c.MinGateStart, 0.5f);
    for (int i = 0; i < 3; ++i)
        StepArrowKey(c, 2);
    EXPECT_EQ(c.MinGateStart, 0.0f);
}

TEST(ExpertTick, TheRawBScanRangeCoversTheLegsAndTheRootOfTheirParity)
{
    const float leg = 20 / std::cos(45 * 3.14159 / 180);
    const float root = 2 / std::cos(45 * 3.14159 / 180);
    struct Case {
        float skips;
        bool above;
        float top, bottom, range;
    };
    for (const Case& c : {Case{1, false, 0, 2, leg + root}, Case{2, false, 0, 2, 2 * leg},
                          Case{2, false, 2, 0, 2 * leg + root}, Case{2, true, 2, 0, 2 * leg},
                          Case{3, false, 2, 2, 3 * leg + root}}) {
        SCOPED_TRACE(testing::Message() << c.skips << " above " << c.above);
        EXPECT_NEAR(RawScanRange(20, c.skips, 45, c.above, c.top, c.bottom), c.range, 1e-3);
    }
}

} // namespace
} // namespace calden06
