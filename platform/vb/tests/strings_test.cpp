/*
 * Checks the string functions, Like and the random numbers against fixed results and error
 * numbers. String positions count from 1, and 0 means not found, while the arrays from Split start
 * at 0. Two tests touch state that outlives a call: the system code page, which is put back
 * afterwards, and the random sequence, which is restarted or reseeded before it is compared.
 */
#include <vb/error.h>
#include <vb/rnd.h>
#include <vb/strings.h>

#include <system/codepage.h>

#include "errorof.h"

#include <gtest/gtest.h>

using namespace vb;


TEST(Strings, PiecesAndTheirArgumentErrors)
{
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Mid("abcdef", 3, 2), "cd");
    // A start just past the end is allowed and gives an empty string; only starts below 1 are
    // errors.
    EXPECT_EQ(Mid("abcdef", 7), "");
    EXPECT_EQ(Mid("abcdef", 5, 10), "ef");
    // Only spaces are trimmed, so the tab stays.
    EXPECT_EQ(Trim("  a b\t "), "a b\t");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    // Each lambda has its own type, so std::function is needed to hold them in one list.
    for (auto bad : std::initializer_list<std::function<void()>>{
             [] { Left("a", -1); }, [] { Right("a", -1); }, [] { Mid("a", 0); }, [] { Mid("a", 1, -1); },
             [] { Space(-1); }, [] { String(2, QString()); }, [] { Chr(256); }, [] { Asc(""); },
             [] { InStr(0, "a", "a"); }, [] { InStrRev("a", "a", 0); }, [] { StrComp("a", "b", 2); }})
        EXPECT_EQ(errorOf(bad), 5);
}

TEST(Strings, SearchingAndComparing)
{
    // The result counts from the beginning of the string even when the search starts later: from
    // 3, "bc" is found at 5. An empty search text is found at the start position itself.
    const struct {
        int32_t start;
        const char *s, *find;
        int compare;
        int32_t expected;
    } instr[] = {
        {1, "abcabc", "bc", vbBinaryCompare, 2}, {3, "abcabc", "bc", vbBinaryCompare, 5},
        {1, "abcabc", "BC", vbBinaryCompare, 0}, {1, "abcabc", "BC", vbTextCompare, 2},
        {1, "abc", "", vbBinaryCompare, 1},      {3, "abc", "", vbBinaryCompare, 3},
        {4, "abc", "c", vbBinaryCompare, 0},     {1, "", "a", vbBinaryCompare, 0},
    };
    for (const auto& c : instr)
        EXPECT_EQ(InStr(c.start, c.s, c.find, c.compare), c.expected) << c.s << " " << c.find << " " << c.start;
    EXPECT_EQ(InStr("a.b.c", "."), 2);

    EXPECT_EQ(InStrRev("abcabc", "bc"), 5);
    // The match at 5 would end at 6, past the start, so the one at 2 is returned.
    EXPECT_EQ(InStrRev("abcabc", "bc", 5), 2); // the match must end by the start position
    EXPECT_EQ(InStrRev("abcabc", "BC", -1, vbTextCompare), 5);
    EXPECT_EQ(InStrRev("abc", "x"), 0);
    EXPECT_EQ(InStrRev("abc", "", 2), 2);
    EXPECT_EQ(InStrRev("C:\\a\\b.t06", "\\"), 5);

    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("b", "a"), 1);
    // Binary comparison goes by character code, and "A" (65) comes before "a" (97).
    EXPECT_EQ(StrComp("A", "a"), -1);
    EXPECT_EQ(StrComp("A", "a", vbTextCompare), 0);
}

TEST(Strings, BuildingAndReplacing)
{
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, QChar(u'x')), "xxx");
    EXPECT_EQ(String(2, QStringLiteral("yz")), "yy");
    EXPECT_EQ(String(2, 65), "AA");
    EXPECT_EQ(Replace("abcabc", "b", "x"), "axcaxc");
    // The characters before the start are dropped from the result, not copied. That is also why a
    // start past the end gives an empty string below.
    EXPECT_EQ(Replace("abcabc", "b", "x", 3), "caxc"); // starts at the start position
    EXPECT_EQ(Replace("abcabc", "b", "x", 1, 1), "axcabc");
    EXPECT_EQ(Replace("aBcabc", "b", "", 1, -1, vbTextCompare), "acac");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "x", 4), "");
    // Replaced text is not searched again, otherwise this would never finish.
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
}

