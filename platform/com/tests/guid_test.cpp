/*
 * Checks com::Guid at compile time and at run time: parsing text with or without braces and in
 * either case, formatting, refusing malformed text, and ordering and hashing by value. The
 * static_asserts make a parsing error in the literal stop the build.
 */
#include <com/guid.h>

#include <gtest/gtest.h>
#include <unordered_set>

using namespace com::literals;

namespace {

constexpr com::Guid kYarrow = "7a004806-d74e-11d9-bba0-000c6ef8892e"_guid;
static_assert(kYarrow.data1 == 0x7a004806 && kYarrow.data2 == 0xd74e && kYarrow.data3 == 0x11d9);
// The last two groups of the text fill data4 in reading order, so bba0 supplies the first two
// bytes and 2e is the last.
static_assert(kYarrow.data4[0] == 0xbb && kYarrow.data4[7] == 0x2e);
static_assert(!com::Guid::parse("7a004806-d74e-11d9-bba0-000c6ef8892").has_value());

TEST(Guid, FormatsAsTheRegistryHoldsItAndParsesBack)
{
    EXPECT_EQ(kYarrow.toString(), "{7A004806-D74E-11D9-BBA0-000C6EF8892E}");
    EXPECT_EQ(com::Guid::fromString(kYarrow.toString()), kYarrow);
    EXPECT_EQ(com::Guid::fromString(u"7A004806-d74e-11D9-bba0-000C6EF8892E"), kYarrow);
    EXPECT_TRUE(com::Guid{}.isNull());
    EXPECT_EQ(com::Guid{}.toString(), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, RefusesMalformedText)
{
    const char16_t* bad[] = {
        u"",
        u"{7a004806-d74e-11d9-bba0-000c6ef8892e",   // no closing brace
        u"(7a004806-d74e-11d9-bba0-000c6ef8892e)",  // wrong brackets
        u"7a004806-d74e-11d9-bba0-000c6ef8892g",    // not hex
        u"7a004806d-74e-11d9-bba0-000c6ef8892e",    // dash misplaced
        u"7a004806-d74e-11d9-bba0-000c6ef8892e0",   // too long
        u"7a004806-d74e-11d9-bba0-000c6ef8892\u00e9", // not ASCII
    };
    for (const char16_t* text : bad)
        EXPECT_FALSE(com::Guid::fromString(QStringView(text))) << QString::fromUtf16(text).toStdString();
}

TEST(Guid, OrdersAndHashesByValue)
{
    const com::Guid a = "00000001-0000-0000-0000-000000000000"_guid;
    // Differs from a in the final byte only, so both the ordering and the set must take the whole
    // value into account.
    const com::Guid b = "00000001-0000-0000-0000-000000000001"_guid;
    EXPECT_LT(a, b);
    std::unordered_set<com::Guid> set{a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
