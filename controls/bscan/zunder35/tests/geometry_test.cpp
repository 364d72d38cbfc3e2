// The image layout of a scan geometry: widths, columns, height, sound path
// and sample map, and the palettes and colour index of the echo values.
#include "columns.h"
#include "geometry.h"
#include "palette.h"

#include <gtest/gtest.h>
#include <numeric>

namespace zunder35 {
namespace {

TEST(Layout, KnownGeometry)
{
    // L is the scan length plus the beam's reach, 100 + 20 * tan 45 = 120. At 600 / 120 = 5
    // columns per unit this gives 500 scan columns, 100 columns of reach and 100 rows.
    auto l = makeLayout({0, 100, 20, 45, 0}, 400, 259);
    ASSERT_TRUE(l);
    EXPECT_FLOAT_EQ(l->L, 120);
    EXPECT_EQ(l->W, 600);
    EXPECT_EQ(l->span, 120);
    EXPECT_EQ(l->tick, 50);
    EXPECT_EQ(l->G, 500);
    EXPECT_EQ(l->H, 100);
    EXPECT_EQ(l->R, 600);
    EXPECT_EQ(l->D, 100);
    EXPECT_EQ(l->N, 100);
    ASSERT_EQ(l->C(), 101);
    EXPECT_EQ(l->path.front().dx, 0);
    EXPECT_EQ(l->path.front().dy, 0);
    EXPECT_EQ(l->path.back().dx, -100);
    EXPECT_EQ(l->path.back().dy, 99);
    ASSERT_TRUE(l->runsPerNode);
    // 400 samples on 101 nodes are about 3.96 each, so runs of 3 and 4 mix.
    EXPECT_EQ(l->runs[0].count, 3);
    EXPECT_EQ(l->runs[1].count, 4);
    EXPECT_EQ(l->runs[2].count, 4);
    int total = 0;
    // The runs must join without gap or overlap and use up all the samples.
    for (size_t i = 0; i < l->runs.size(); ++i) {
        EXPECT_EQ(l->runs[i].first, total);
        total += l->runs[i].count;
    }
    EXPECT_EQ(total, 400);
}

TEST(Layout, FullSkipMirrorsTheFirstLeg)
{
    auto l = makeLayout({0, 100, 20, 45, 1}, 400, 259);
    ASSERT_TRUE(l);
    // The skip doubles the reach: 100 + 2 * 20 = 140. At 600 / 140 columns per unit, 100 becomes
    // 428.6, rounded to 429, and 20 becomes 85.7, rounded to 86.
    EXPECT_FLOAT_EQ(l->L, 140);
    EXPECT_EQ(l->G, 429);
    EXPECT_EQ(l->H, 86);
    EXPECT_EQ(l->N, 86);
    ASSERT_EQ(l->C(), 173);
    // The second leg walks back up, further from the probe.
    EXPECT_EQ(l->path[86].dx, -86);
    EXPECT_EQ(l->path[86].dy, 85);
    // The row is mirrored but dx keeps falling: node 87 has -87 and shares the row of node 85.
    EXPECT_EQ(l->path[87].dx, -2 * 86 + 85);
    EXPECT_EQ(l->path[87].dy, l->path[85].dy);
    EXPECT_EQ(l->path.back().dx, -172);
    EXPECT_EQ(l->path.back().dy, 0);
}

TEST(Layout, WidthTable)
{
    struct Row {
        int32_t unit;
        float L;
        int W, span, tick;
    };
    // Short scans get 600 columns. Longer ones get their length in millimetres, unit 1 counting
    // 25.4 each, divided by 1, 2, 4 or 8: 9000 / 4 = 2250, and 500 * 25.4 / 8 = 1587.5 rounds to
    // 1588.
    const Row rows[] = {
        {0, 250, 600, 250, 50},     {0, 600, 600, 600, 100},  {0, 1500, 1500, 600, 100},
        {0, 3000, 1500, 1200, 200}, {0, 9000, 2250, 2400, 400}, {0, 12000, 1500, 4800, 800},
        {1, 10, 600, 10, 2},        {1, 20, 600, 20, 4},      {1, 50, 1270, 24, 4},
        {1, 100, 1270, 48, 8},      {1, 300, 1905, 96, 16},   {1, 500, 1588, 192, 32},
    };
    for (const Row& r : rows) {
        const WidthRow w = widthFor(r.unit, r.L);
        EXPECT_EQ(w.W, r.W) << r.unit << " " << r.L;
        EXPECT_EQ(w.span, r.span) << r.unit << " " << r.L;
        EXPECT_EQ(w.tick, r.tick) << r.unit << " " << r.L;
    }
}

TEST(Layout, HeightLimitsAndStraightBeam)
{
    // A thin weld on a long scan still gets 50 rows; a thick one at most client - 60.
    EXPECT_EQ(makeLayout({0, 1400, 1, 0, 0}, 400, 259)->H, 50);
    // Unlimited, this weld would need about 466 rows: 90 * 600 / 115.9.
    EXPECT_EQ(makeLayout({0, 100, 90, 10, 0}, 400, 259)->H, 199);

    // A skip needs an angled beam, so k = 1 at angle 0 is invalid.
    EXPECT_FALSE((ScanGeometry{0, 100, 20, 0, 1}.valid()));
    const ScanGeometry straight{0, 100, 20, 0, 0};
    ASSERT_TRUE(straight.valid());
    auto l = makeLayout(straight, 400, 259);
    EXPECT_FLOAT_EQ(l->L, 100);
    EXPECT_EQ(l->D, 0);
    for (const PathNode& n : l->path)
        EXPECT_EQ(n.dx, 0);
}

// The reach here is 2 * 100 * tan 80, about 1134, against a scan of 0.1.
TEST(Layout, NoScanColumnIsRefused)
{
    // A very short scan under a thick, steep weld rounds to no column.
    EXPECT_FALSE(makeLayout({0, 0.1f, 100, 80, 1}, 400, 259).has_value());
}

TEST(Layout, FewerSamplesThanNodes)
{
    // With 11 samples for 101 nodes, neighbouring nodes share a sample: node i takes about i / 10,
    // so node 50 reads sample 5.
    auto l = makeLayout({0, 100, 20, 45, 0}, 11, 259);
    ASSERT_FALSE(l->runsPerNode);
    EXPECT_EQ(l->runs[0].first, 0);
    EXPECT_EQ(l->runs[50].first, 5);
    EXPECT_EQ(l->runs[100].first, 10);
}

TEST(ColourIndex, Values)
{
    // The index falls evenly from 252 at no echo to 0 at 512, and larger values stay at 0. On the
    // longer scale 600 * 252 / 1022 is 147.9, hence the 148 below.
    EXPECT_EQ(colorIndex(0), 252);
    EXPECT_EQ(colorIndex(256), 126);
    EXPECT_EQ(colorIndex(512), 0);
    EXPECT_EQ(colorIndex(600), 0);
    // The snapshot picture grades up to 1022.
    EXPECT_EQ(colorIndex(600, true), 252 - 148);
    EXPECT_EQ(colorIndex(1022, true), 0);
}

TEST(Sampling, RectifiedRfAndNormalised)
{
    auto l = *makeLayout({0, 100, 20, 45, 0}, 400, 259);
    std::vector<int16_t> s(400, 0);
    s[5] = 300;  // node 1 (samples 3..6)
    s[399] = 9;  // the last node
    std::vector<int> v;
    // A node shows the largest sample of its run, so a single echo among zeros keeps its full
    // value.
    sampleAScan(l, s, {}, v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 300);
    EXPECT_EQ(v[100], 9);

    // An RF trace rests at 511, which has to come out as 0; the distance from it counts double.
    std::vector<int16_t> rf(400, 511);
    rf[5] = 100; // (511 - 100) * 2
    sampleAScan(l, rf, {true, false, {}}, v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 822);

    std::vector<int16_t> curve(400, 100);
    s.assign(400, 0);
    s[5] = 100; // 0 dB against the curve: the middle of the scale
    sampleAScan(l, s, {false, true, curve}, v);
    EXPECT_EQ(v[1], 256);
    EXPECT_EQ(v[0], 0); // no echo: -14 dB
}

TEST(Palette, Entries)
{
    const Palette pseudo = Palette::forMode(0);
    EXPECT_EQ(pseudo.entries[42], (Rgb{0, 0, 249}));
    for (int i = 245; i <= 252; ++i)
        EXPECT_EQ(pseudo.entries[size_t(i)], (Rgb{224, 224, 224}));
    const Palette pseudo2 = Palette::forMode(1);
    EXPECT_EQ(pseudo2.entries[42], (Rgb{249, 0, 0}));
    for (int i = 245; i <= 248; ++i)
        EXPECT_NE(pseudo2.entries[size_t(i)], (Rgb{224, 224, 224})) << i;
    EXPECT_EQ(pseudo2.entries[249], (Rgb{224, 224, 224}));
    const Palette gray = Palette::forMode(2);
    EXPECT_EQ(gray.entries[100], (Rgb{100, 100, 100}));
    EXPECT_EQ(gray.entries[250], (Rgb{255, 224, 224}));
    EXPECT_EQ(gray.filtered, (Rgb{255, 224, 224}));
    const Palette thermal = Palette::forMode(3);
    EXPECT_EQ(thermal.entries[100], (Rgb{255, 100, 0}));
    EXPECT_EQ(thermal.filtered, (Rgb{255, 255, 0}));
    // The top three entries are the same in all four palettes.
    for (const Palette& p : {pseudo, pseudo2, gray, thermal}) {
        EXPECT_EQ(p.entries[253], (Rgb{255, 0, 255}));
        EXPECT_EQ(p.entries[254], (Rgb{255, 255, 255}));
        EXPECT_EQ(p.entries[255], (Rgb{0, 0, 255}));
    }
    // The filter shows the levels from its own up to 244 in the filtered colour.
    const auto t = thermal.table(100);
    // Each entry has four bytes, and byte 1 is green. In the thermal palette green equals the
    // index here, while the filtered colour has 255, so this byte shows which entries were
    // replaced.
    EXPECT_EQ(t[99 * 4 + 1], 99);
    EXPECT_EQ(t[100 * 4 + 1], 255);
    EXPECT_EQ(t[244 * 4 + 1], 255);
    EXPECT_EQ(t[245 * 4 + 1], 245);
}

} // namespace
} // namespace zunder35
