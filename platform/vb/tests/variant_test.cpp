/*
 * Checks Variant's conversions, type queries, object counting and array handling against fixed
 * expected values. Several tests walk a table of inputs through one function such as CInt or CStr;
 * the others check single calls. A refusal is checked by running the call inside errorOf and
 * comparing the error number: 6 for overflow, 13 for a type mismatch, 94 for Null and 424 where an
 * object is required.
 */
#include <vb/variant.h>

#include <system/regional.h>

#include "errorof.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vb;

namespace {

// Starts at one reference, standing for the test's own hold, and Release only counts down without
// deleting, so an instance can live on the stack and refs can still be read after the Variants are
// gone.
class CountedObject : public Unknown {
public:
    unsigned long AddRef() override { return ++refs; }
    unsigned long Release() override { return --refs; }
    unsigned long refs = 1;
};

} // namespace

TEST(Variant, WholeNumberConversionsRoundHalfToEvenAndOverflowAtTheLimits)
{
    struct Case {
        Variant in;
        int32_t expected;
        int error;
    };
    // Ties go to the even neighbour before the range is checked, so the two limits differ: 32767.5
    // becomes 32768 and overflows, while -32768.5 becomes -32768 and fits. Currency{25000} is 2.5
    // and gives 2.
    const Case cint[] = {
        {2.5, 2, 0},           {3.5, 4, 0},           {-2.5, -2, 0},       {18.5, 18, 0},
        {32767.4, 32767, 0},   {32767.5, 0, 6},       {-32768.5, -32768, 0}, {-32768.6, 0, 6},
        {float(0.5f), 0, 0},   {float(1.5f), 2, 0},   {"12", 12, 0},       {" 12.5 ", 12, 0},
        {"&HFFFF", -1, 0},     {"1e3", 1000, 0},      {"abc", 0, 13},      {"", 0, 13},
        {true, -1, 0},         {Variant(), 0, 0},     {Variant::null(), 0, 94}, {Currency{25000}, 2, 0},
        {Variant::missing(), 0, 13}, {Date{3.5}, 4, 0}, {uint8_t(200), 200, 0}, {int32_t(40000), 0, 6},
    };
    for (const Case& c : cint) {
        int16_t got = 0;
        EXPECT_EQ(errorOf([&] { got = CInt(c.in); }), c.error) << TypeName(c.in).toStdString();
        // got keeps its starting 0 when the conversion raises, so it is compared only for rows
        // that expect success.
        if (!c.error) {
            EXPECT_EQ(got, c.expected) << TypeName(c.in).toStdString();
        }
    }
    EXPECT_EQ(CLng(Variant(2147483646.5)), 2147483646);
    EXPECT_EQ(errorOf([] { CLng(Variant(2147483647.5)); }), 6);
    EXPECT_EQ(CLng(Variant(-2147483648.5)), int32_t(-2147483648LL));
    EXPECT_EQ(CByte(Variant(254.5)), 254);
    EXPECT_EQ(errorOf([] { CByte(Variant(255.5)); }), 6);
    EXPECT_EQ(errorOf([] { CByte(Variant(-1)); }), 6);
    // Rounds to negative zero, which is not below the lower limit of 0.
    EXPECT_EQ(CByte(Variant(-0.5)), 0);
}

TEST(Variant, RealAndCurrencyConversions)
{
    EXPECT_EQ(CSng(Variant(12.345)), 12.345f);
    EXPECT_EQ(errorOf([] { CSng(Variant(1e39)); }), 6);
    EXPECT_EQ(CDbl(Variant("  -1,234.5 ")), -1234.5);
    EXPECT_EQ(CDbl(Variant(float(0.1f))), double(0.1f)); // a Single widens exactly
    // A number too large for a Double raises Overflow, while text that is no number at all is a
    // Type mismatch.
    EXPECT_EQ(errorOf([] { CDbl(Variant("1e400")); }), 6);
    EXPECT_EQ(errorOf([] { CDbl(Variant("1.2.3")); }), 13);
    EXPECT_EQ(CCur(Variant(1.23456)).scaled, 12346);
    EXPECT_EQ(CCur(Variant(0.00005)).scaled, 0); // four decimals, half to even
    EXPECT_EQ(errorOf([] { CCur(Variant(1e15)); }), 6);
}