TEST(Strings, SplitAndJoin)
{
    Array<QString> parts = Split("a,b,,c", ",");
    EXPECT_EQ(LBound(parts), 0);
    EXPECT_EQ(UBound(parts), 3);
    // Two separators in a row leave an empty piece, which Join needs to rebuild the text.
    EXPECT_EQ(parts(2), "");
    EXPECT_EQ(Join(parts, ";"), "a;b;;c");
    // An upper bound of -1 below a lower bound of 0 marks an array without elements.
    EXPECT_EQ(UBound(Split("", ",")), -1);
    EXPECT_EQ(UBound(Split("a b c")), 2);
    EXPECT_EQ(Split("abc", "")(0), "abc");
    // The limit counts pieces, and the last one keeps the rest with its separators.
    const Array<QString> limited = Split("a,b,c", ",", 2);
    EXPECT_EQ(UBound(limited), 1);
    EXPECT_EQ(limited(1), "b,c");
    EXPECT_EQ(UBound(Split("aXbxc", "x", -1, vbTextCompare)), 2);
    EXPECT_EQ(Join(Array<QString>()), "");
}

TEST(Strings, CharactersOfTheSystemCodePage)
{
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Chr(128), QString(QChar(0x20AC))); // the euro sign of 1252
    EXPECT_EQ(Asc(QString(QChar(0x20AC))), 128);
    EXPECT_EQ(Asc("Abc"), 65);
    EXPECT_EQ(Asc(QString(QChar(0x4E2D))), 63); // not in the code page: '?'
    EXPECT_EQ(ChrW(0x394), QString(QChar(0x394)));
    EXPECT_EQ(AscW(QString(QChar(0x394))), 0x394);

    // The code page is shared by the whole process, and the checks above rely on 1252, so the old
    // value is saved here and set again at the end.
    const int previous = sys::systemCodePage();
    sys::setSystemCodePage(1251);
    EXPECT_EQ(Chr(0xC4), QString(QChar(0x0414))); // Cyrillic De
    EXPECT_EQ(Asc(QString(QChar(0x0414))), 0xC4);
    sys::setSystemCodePage(previous);
}

TEST(Strings, LikePatterns)
{
    // "#" stands for one digit, "[!...]" for a character outside the set, and "[]" for nothing. In
    // "aM5b", M lies in L-P, 5 is the digit and b is outside c-e. Brackets also make "*" an
    // ordinary character.
    const struct {
        const char *s, *pattern;
        bool expected;
    } cases[] = {
        {"aBBBa", "a*a", true},  {"F", "[A-Z]", true},    {"F", "[!A-Z]", false}, {"a2a", "a#a", true},
        {"aM5b", "a[L-P]#[!c-e]", true}, {"BAT123khg", "B?T*", true}, {"CAT123khg", "B?T*", false},
        {"ab", "a?", true},      {"a", "a?", false},      {"", "*", true},        {"", "", true},
        {"abc", "*c", true},     {"abc", "*b", false},    {"a*b", "a[*]b", true}, {"axb", "a[*]b", false},
        {"abc", "a**c", true},   {"a-", "a[-]", true},    {"ab", "a[]b", true},   {"x.t06", "*.t06", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(Like(c.s, c.pattern)), c.expected) << c.s << " Like " << c.pattern;
    EXPECT_TRUE(bool(Like("ABC", "a?c", vbTextCompare)));
    EXPECT_FALSE(bool(Like("ABC", "a?c")));
    EXPECT_TRUE(bool(Like("f", "[A-Z]", vbTextCompare)));
    // An unclosed bracket and a range running backwards are errors, not mere mismatches.
    EXPECT_EQ(errorOf([] { Like("a", "[a"); }), 93);
    EXPECT_EQ(errorOf([] { Like("a", "[z-a]"); }), 93);
}

TEST(Rnd, SequencesRepeatAsVBGivesThem)
{
    resetRandom();
    EXPECT_FLOAT_EQ(Rnd(), 0.7055475f); // the first number after start-up
    const float second = Rnd();
    // An argument of 0 repeats the last number without moving the sequence on.
    EXPECT_EQ(Rnd(0), second);
    resetRandom();
    Rnd();
    EXPECT_EQ(Rnd(), second);

    // A negative argument sets the sequence from its own value, so the same argument brings the
    // same numbers again.
    EXPECT_FLOAT_EQ(Rnd(-1), 0.224007f);
    // Values in a braced list are evaluated from left to right, so the array holds the sequence in
    // order.
    const float afterSeed[3] = {Rnd(), Rnd(), Rnd()};
    Rnd(-1);
    for (float expected : afterSeed)
        EXPECT_EQ(Rnd(), expected);

    // Rnd(-1) comes before each Randomize so that both start from the same state and only the seed
    // differs.
    Rnd(-1);
    Randomize(42);
    const float a = Rnd();
    Rnd(-1);
    Randomize(42);
    EXPECT_EQ(Rnd(), a);
    Rnd(-1);
    Randomize(43);
    EXPECT_NE(Rnd(), a);
    for (int i = 0; i < 100; ++i) {
        const float r = Rnd();
        EXPECT_GE(r, 0.0f);
        EXPECT_LT(r, 1.0f);
    }
}
