/*
 * Checks rounding and the conversions between numbers and text. Round is tested on chosen values
 * and then against the standard library's decimal printing over many generated ones. The text half
 * covers Str, CStr, Val, Hex and Oct, where the width of the number type decides digits and sign,
 * and where errorOf supplies the expected error numbers.
 */
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <system/regional.h>

#include "errorof.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

using namespace vb;


TEST(Rounding, RoundHalvesToEvenOnTheExactValue)
{
    struct Case {
        double in;
        int decimals;
        double expected;
    };
    // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12
    // and 0.38. 2.675 and 1.005 are stored slightly low and round down. The comparison treats -0.0
    // and 0 as equal; the next test checks the sign.
    const Case cases[] = {
        {2.5, 0, 2},       {3.5, 0, 4},     {-2.5, 0, -2},    {18.5, 0, 18},  {19.5, 0, 20},
        {12.25, 1, 12.2},  {12.35, 1, 12.3}, // 12.35 is slightly below its decimal text
        {2.675, 2, 2.67},  {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.005, 2, 1},  {-0.5, 0, -0.0},
        {123.456, 5, 123.456}, {1e300, 2, 1e300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.in, c.decimals), c.expected) << c.in << " to " << c.decimals;
    // A stored Single rounds on its own exact value and stays a Single.
    EXPECT_EQ(Round(12.345f, 2), 12.35f);
    EXPECT_EQ(Round(2.5f), 2.0f);
    EXPECT_EQ(errorOf([] { Round(1.5, -1); }), 5);
}

TEST(Rounding, RoundGivesWhatPrintingTheDecimalsAndReadingThemBackGives)
{
    // The decimal text of the exact binary value, rounded to nearest with
    // ties to even, read back as the nearest double.
    auto printed = [](double v, int decimals) {
        // Values stay near 5e7 at most with up to nine decimals, so the text needs some twenty
        // characters.
        char buf[720];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        double out = 0;
        std::from_chars(buf, r.ptr, out);
        return out;
    };
    // A fixed seed lets a failing value come up again in the next run.
    std::mt19937_64 random(20061);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // The remainders by 9, 13 and 5 share no factor, so each number of decimals meets each
        // scale and each kind of value.
        const int decimals = 1 + i % 9;
        // Any magnitude, values on a grid of halves of the last decimal and
        // just beside them, and Singles as the gates store them.
        const double scale = std::pow(10.0, double(i % 13) - 4);
        double v = (unit(random) - 0.5) * scale;
        // With one decimal, 0.3 gives 6, then 7 / 2 / 10 = 0.35, a half. An even sum lands on a
        // whole step instead.
        if (i % 5 == 1)
            v = (std::round(v * std::pow(10.0, decimals) * 2) + 1) / 2 / std::pow(10.0, decimals);
        // Moves v to the neighbouring double, upwards for odd i and downwards for even i.
        if (i % 5 == 2)
            v = std::nextafter(v, i % 2 ? HUGE_VAL : -HUGE_VAL);
        if (i % 5 == 3)
            v = double(float(v));
        const double got = Round(v, decimals);
        const double want = printed(v, decimals);
        // Compared apart from the value, because -0.0 == 0.0 holds.
        ASSERT_EQ(std::signbit(got), std::signbit(want)) << v << " to " << decimals;
        ASSERT_EQ(got, want) << std::hexfloat << v << " to " << decimals;
    }
}

TEST(Rounding, IntFixAndHalfAway)
{
    // Int goes down and Fix goes towards zero, so they part only on negative fractions: -2.4 gives
    // -3 and -2.
    const double cases[][4] = {
        // x, Int, Fix, RoundHalfAway
        {2.5, 2, 2, 3},    {-2.5, -3, -2, -3}, {-2.4, -3, -2, -2},
        {0.5, 0, 0, 1},    {-0.5, -1, 0, -1},  {7, 7, 7, 7},
        {2.4999999, 2, 2, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(c[0]), c[1]) << c[0];
        EXPECT_EQ(Fix(c[0]), c[2]) << c[0];
        EXPECT_EQ(RoundHalfAway(c[0]), c[3]) << c[0];
    }
    EXPECT_EQ(Int(-1.5f), -2.0f);
}

