/*
 * Tests the panel's plain rule functions with values alone, so no panel, driver or board is made.
 * Many cases come in pairs on either side of a limit, and a limit that moves makes one of the pair
 * fail. The number that readoutLengthDecimals returns is what readoutText takes as its fourth
 * argument, given here as a literal.
 */
#include "panels/korin34pr_rules.h"

#include <gtest/gtest.h>

namespace dravik36 {
namespace {

TEST(PanelReadout, LengthDecimalsFollowUnitAndRange)
{
    // The first argument is the unit factor, 1 for mm and 25.4 for inches. In mm the second
    // decimal is lost at a range of exactly 20; inches have three.
    EXPECT_EQ(readoutLengthDecimals(1.0f, 19.9f), 2);
    EXPECT_EQ(readoutLengthDecimals(1.0f, 20.0f), 1);
    EXPECT_EQ(readoutLengthDecimals(1.0f, 500.0f), 1);
    EXPECT_EQ(readoutLengthDecimals(25.4f, 0.5f), 3);
}

TEST(PanelReadout, TextByQuantityAndStatus)
{
    // d sets the decimals of lengths: items 1 and 13 show two with d at 1. A status other than 0
    // replaces the value.
    struct Case {
        int item;
        float value;
        int32_t status;
        int16_t d;
        const char* unit;
        const char* text;
    } cases[] = {
        {2, 12.3456f, 0, 2, "mm", "12.35 mm"},
        {2, 12.3456f, 0, 1, "mm", "12.3 mm"},
        {8, 0.48612f, 0, 3, "in", "0.486 in"},
        {14, 12.25f, 0, 1, "mm", "12.2 mm"}, // half to even
        {15, 7.0f, 0, 1, "mm", "7 mm"},      // no trailing zeros
        {1, 5.0f, 0, 1, "mm", "5.00 µs"},
        {13, 12.5f, 0, 1, "mm", "12.50 µs"},
        {5, -3.0f, 0, 1, "mm", "-3.0 dB"},
        {19, 2.25f, 0, 1, "mm", "2.3 dB"}, // Format halves away from zero
        {6, 80.0f, 0, 1, "mm", "80.0 %"},
        {12, 41.24f, 0, 1, "mm", "41.2 %"},
        {0, 3.0f, 0, 1, "mm", ""},
        {20, 3.0f, 0, 1, "mm", ""},
        {2, 3.0f, 1, 1, "mm", "<Threshold"},
        {2, 3.0f, 2, 1, "mm", ">200%"},
        {5, 3.0f, 3, 1, "mm", "No signal"},
        {5, 3.0f, 4, 1, "mm", "Not supported"},
        {5, 3.0f, 5, 1, "mm", "Not active"},
        {5, 3.0f, 6, 1, "mm", ""},
        {5, 3.0f, -1, 1, "mm", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readoutText(c.item, c.value, c.status, c.d, QString::fromUtf8(c.unit)), QString::fromUtf8(c.text))
            << "item " << c.item << " status " << c.status;
}

TEST(PanelReadout, MeasMenuFlags)
{
    // Gates A 10..30 and B 40..60 inside a 100 mm display that starts at depth 0.
    MeasMenuInputs base;
    base.usVelocity = 5920;
    base.range = 100;
    base.aSwitch = 1, base.aStart = 10, base.aWidth = 20;
    base.bSwitch = 1, base.bStart = 40, base.bWidth = 20;
    EXPECT_EQ(measMenuFlags(base), 2);

    auto with = [&](auto change) {
        MeasMenuInputs in = base;
        change(in);
        return measMenuFlags(in);
    };
    // The result is a sum of bits: 2 while both gates fit the display, 1 more for an angle, 4 more
    // for measured value 14.
    EXPECT_EQ(with([](auto& in) { in.angle = 45; }), 3);
    EXPECT_EQ(with([](auto& in) { in.angle = 0.4f; }), 2);
    EXPECT_EQ(with([](auto& in) { in.measValue = 14; }), 6);
    EXPECT_EQ(with([](auto& in) { in.bSwitch = 0; }), 0);
    EXPECT_EQ(with([](auto& in) { in.aWidth = 30.5f; }), 0);     // A runs into B
    EXPECT_EQ(with([](auto& in) { in.aWidth = 30; }), 2);        // A ends where B starts
    EXPECT_EQ(with([](auto& in) { in.bWidth = 61; }), 0);        // B beyond the display
    // Display delay 2 µs, probe delay 0: the display starts at 5.92 mm.
    EXPECT_EQ(with([](auto& in) { in.displayDelay = 2; }), 2);
    EXPECT_EQ(with([](auto& in) { in.displayDelay = 4; }), 0); // 11.84 mm: A starts before it
}

} // namespace
} // namespace dravik36

namespace dravik36 {
namespace {

TEST(PanelResultsFolder, OnlyOnePlainFolderName)
{
    for (const char* ok : {"Quolan", "Weld 2", "a.b"})
        EXPECT_TRUE(isPlainFolderWord(QString::fromUtf8(ok))) << ok;
    // Windows drops a trailing dot or space, so "name." would name another folder than the text
    // says.
    for (const char* bad : {"", ".", "..", "..\\Windows", "a\\b", "a/b", "C:", "x*", "name.", "name ", "a|b"})
        EXPECT_FALSE(isPlainFolderWord(QString::fromUtf8(bad))) << bad;
}

} // namespace
} // namespace dravik36
