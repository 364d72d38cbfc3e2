/*
 * Checks the 256-entry colour tables that BuildPalette fills from a mode, a colour count, an
 * origin length and an interval. The tables under test come from build, which first paints the
 * entries with a marker colour, so that an entry left unwritten cannot pass for a real one.
 * expectRun compares whole stretches. The tests go from short scales to full ones, scales too long
 * for the table, mirrored modes and settings out of range.
 */
#include "palette.h"

#include "interface/lornet.h"

#include <gdi/color.h>

#include <gtest/gtest.h>

using namespace lornet;
using gdi::RGB;

namespace {

constexpr uint32_t black = RGB(0, 0, 0), white = RGB(255, 255, 255), blue = RGB(0, 0, 255),
                   cyan = RGB(0, 255, 255), green = RGB(0, 255, 0), yellow = RGB(255, 255, 0),
                   red = RGB(255, 0, 0), silver = RGB(192, 192, 192);

ColorTable build(int32_t mode, int n, int o, int i)
{
    ColorTable t;
    t.fill(0x123456);
    BuildPalette(t, mode, n, o, i);
    return t;
}

// Entries from..to all hold c.
void expectRun(const ColorTable& t, int from, int to, uint32_t c)
{
    for (int k = from; k <= to; ++k)
        EXPECT_EQ(t[size_t(k)], c) << "entry " << k;
}

} // namespace

// In the rainbow modes n counts the black origin and the closing white, so n - 2 colours stand
// between them, each i entries wide. With n 5, o 2 and i 3 that gives 2 black entries, 3 x 3
// coloured ones and white from entry 11 on.
TEST(Palette, ShortScalesOfEveryPalette)
{
    struct Case {
        int32_t mode;
        int n, o, i;
        std::vector<uint32_t> head; // entries from 0
        uint32_t tail;              // every later entry up to 254
        // Kept apart from the tail because the thermal scale runs out in yellow while entry 255 is
        // still white.
        uint32_t last;              // entry 255
    };
    // Gray levels are cut to whole numbers: n 5 gives 255 x 1/4, 2/4 and 3/4, which become 63, 127
    // and 191. With n 2 no colour is left between the origin and white.
    const Case cases[] = {
        {LornetPseudo, 8, 1, 1, {black, RGB(0, 0, 127), blue, cyan, green, yellow, red}, white, white},
        {LornetPseudo2, 8, 1, 1, {black, RGB(127, 0, 0), red, yellow, green, cyan, blue}, white, white},
        {LornetPseudo, 5, 2, 3, {black, black, blue, blue, blue, green, green, green, red, red, red}, white, white},
        {LornetPseudo2, 7, 1, 1, {black, red, yellow, green, cyan, blue}, white, white},
        {LornetPseudo, 2, 3, 1, {black, black, black}, white, white},
        {LornetGray, 3, 1, 1, {black, RGB(127, 127, 127)}, white, white},
        {LornetThermal, 3, 1, 1, {red, RGB(255, 127, 0)}, yellow, white},
        {LornetGray, 5, 2, 2, {black, black, RGB(63, 63, 63), RGB(63, 63, 63), RGB(127, 127, 127),
                               RGB(127, 127, 127), RGB(191, 191, 191), RGB(191, 191, 191)}, white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " N " << c.n << " O " << c.o << " I " << c.i);
        const ColorTable t = build(c.mode, c.n, c.o, c.i);
        for (size_t k = 0; k < c.head.size(); ++k)
            EXPECT_EQ(t[k], c.head[k]) << "entry " << k;
        expectRun(t, int(c.head.size()), 254, c.tail);
        EXPECT_EQ(t[255], c.last);
    }
}