TEST(NumberText, StrAndCStr)
{
    // Str keeps a leading space where a minus could stand; CStr does not. CStr shows up to 15
    // significant digits of a Double and 7 of a Single, which is why 0.1 + 0.2 reads "0.3" and
    // 12345678.0f turns to an exponent.
    EXPECT_EQ(Str(12.345f), " 12.345");
    EXPECT_EQ(Str(-0.5), "-0.5");
    EXPECT_EQ(Str(int16_t(7)), " 7");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(Str(Variant("2.50")), " 2.5");
    EXPECT_EQ(Str(Variant(Currency{-5000})), "-0.5");
    EXPECT_EQ(CStr(1e16), "1E+16");
    EXPECT_EQ(CStr(123456789012345678.0), "1.23456789012346E+17");
    EXPECT_EQ(CStr(-1.5e-7), "-1.5E-07");
    EXPECT_EQ(CStr(12345678.0f), "1.234568E+07");
    EXPECT_EQ(CStr(1234567.0f), "1234567");
    EXPECT_EQ(CStr(0.1f + 0.2f), "0.3");
    EXPECT_EQ(CStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(CStr(0.0), "0");
}

TEST(NumberText, ValReadsLikeVB)
{
    // Reading stops at the first character that does not fit, and spaces between digits are
    // skipped. Hex and octal values that fill 16 or 32 bits are signed: &HFFFF is -1, but &HFFFFF
    // is 1048575. Too small a number becomes 0, while too large a one raises error 6 below.
    const std::pair<const char*, double> cases[] = {
        {"  12abc", 12},   {"&H1F", 31},     {"&h1f", 31},     {"&HFFFF", -1},   {"&HFFFFF", 1048575},
        {"&HFFFFFFFF", -1}, {"&O17", 15},    {"&O177777", -1}, {"1 2 3", 123},   {"-1.5e2x", -150},
        {"1.5.6", 1.5},    {".5", 0.5},      {"1,5", 1},       {"abc", 0},       {"", 0},
        {"-", 0},          {"+7", 7},        {"1e", 1},        {"2D3", 2000},    {"\t 42", 42},
        {"1e-400", 0},     {"&H", 0},        {"&HG", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Val(QString::fromLatin1(text)), expected) << text;
    EXPECT_EQ(errorOf([] { Val(u"1e400"); }), 6);

    // Val knows only "." even where the regional separator is a comma.
    auto rs = sys::RegionalSettings::english();
    rs.decimalSeparator = u',';
    sys::ScopedRegional scope(rs);
    // The comma ends the number here, although Format accepts it under such settings.
    EXPECT_EQ(Val(u"2,5"), 2);
    EXPECT_EQ(Val(u"2.5"), 2.5);
}

TEST(NumberText, HexAndOct)
{
    // Negative numbers show the two's complement of their type: four digits for int16_t, eight for
    // int. A Double is taken as 32 bits, so 3e9 overflows.
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(int16_t(-1)), "FFFF");
    EXPECT_EQ(Hex(-1), "FFFFFFFF");
    EXPECT_EQ(Hex(2.5), "2");
    EXPECT_EQ(Hex(Variant(int16_t(-2))), "FFFE");
    EXPECT_EQ(Hex(Variant(-2.0)), "FFFFFFFE");
    EXPECT_EQ(Hex(Variant("175")), "AF");
    EXPECT_EQ(Oct(8), "10");
    EXPECT_EQ(Oct(int16_t(-1)), "177777");
    EXPECT_EQ(errorOf([] { Hex(3e9); }), 6);
    EXPECT_EQ(errorOf([] { Hex(Variant::null()); }), 94);
}
