// The tools' windows on their own: the A-scan window's grid, trace, gate and
// clipping, the readout texts and the region dialog's button rules.
#include "ascanwnd.h"
#include "readout.h"
#include "roidlg.h"

#include <gtest/gtest.h>
#include <vector>

namespace zunder35 {
namespace {

TEST(AScanWindow, Grid)
{
    CAScanWnd w(nullptr, 0, 0, false);
    const AScanBuffer& g = w.grid();
    for (auto [x, y] : {std::pair{0, 0}, {199, 70}, {102, 149}, {0, 100}})
        EXPECT_EQ(g.at(x, y), 1) << x << "," << y; // the frame
    // Crosses at round(i * 19.9), round(j * 14.9); ticks on the edges and the bottom scale.
    for (auto [x, y] : {std::pair{20, 15}, {18, 15}, {22, 15}, {20, 13}, {20, 17}, {179, 134}, {20, 3}, {3, 15},
                        {196, 15}, {40, 154}, {40, 147}, {20, 152}, {4, 151}})
        EXPECT_EQ(g.at(x, y), 3) << x << "," << y;
    for (auto [x, y] : {std::pair{23, 15}, {20, 4}, {4, 15}, {20, 153}, {4, 152}, {10, 100}})
        EXPECT_EQ(g.at(x, y), 0) << x << "," << y;
    EXPECT_EQ(w.color(1), qRgb(0, 255, 0));
    EXPECT_EQ(w.color(7), qRgb(255, 0, 255));
}

TEST(AScanWindow, TraceIsClippedAndTheGateDrawn)
{
    CAScanWnd w(nullptr, 0, 0, false);
    const std::vector<int16_t> s{0, 700, 0};
    w.ShowAScan(s);
    bool top = false;
    for (int x = 0; x < 200; ++x)
        top |= w.work().at(x, 0) == 1 && x > 0 && x < 199;
    EXPECT_TRUE(top); // it reaches row 0 ...
    for (int y = 150; y < 160; ++y)
        for (int x = 5; x < 195; ++x)
            EXPECT_NE(w.work().at(x, y), 1) << x << "," << y; // ... and does not wrap below the graph
    EXPECT_EQ(w.work().at(0, 149), 1);

    w.SetGate(50, 100, 10, false);
    EXPECT_EQ(w.thresholdRow(), 134);
    const AScanBuffer& d = w.display();
    for (auto [x, y] : {std::pair{100, 134}, {100, 133}, {50, 131}, {51, 136}, {148, 131}, {149, 136}})
        EXPECT_EQ(d.at(x, y), 4) << x << "," << y;
    EXPECT_NE(d.at(100, 135), 4);
    EXPECT_NE(d.at(150, 134), 4);
    w.SetGate(0, 200, -50, true); // RF: round(149 - 50 * 0.745)
    EXPECT_EQ(w.thresholdRow(), 112);
}

TEST(Readouts, KnownAScan)
{
    std::vector<int16_t> s(400, 0);
    s[100] = 511;
    std::vector<int16_t> curve(400, 511);
    ReadoutInput in;
    in.samples = s;
    in.threshold = 102;
    in.geometry = {0, 100, 20, 45, 0};
    Readouts r = computeReadouts(in);
    EXPECT_EQ(r.depth, " = 5.0mm");
    EXPECT_EQ(r.distance, " = 5.0mm");
    EXPECT_EQ(r.amplitude, " = 100%");
    EXPECT_EQ(r.dac, ": N/A");
    in.curveMode = 1;
    in.curve = curve;
    EXPECT_EQ(computeReadouts(in).dac, " = 0.0 dB");
    // Straight probe, inches, a thin plate.
    in.geometry = {1, 10, 0.4f, 0, 0};
    r = computeReadouts(in);
    EXPECT_EQ(r.depth, " = 0.100in");
    s[100] = 1022;
    EXPECT_EQ(computeReadouts(in).amplitude, " > 200%");
    // Below the threshold everywhere.
    s.assign(400, 50);
    r = computeReadouts(in);
    EXPECT_EQ(r.depth, " < Thr");
    EXPECT_EQ(r.amplitude, " = 10%");
    // No data.
    in.samples = {};
    r = computeReadouts(in);
    for (const QString& t : {r.depth, r.distance, r.amplitude, r.dac})
        EXPECT_EQ(t, ": N/A");
    // A zero curve point gives no DAC difference.
    s.assign(400, 300);
    in.samples = s;
    curve.assign(400, 0);
    EXPECT_EQ(computeReadouts(in).dac, ": N/A");
}

TEST(Readouts, LabelLayouts)
{
    const QSize size(200, 40);
    EXPECT_EQ(labelLayout(size, false, false).size(), 3u);
    auto withDac = labelLayout(size, false, true);
    ASSERT_EQ(withDac.size(), 4u);
    EXPECT_TRUE(withDac[3].delta);
    EXPECT_EQ(withDac[3].cell, QRect(100, 20, 100, 20));
    auto straight = labelLayout(size, true, false);
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_EQ(straight[1].caption, "H");
    EXPECT_EQ(straight[1].cell.height(), 40);
}

TEST(RegionDialog, ButtonRules)
{
    struct Case {
        RoiValues from;
        int command;
        bool rf;
        RoiValues to;
    };
    const Case cases[] = {
        {{195, 10, 10}, CmdWider, false, {180, 20, 10}},
        {{0, 200, 10}, CmdWider, false, {0, 200, 10}},
        {{0, 10, 10}, CmdNarrower, false, {0, 10, 10}},
        {{20, 50, 10}, CmdNarrower, false, {25, 40, 10}},
        {{0, 50, 10}, CmdStartLeft, false, {0, 50, 10}},
        {{150, 50, 10}, CmdStartRight, false, {150, 50, 10}},
        {{145, 50, 10}, CmdStartRight, false, {150, 50, 10}},
        {{0, 200, 95}, CmdThresholdUp, false, {0, 200, 95}},
        {{0, 200, 5}, CmdThresholdDown, false, {0, 200, 5}},
        {{0, 200, -5}, CmdThresholdUp, true, {0, 200, 5}},
        {{0, 200, 5}, CmdThresholdDown, true, {0, 200, -5}},
        {{0, 200, -95}, CmdThresholdDown, true, {0, 200, -95}},
    };
    for (const Case& c : cases) {
        const RoiValues r = applyRoiCommand(c.from, c.command, c.rf);
        EXPECT_EQ(r.start, c.to.start) << c.command;
        EXPECT_EQ(r.width, c.to.width) << c.command;
        EXPECT_EQ(r.threshold, c.to.threshold) << c.command;
    }
}

} // namespace
} // namespace zunder35