TEST(Palette, FullRainbowSpreadsItsStepsOverTheRamps)
{
    // The 7 pure colours leave 248 of the 255 for 6 ramps, which is 6 x 41 and 2 over; the first
    // two ramps take one more each. A ramp of 42 steps divides by 43, so blue falls on entry 1 +
    // 42 = 43.
    const ColorTable t = build(LornetPseudo, 255, 1, 1);
    // q = 41, c = 2: ramps of 42, 42, 41, 41, 41, 41 steps between the pure colours.
    EXPECT_EQ(t[0], black);
    EXPECT_EQ(t[1], RGB(0, 0, 255 * 1 / 43));
    EXPECT_EQ(t[42], RGB(0, 0, 255 * 42 / 43));
    EXPECT_EQ(t[43], blue);
    EXPECT_EQ(t[44], RGB(0, 255 / 43, 255));
    EXPECT_EQ(t[86], cyan);
    EXPECT_EQ(t[87], RGB(0, 255, 255 - 255 / 42));
    EXPECT_EQ(t[128], green);
    EXPECT_EQ(t[170], yellow);
    EXPECT_EQ(t[212], red);
    EXPECT_EQ(t[213], RGB(255, 255 / 42, 255 / 42));
    EXPECT_EQ(t[253], RGB(255, 255 * 41 / 42, 255 * 41 / 42));
    EXPECT_EQ(t[254], white);
    EXPECT_EQ(t[255], white);
}

TEST(Palette, ScaleLongerThanTheTableDropsTheColoursThatDoNotFit)
{
    const ColorTable t = build(LornetPseudo, 255, 1, 2);
    // 1 + 2 x 253 entries wanted: the last written entry is a ramp colour, no tail before 255.
    EXPECT_EQ(t[0], black);
    EXPECT_EQ(t[1], t[2]);
    // Each colour takes two entries after the single origin entry, so colour 43 covers entries 85
    // and 86.
    EXPECT_EQ(t[85], blue);
    EXPECT_NE(t[254], white);
    EXPECT_EQ(t[255], white);

    // Entry 254 lies 54 past the origin, and 54 / 3 = 18 whole steps come before it.
    const ColorTable g = build(LornetGray, 255, 200, 3);
    expectRun(g, 0, 199, black);
    EXPECT_EQ(g[254], RGB(19, 19, 19)); // the 19th ramp step: int(19 x 255 / 254)
    EXPECT_EQ(g[255], white);
}

// The mirror covers entries 0 to 254, so the origin ends at 254 and the tail fills the start,
// while entry 255 stays white outside it. The tail colour can differ from the plain mode: silver
// for the rainbows, a pale red for gray.
TEST(Palette, ShadowPalettesAreMirrored)
{
    const ColorTable p = build(LornetPseudoShadow, 3, 1, 1);
    expectRun(p, 0, 252, silver);
    EXPECT_EQ(p[253], blue);
    EXPECT_EQ(p[254], black);
    EXPECT_EQ(p[255], white);

    const ColorTable t = build(LornetThermalShadow, 3, 2, 1);
    expectRun(t, 0, 251, yellow);
    EXPECT_EQ(t[252], RGB(255, 127, 0));
    expectRun(t, 253, 254, red);
    EXPECT_EQ(t[255], white);

    const ColorTable g = build(LornetGrayShadow, 3, 1, 1);
    expectRun(g, 0, 252, RGB(255, 224, 224));
    EXPECT_EQ(g[253], RGB(127, 127, 127));
    EXPECT_EQ(g[254], black);
    EXPECT_EQ(g[255], white);

    const ColorTable p2 = build(LornetPseudo2Shadow, 4, 1, 1);
    expectRun(p2, 0, 251, silver);
    EXPECT_EQ(p2[252], blue);
    EXPECT_EQ(p2[253], red);
    EXPECT_EQ(p2[254], black);
}

TEST(Palette, SettingsOutsideTheLimitsLeaveTheTableOrStayInside)
{
    ColorTable before;
    before.fill(0x123456);
    // Unknown palettes and rainbow settings beyond the guard change nothing.
    EXPECT_EQ(build(8, 10, 1, 1), before);
    EXPECT_EQ(build(-1, 10, 1, 1), before);
    EXPECT_EQ(build(LornetPseudo, 1, 1, 1), before);
    EXPECT_EQ(build(LornetPseudo, 256, 1, 1), before);
    EXPECT_EQ(build(LornetPseudoShadow, 10, -1, 1), before);
    EXPECT_EQ(build(LornetPseudo, 10, 256, 1), before);
    EXPECT_EQ(build(LornetPseudo2, 10, 1, -3), before);

    // Ramp palettes have no guard: hostile settings still write only the table.
    const ColorTable neg = build(LornetGray, 3, -40, -2);
    EXPECT_EQ(neg[0], white);
    EXPECT_EQ(neg[255], white);
    const ColorTable huge = build(LornetThermal, 32767, 32767, 32767);
    expectRun(huge, 0, 254, red);
    EXPECT_EQ(huge[255], white);
}
