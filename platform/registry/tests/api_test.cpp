#include "fixture.h"

using namespace reg;

namespace {

class Api : public RegistryTest {};

TEST_F(Api, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
    put(QStringLiteral("Software\\Sorvik2006\\CSMan"), QStringLiteral("MyScale"), REG_SZ, sz("x"));

    struct Case {
        const char* key;
        const char* value;
    };
    for (const Case c : {Case{"software\\sorvik2006\\csman", "myscale"}, Case{"SOFTWARE\\SORVIK2006\\CSMAN", "MYSCALE"},
                         Case{"Software\\Sorvik2006\\CSMan\\", "MyScale"}}) {
        HKEY k = HKEY_NULL;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf8(c.key), 0, KEY_READ, &k), ERROR_SUCCESS)
            << c.key;
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueEx(k, QString::fromUtf8(c.value), nullptr, nullptr, &size), ERROR_SUCCESS) << c.value;
        EXPECT_EQ(size, 2u);
        RegCloseKey(k);
    }

    // A second write under another spelling is the same value and keeps the
    // first spelling; the same for keys.
    put(QStringLiteral("SOFTWARE\\SORVIK2006\\CSMAN"), QStringLiteral("MYSCALE"), REG_SZ, sz("y"));
    Key sw = Key::open(HKEY_LOCAL_MACHINE, u"software\\sorvik2006", KEY_READ);
    EXPECT_EQ(sw.subKeyNames(), QStringList{QStringLiteral("CSMan")});
    Key cs = sw.openSubKey(u"csman", KEY_READ);
    EXPECT_EQ(cs.valueNames(), QStringList{QStringLiteral("MyScale")});
    EXPECT_EQ(cs.readString(u"myscale"), QStringLiteral("y"));
}

TEST_F(Api, EveryTypeRoundTripsByteForByte)
{
    const QByteArray multi("one\0two\0\0", 9);
    const QByteArray bin("\x00\xff\x10\x80", 4);
    const QByteArray dword("\x2a\x00\x00\x00", 4);
    struct Case {
        const char* name;
        DWORD type;
        QByteArray data;
    };
    const Case cases[] = {
        {"Text", REG_SZ, sz("mm")},
        {"Expand", REG_EXPAND_SZ, sz("%TEMP%\\x")},
        {"Multi", REG_MULTI_SZ, multi},
        {"Binary", REG_BINARY, bin},
        {"Number", REG_DWORD, dword},
        {"Empty", REG_BINARY, QByteArray()},
        {"", REG_SZ, sz("default")},
    };
    for (const Case& c : cases)
        put(QStringLiteral("Software\\T"), QString::fromUtf8(c.name), c.type, c.data);

    HKEY k = HKEY_NULL;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\T", 0, KEY_QUERY_VALUE, &k), ERROR_SUCCESS);
    for (const Case& c : cases) {
        BYTE buf[64] = {};
        DWORD size = sizeof buf;
        DWORD type = 99;
        ASSERT_EQ(RegQueryValueEx(k, QString::fromUtf8(c.name), &type, buf, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), size), c.data) << c.name;
    }
    RegCloseKey(k);
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, u"Software\\T", u"Number"), 42u);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\T"), QStringLiteral("default"));
}

// The answers a caller with a fixed buffer relies on.
TEST_F(Api, SmallBufferAnswersMoreDataWithTheNeededSize)
{
    put(QStringLiteral("K"), QStringLiteral("Long"), REG_SZ, sz("in"));
    put(QStringLiteral("K"), QStringLiteral("OnlyNul"), REG_SZ, sz(""));
    put(QStringLiteral("K"), QStringLiteral("Nothing"), REG_BINARY, {});
    Key k = Key::open(HKEY_LOCAL_MACHINE, u"K", KEY_QUERY_VALUE);

    struct Case {
        const char* name;
        DWORD room;
        LONG rc;
        DWORD size;
    };
    for (const Case c : {Case{"Long", 1, ERROR_MORE_DATA, 3}, Case{"Long", 3, ERROR_SUCCESS, 3},
                         Case{"OnlyNul", 1, ERROR_SUCCESS, 1}, Case{"Nothing", 1, ERROR_SUCCESS, 0},
                         Case{"Missing", 1, ERROR_FILE_NOT_FOUND, 1}}) {
        BYTE buf[4] = {'#', '#', '#', '#'};
        DWORD size = c.room;
        EXPECT_EQ(RegQueryValueEx(k.handle(), QString::fromUtf8(c.name), nullptr, buf, &size), c.rc) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        if (c.rc == ERROR_MORE_DATA) {
            EXPECT_EQ(buf[0], '#') << "nothing is copied on more data";
        }
    }
    // Size only.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(k.handle(), u"Long", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    // A data buffer without its size is a caller's error.
    BYTE b = 0;
    EXPECT_EQ(RegQueryValueEx(k.handle(), u"Long", nullptr, &b, nullptr), ERROR_INVALID_PARAMETER);
}

} // namespace