TEST(Variant, BooleanConversions)
{
    const std::pair<Variant, Bool> cases[] = {
        {"True", True}, {" false ", False}, {"TRUE", True}, {"0", False}, {"-3", True},
        {0.0, False},   {0.001, True},      {Variant(), False}, {int16_t(1), True},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(CBool(in), expected) << CStr(in).toStdString();
    EXPECT_EQ(errorOf([] { CBool(Variant("yes")); }), 13);
    EXPECT_EQ(errorOf([] { CBool(Variant::null()); }), 94);
    // A nonzero number becomes True, whose stored value is -1, so the 2 does not survive.
    EXPECT_EQ(CBool(Variant(2)).value(), -1);
}

TEST(Variant, TextOfEachType)
{
    // Single and Double are written with different precision: a third has 7 digits as Single and
    // 15 as Double. The exponent form is in use at 1E+15 but not at 1e14. A whole Date serial
    // prints no time, and 0.25 prints only the time.
    const std::pair<Variant, const char*> cases[] = {
        {float(12.345f), "12.345"}, {0.033, "0.033"},     {float(0.033f), "0.033"},
        {1e16, "1E+16"},            {1e15, "1E+15"},      {1e14, "100000000000000"},
        {1.0 / 3, "0.333333333333333"}, {float(1.0f / 3), "0.3333333"}, {0.00001, "1E-05"},
        {0.0001, "0.0001"},         {-1.5, "-1.5"},       {int16_t(-7), "-7"},
        {true, "True"},             {false, "False"},     {Variant(), ""},
        {Currency{-12345}, "-1.2345"}, {Currency{20000}, "2"}, {uint8_t(255), "255"},
        {Variant::error(5), "Error 5"}, {Date{38788}, "3/12/2006"}, {Date{38788.5}, "3/12/2006 12:00:00 PM"},
        {Date{0.25}, "6:00:00 AM"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(CStr(in), QString::fromUtf8(expected));
    EXPECT_EQ(errorOf([] { CStr(Variant::null()); }), 94);
}

TEST(Variant, RegionalDecimalSeparatorForWritingAndReading)
{
    auto rs = sys::RegionalSettings::english();
    rs.decimalSeparator = u',';
    rs.thousandSeparator = u'.';
    sys::ScopedRegional scope(rs);
    EXPECT_EQ(CStr(Variant(float(12.5f))), "12,5");
    EXPECT_EQ(CDbl(Variant("12,5")), 12.5);
    EXPECT_EQ(CDbl(Variant("1.234,5")), 1234.5);
    // What CStr writes with a comma, CSng must read back as the same Single.
    EXPECT_EQ(CSng(Variant(CStr(Variant(float(0.033f))))), 0.033f);
}

TEST(Variant, DatesFromValues)
{
    EXPECT_EQ(CDate(Variant("12-Mar-2006")).serial, 38788);
    EXPECT_EQ(CDate(Variant(38788.25)).serial, 38788.25);
    EXPECT_EQ(errorOf([] { CDate(Variant(3e6)); }), 6);
    EXPECT_EQ(errorOf([] { CDate(Variant("not a date")); }), 13);
    EXPECT_TRUE(bool(IsDate(Variant("1/2/2006"))));
    // CDate accepts this number, but IsDate answers True only for a Date or for text that reads as
    // one.
    EXPECT_FALSE(bool(IsDate(Variant(38788.0))));
}

TEST(Variant, TypeInspection)
{
    struct Case {
        Variant v;
        int varType;
        const char* typeName;
        bool numeric;
    };
    // Declared before the table so that it outlives the Variant that refers to it and calls
    // Release when destroyed.
    CountedObject obj;
    const Case cases[] = {
        {Variant(), vbEmpty, "Empty", true},
        {Variant::null(), vbNull, "Null", false},
        {int16_t(1), vbInteger, "Integer", true},
        {1, vbLong, "Long", true},
        {1.0f, vbSingle, "Single", true},
        {1.0, vbDouble, "Double", true},
        {Currency{}, vbCurrency, "Currency", true},
        {Date{}, vbDate, "Date", false},
        {"12.5", vbString, "String", true},
        {"12abc", vbString, "String", false},
        {"", vbString, "String", false},
        {true, vbBoolean, "Boolean", true},
        {uint8_t(1), vbByte, "Byte", true},
        {Variant(&obj), vbObject, "Object", false},
        {Variant(nullptr), vbObject, "Nothing", false},
        {Variant::missing(), vbError, "Error", false},
        {Array<int16_t>(0, 3), vbArray + vbInteger, "Integer()", false},
        {Array<Variant>(1, 2), vbArray + vbVariant, "Variant()", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarType(c.v), c.varType) << c.typeName;
        EXPECT_EQ(TypeName(c.v), QString::fromLatin1(c.typeName));
        // CStr raises for Null, objects and arrays, so only text values are added to the failure
        // message.
        EXPECT_EQ(bool(IsNumeric(c.v)), c.numeric) << c.typeName << " " << CStr(c.v.isString() ? c.v : "").toStdString();
    }
    EXPECT_TRUE(bool(IsMissing(Variant::missing())));
    EXPECT_FALSE(bool(IsMissing(Variant::error(5))));
    EXPECT_FALSE(bool(IsMissing(Variant())));
}

TEST(Variant, ObjectReferencesAreCounted)
{
    CountedObject obj;
    {
        Variant a(&obj);
        EXPECT_EQ(obj.refs, 2u);
        Variant b = a;
        EXPECT_EQ(obj.refs, 3u);
        EXPECT_EQ(b.toObject(), &obj);
        b = Variant(1);
        EXPECT_EQ(obj.refs, 2u);
        // A move hands over the reference and leaves the source with null, so the count stays at 2
        // and only c releases it at the end of the block.
        Variant c = std::move(a);
        EXPECT_EQ(obj.refs, 2u);
    }
    EXPECT_EQ(obj.refs, 1u);
    EXPECT_EQ(Variant(nullptr).toObject(), nullptr);
    EXPECT_EQ(errorOf([] { Variant(5).toObject(); }), 424);
    EXPECT_EQ(errorOf([&] { CInt(Variant(&obj)); }), 13);
}

TEST(Variant, ArraysKeepTheirValueAndElementType)
{
    Array<float> a(1, 3);
    a(2) = 2.5f;
    Variant v = a;
    a(2) = 9; // the Variant holds a copy
    EXPECT_EQ(LBound(v), 1);
    EXPECT_EQ(UBound(v), 3);
    EXPECT_EQ(v.toArray<float>()(2), 2.5f);
    // item wraps the element in its own type, so the expected value has to be a Single; a Double
    // 2.5 would not be equal.
    EXPECT_EQ(v.arrayHolder()->item(2), Variant(2.5f));
    EXPECT_EQ(errorOf([&] { v.toArray<double>(); }), 13);
    EXPECT_EQ(errorOf([] { UBound(Variant(1)); }), 13);
    EXPECT_EQ(errorOf([&] { CStr(v); }), 13);
    EXPECT_EQ(Variant(Array<float>::of({1, 2})), Variant(Array<float>::of({1, 2})));
    EXPECT_FALSE(Variant(Array<float>::of({1, 2})) == Variant(Array<float>::of({1, 3})));
}
