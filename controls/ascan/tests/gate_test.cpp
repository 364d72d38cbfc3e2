/*
 * Checks the gate's arithmetic between user values and screen columns, rows and sample levels,
 * with no control or form involved. Tests build fresh CGate objects, change settings and read the
 * derived geometry back. Drags are checked the other way round, from pixel offsets to columns and
 * rows and from there to values.
 */
#include "gate.h"

#include <gtest/gtest.h>

using namespace pirel35;

TEST(Gate, InitialGeometry)
{
    // A new gate has start 30, width 40 and threshold 30 on a range of 100: 30 x 399 / 100 = 119.7
    // gives column 120, 70 x 399 / 100 = 279.3 gives 279, and 30 x 511 / 100 = 153.3 gives level
    // 153.
    CGate g;
    EXPECT_EQ(g.StartColumn(), 120);
    EXPECT_EQ(g.EndColumn(), 279);
    EXPECT_EQ(g.ThresholdRow(), 139);
    EXPECT_EQ(g.level, 153);
    EXPECT_EQ(g.barRect, (Rect{122, 137, 278, 142}));
    EXPECT_EQ(g.startHandleRect, (Rect{116, 137, 122, 142}));
    EXPECT_EQ(g.endHandleRect, (Rect{278, 137, 284, 142}));
}

TEST(Gate, SettingsMoveTheColumnsAndRow)
{
    CGate tt;
    tt.SetThroughTransmission(true);
    EXPECT_EQ(tt.StartColumn(), 120);
    EXPECT_EQ(tt.EndColumn(), 279);

    CGate delayed;
    delayed.SetProbeDelay(2); // p = 33.255
    EXPECT_EQ(delayed.StartColumn(), 133);

    CGate rf;
    rf.SetRfMode(true);
    EXPECT_EQ(rf.ThresholdRow(), 70);
    EXPECT_EQ(rf.level, 588);
    rf.SetThreshold(-30);
    EXPECT_EQ(rf.ThresholdRow(), 129);
    EXPECT_EQ(rf.level, 434);
}

TEST(Gate, OnlyChangedValuesRecalculateAndSuspendedOnesWait)
{
    CGate g;
    // The emptied rectangle is a probe: it stays empty unless the gate works out its coordinates
    // again.
    g.barRect = {};
    g.SetStart(30); // same value: nothing
    EXPECT_EQ(g.barRect, Rect{});
    g.SetThreshold(31);
    EXPECT_EQ(g.level, 158);

    CGate s;
    s.SuspendUpdates(true);
    s.SetStart(60);
    EXPECT_EQ(s.StartColumn(), 120);
    s.SuspendUpdates(false);
    EXPECT_EQ(s.StartColumn(), 239);

    CGate same;
    same.barRect = {};
    same.SetThreshold(30);
    same.SetGate(30, 40, 30); // unconditional, but the coordinates are the same
    EXPECT_EQ(same.barRect, Rect{});
    same.SetWidth(40.01f); // end column stays 279: only level is refreshed
    EXPECT_EQ(same.barRect, Rect{});
}

TEST(Gate, HitTestOrderAndInvisibleGates)
{
    CGate g;
    EXPECT_EQ(g.HitTest(200, 139), 0); // not visible
    g.SetVisible(true);
    EXPECT_EQ(g.HitTest(200, 139), 1);
    EXPECT_EQ(g.HitTest(118, 139), 2);
    EXPECT_EQ(g.HitTest(280, 139), 3);
    EXPECT_EQ(g.HitTest(200, 150), 0);
}

TEST(Gate, DragsInPixelsAndBackToValues)
{
    CGate g;
    auto px = g.DragPixels(2, 200, 0); // start past the far end: the ends swap
    EXPECT_EQ(px.startColumn, 279);
    EXPECT_EQ(px.endColumn, 320);
    px = g.DragPixels(3, -200, 0);
    EXPECT_EQ(px.startColumn, 79);
    EXPECT_EQ(px.endColumn, 120);
    // 139 - 200 would be above the screen, so the row is held at 10. The start is 120 + 10, which
    // shows that the earlier drags left the gate itself unchanged.
    px = g.DragPixels(1, 10, -200);
    EXPECT_EQ(px.startColumn, 130);
    EXPECT_EQ(px.thresholdRow, 10);

    const auto still = g.DragToValues(1, 0, 0);
    EXPECT_FLOAT_EQ(still.start, 30.075188f);
    EXPECT_FLOAT_EQ(still.width, 40.0f);
    EXPECT_EQ(still.threshold, 30);
    EXPECT_EQ(g.DragToValues(1, 0, 200).threshold, 5); // row 190

    // Moving the whole gate reports the width its columns span at 400 a
    // range: a 12 mm gate at 50 mm spans columns 239..335, reported as
    // 12.125 mm, which the host's one decimal shows as 12.1.
    CGate moved;
    moved.SetRange(50);
    moved.SetGate(30, 12, 30);
    const auto bar = moved.DragToValues(1, 10, 0);
    EXPECT_FLOAT_EQ(bar.width, 97 * 50 * 0.0025f);
    EXPECT_FLOAT_EQ(bar.start, 249 * 50 * 0.0025062656f);

    CGate rf;
    rf.SetRfMode(true); // row 70
    // Rows near the centre line are not allowed: 70 + 27 = 97 is pushed up to 94, and 70 + 31 =
    // 101 down to 104.
    EXPECT_EQ(rf.DragPixels(1, 0, 27).thresholdRow, 94);  // 97
    EXPECT_EQ(rf.DragPixels(1, 0, 31).thresholdRow, 104); // 101
    EXPECT_EQ(rf.DragPixels(1, 0, -100).thresholdRow, 5);
    for (int dy = -70; dy <= 130; ++dy) {
        const int t = rf.DragToValues(1, 0, dy).threshold;
        EXPECT_TRUE(t <= -5 || t >= 5) << dy;
        EXPECT_TRUE(t >= -95 && t <= 95) << dy;
    }
}
