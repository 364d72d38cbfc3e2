/*
 * Drives the registry's Reg* calls and the Key wrapper against a store and checks the result
 * codes, sizes, order and bytes they give back. Tests mostly write with put, which lands under
 * HKEY_LOCAL_MACHINE, and then read through handles opened with chosen rights. The first group
 * deals with value names, types and buffers, the second with keys: enumeration, depth, counts,
 * deletion, rights and the HKEY_CLASSES_ROOT view. Steps inside a test build on one another, so a
 * later expectation counts on what the earlier writes and deletes left behind.
 */
#include "fixture.h"

#include <registry/textformat.h>

#include <QElapsedTimer>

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
    // The last path ends in one backslash, which is accepted; two at the end are a bad path, as
    // OpenAndCreateAnswersAndDispositions checks.
    for (const Case c : {Case{"software\\sorvik2006\\csman", "myscale"}, Case{"SOFTWARE\\SORVIK2006\\CSMAN", "MYSCALE"},
                         Case{"Software\\Sorvik2006\\CSMan\\", "MyScale"}}) {
        HKEY k = HKEY_NULL;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf8(c.key), 0, KEY_READ, &k), ERROR_SUCCESS)
            << c.key;
        DWORD size = 0;
        EXPECT_EQ(RegQueryValueEx(k, QString::fromUtf8(c.value), nullptr, nullptr, &size), ERROR_SUCCESS) << c.value;
        // Sizes count stored bytes: "x" and its NUL make 2.
        EXPECT_EQ(size, 2u);
        RegCloseKey(k);
    }

    // A second write under another spelling is the same value and keeps the
    // first spelling; the same for keys.
    put(QStringLiteral("SOFTWARE\\SORVIK2006\\CSMAN"), QStringLiteral("MYSCALE"), REG_SZ, sz("y"));
    // Names are read back through the parent, because only an enumeration shows the stored
    // spelling; opening the key succeeds under either one.
    Key sw = Key::open(HKEY_LOCAL_MACHINE, u"software\\sorvik2006", KEY_READ);
    EXPECT_EQ(sw.subKeyNames(), QStringList{QStringLiteral("CSMan")});
    Key cs = sw.openSubKey(u"csman", KEY_READ);
    EXPECT_EQ(cs.valueNames(), QStringList{QStringLiteral("MyScale")});
    EXPECT_EQ(cs.readString(u"myscale"), QStringLiteral("y"));
}

TEST_F(Api, EveryTypeRoundTripsByteForByte)
{
    // The length is given because the bytes hold NULs, at which a plain C string would end: 3 + 1
    // + 3 + 1 and the closing NUL of the list make 9.
    const QByteArray multi("one\0two\0\0", 9);
    const QByteArray bin("\x00\xff\x10\x80", 4);
    // Little-endian 0x0000002a, the 42 that readDword must return below.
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
    // KEY_QUERY_VALUE alone must be enough to read values.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\T", 0, KEY_QUERY_VALUE, &k), ERROR_SUCCESS);
    for (const Case& c : cases) {
        BYTE buf[64] = {};
        DWORD size = sizeof buf;
        // No case uses type 99, so a call that leaves the type unset is noticed.
        DWORD type = 99;
        ASSERT_EQ(RegQueryValueEx(k, QString::fromUtf8(c.name), &type, buf, &size), ERROR_SUCCESS) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), size), c.data) << c.name;
    }
    RegCloseKey(k);
    EXPECT_EQ(readDword(HKEY_LOCAL_MACHINE, u"Software\\T", u"Number"), 42u);
    // Without a value name the unnamed value is read, which the case with the empty name wrote.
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
    // "in" is stored as 3 bytes, so room for 1 gives ERROR_MORE_DATA and the needed size 3, while
    // room for exactly 3 succeeds. An empty text still takes 1 byte for its NUL, but empty binary
    // data takes 0. For a missing value the size stays as the caller set it, here 1.
    for (const Case c : {Case{"Long", 1, ERROR_MORE_DATA, 3}, Case{"Long", 3, ERROR_SUCCESS, 3},
                         Case{"OnlyNul", 1, ERROR_SUCCESS, 1}, Case{"Nothing", 1, ERROR_SUCCESS, 0},
                         Case{"Missing", 1, ERROR_FILE_NOT_FOUND, 1}}) {
        // The fill shows whether a refused read touched the buffer.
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
    // With no buffer a size of 0 is a question, not a shortage, so the answer is success and not
    // ERROR_MORE_DATA.
    EXPECT_EQ(RegQueryValueEx(k.handle(), u"Long", nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    // A data buffer without its size is a caller's error.
    BYTE b = 0;
    EXPECT_EQ(RegQueryValueEx(k.handle(), u"Long", nullptr, &b, nullptr), ERROR_INVALID_PARAMETER);
}

} // namespace

namespace {

class Keys : public RegistryTest {};

TEST_F(Keys, SubKeysEnumerateByNameAndValuesInOrderOfFirstWrite)
{
    // Created out of order, so that the sorted list expected below cannot come from the order of
    // creation.
    for (const char* name : {"delta", "Alpha", "charlie", "Bravo"})
        ASSERT_TRUE(Key::create(HKEY_LOCAL_MACHINE, QStringLiteral("E\\") + QString::fromUtf8(name)));
    for (const char* name : {"z", "a", "m"})
        put(QStringLiteral("E"), QString::fromUtf8(name), REG_SZ, sz("1"));
    put(QStringLiteral("E"), QStringLiteral("A"), REG_SZ, sz("again")); // keeps its place
    Key e = Key::open(HKEY_LOCAL_MACHINE, u"E", KEY_READ | KEY_SET_VALUE);
    EXPECT_EQ(e.subKeyNames(), (QStringList{"Alpha", "Bravo", "charlie", "delta"}));
    EXPECT_EQ(e.valueNames(), (QStringList{"z", "a", "m"}));
    // Overwriting keeps a value's place, but deleting it gives the place up: z, a, m becomes a, m
    // and, once z is written again, a, m, z.
    ASSERT_EQ(e.deleteValue(u"z"), ERROR_SUCCESS);
    put(QStringLiteral("E"), QStringLiteral("z"), REG_SZ, sz("new"));
    EXPECT_EQ(e.valueNames(), (QStringList{"a", "m", "z"}));

    // Index past the end, a name buffer too small, and data with a buffer.
    QString name;
    // Four sub-keys have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(RegEnumKeyEx(e.handle(), 4, &name, nullptr), ERROR_NO_MORE_ITEMS);
    // On the way in the count is the room including the NUL, on the way out the length without it:
    // 5 is too small for "Alpha", 6 is enough and comes back as 5.
    DWORD cch = 5;
    EXPECT_EQ(RegEnumKeyEx(e.handle(), 0, &name, &cch), ERROR_MORE_DATA) << "Alpha needs 6 with its NUL";
    cch = 6;
    EXPECT_EQ(RegEnumKeyEx(e.handle(), 0, &name, &cch), ERROR_SUCCESS);
    EXPECT_EQ(cch, 5u);
    BYTE data[2];
    DWORD size = 2, type = 0;
    // Ample room for the name, so that only the 2-byte data buffer can cause ERROR_MORE_DATA.
    // Index 0 is now "a", whose data is "again" and its NUL, 6 bytes.
    cch = 255;
    EXPECT_EQ(RegEnumValue(e.handle(), 0, &name, &cch, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(RegEnumValue(e.handle(), 3, &name, &cch, &type, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(Keys, EnumerationIsLinearAndFollowsWritesBetweenCalls)
{
    // Writing the values is linear: enumerating them must be of the same order,
    // where counting past every earlier row for each index took minutes.
    constexpr int kValues = 20000;
    Key k = Key::create(HKEY_LOCAL_MACHINE, u"Many");
    QElapsedTimer clock;
    clock.start();
    {
        // One transaction spans all the writes; otherwise each call would be a transaction of its
        // own and the measured time would mostly show the cost of commits.
        Transaction t;
        for (int i = 0; i < kValues; ++i)
            ASSERT_EQ(k.writeDword(QStringLiteral("v%1").arg(i), DWORD(i)), ERROR_SUCCESS);
        ASSERT_EQ(t.commit(), ERROR_SUCCESS);
    }
    // restart returns the writing time and sets the clock to zero for the enumeration. The floor
    // of 50 ms keeps the limit from getting too tight on a fast machine: it is never below 15 * 50
    // = 750 ms.
    const qint64 writing = std::max<qint64>(clock.restart(), 50);
    QString name;
    int seen = 0;
    // The loop ends on any answer but success, so the count after it is what proves that the
    // enumeration reached the last value.
    for (DWORD i = 0; RegEnumValue(k.handle(), i, &name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i) {
        ASSERT_EQ(name, QStringLiteral("v%1").arg(i));
        ++seen;
    }
    EXPECT_EQ(seen, kValues);
    // A pass that starts over at every index grows with the square of the
    // count; the margin leaves room for a machine busy with other tests.
    EXPECT_LT(clock.elapsed(), 15 * writing) << "writing took " << writing << " ms";

    // A write between two calls is seen by the next one, as without the cursor.
    for (const char* n : {"b", "d", "f"})
        ASSERT_TRUE(Key::create(HKEY_LOCAL_MACHINE, QStringLiteral("Many\\") + QString::fromUtf8(n)));
    // This leaves the cursor behind "b". Continuing from there after "a" is created would answer
    // index 1 with "d"; starting afresh gives "b".
    ASSERT_EQ(RegEnumKeyEx(k.handle(), 0, &name, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(name, QStringLiteral("b"));
    ASSERT_TRUE(Key::create(HKEY_LOCAL_MACHINE, u"Many\\a"));
    ASSERT_EQ(RegEnumKeyEx(k.handle(), 1, &name, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("b")) << "a now stands first";
    ASSERT_EQ(RegEnumValue(k.handle(), 0, &name, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // With v0 gone the values start at v1, so index 1 is v2. A cursor still standing behind v0
    // would answer v1.
    ASSERT_EQ(k.deleteValue(u"v0"), ERROR_SUCCESS);
    ASSERT_EQ(RegEnumValue(k.handle(), 1, &name, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("v2"));
    // Values read ahead of the enumeration give way to a value written meanwhile.
    ASSERT_EQ(k.writeDword(u"v3", 777), ERROR_SUCCESS);
    DWORD value = 0, size = sizeof value;
    // Index 2 follows directly on the previous call, so v3 may already have been read ahead with
    // its old number 3; the new 777 must win.
    ASSERT_EQ(RegEnumValue(k.handle(), 2, &name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(name, QStringLiteral("v3"));
    EXPECT_EQ(value, 777u);
}

// Depth counts from the predefined root, not from the handle used. HKEY_CLASSES_ROOT already
// stands at level 2, so a chain of MaxKeyDepth - 1 below it would end at MaxKeyDepth + 1 and is
// refused.
TEST_F(Keys, KeysNestAtMostAsDeepAsTheLimit)
{
    // HKLM\d\d…: past the limit in one call, then at the limit and one step
    // further; nothing of a refused call is created.
    auto chain = [](int levels) {
        QStringList parts;
        for (int i = 0; i < levels; ++i)
            parts.append(QStringLiteral("d"));
        return parts.join(u'\\');
    };
    HKEY h = HKEY_NULL;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, chain(MaxKeyDepth + 1), 0, KEY_ALL_ACCESS, &h),
              ERROR_INVALID_PARAMETER);
    // Not even the first level may remain, though it would have been allowed by itself.
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"d"));
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, chain(MaxKeyDepth), 0, KEY_ALL_ACCESS, &h), ERROR_SUCCESS);
    HKEY deeper = HKEY_NULL;
    // A single step is refused as well, because h already stands at the deepest level.
    EXPECT_EQ(RegCreateKeyEx(h, u"e", 0, KEY_ALL_ACCESS, &deeper), ERROR_INVALID_PARAMETER);
    RegCloseKey(h);
    // HKEY_CLASSES_ROOT stands two levels down.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, chain(MaxKeyDepth - 1), 0, KEY_ALL_ACCESS, &h),
              ERROR_INVALID_PARAMETER);
    // An import that nests too deep is refused whole.
    QString text;
    // Each line names a key one level deeper than the line before, and only the last one passes
    // the limit. The earlier, valid lines must not leave keys behind either.
    for (int i = 1; i <= MaxKeyDepth + 1; ++i)
        text += QStringLiteral("[HKEY_CURRENT_USER\\%1]\n").arg(chain(i));
    EXPECT_EQ(importText(text), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, u"d"));
}

TEST_F(Keys, QueryInfoGivesCountsAndLongestNameAndData)
{
    put(QStringLiteral("I"), QStringLiteral("Short"), REG_SZ, sz("x"));
    // 39 bytes of binary data are counted as they are; the other value has only 2, "x" and its
    // NUL.
    put(QStringLiteral("I"), QStringLiteral("LongerName"), REG_BINARY, QByteArray(39, '\1'));
    ASSERT_TRUE(Key::create(HKEY_LOCAL_MACHINE, u"I\\Sub"));
    ASSERT_TRUE(Key::create(HKEY_LOCAL_MACHINE, u"I\\Another"));
    Key k = Key::open(HKEY_LOCAL_MACHINE, u"I", KEY_READ);
    DWORD subs = 0, maxSub = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKey(k.handle(), &subs, &maxSub, &values, &maxName, &maxData), ERROR_SUCCESS);
    EXPECT_EQ(subs, 2u);
    // Name lengths leave out the NUL: "Another" has 7 characters and "LongerName" 10.
    EXPECT_EQ(maxSub, 7u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 10u);
    EXPECT_EQ(maxData, 39u);
}

TEST_F(Keys, DeleteKeyRefusesSubKeysAndDeleteTreeTakesThemAll)
{
    put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS\\Pulser"), QStringLiteral("PRF"), REG_SZ, sz("500"));
    put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS"), QStringLiteral("x"), REG_SZ, sz("1"));
    put(QStringLiteral("Software\\Sorvik2006\\Q\\Keep"), QStringLiteral("y"), REG_SZ, sz("1"));
    Key q = Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q", KEY_ALL_ACCESS);
    // Opened before the tree is deleted, so that the test has a handle whose key vanishes under
    // it.
    Key held = q.openSubKey(u"Korin3-5\\PreDGS\\Pulser", KEY_ALL_ACCESS);

    // PreDGS still holds Pulser, and RegDeleteKey takes only keys without sub-keys. The empty path
    // below would name the root itself, which is refused with the same code.
    EXPECT_EQ(RegDeleteKey(q.handle(), u"Korin3-5\\PreDGS"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteTree(q.handle(), u"korin3-5\\predgs"), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS"));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Korin3-5"));
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Keep", u"y"), QStringLiteral("1"));
    EXPECT_EQ(RegDeleteTree(q.handle(), u"Korin3-5\\PreDGS"), ERROR_FILE_NOT_FOUND);

    // A handle into the deleted subtree can no longer write anywhere.
    EXPECT_EQ(held.writeString(u"PRF", QStringLiteral("1")), ERROR_KEY_DELETED);
    // Korin3-5 lost its only sub-key with the tree, so the plain delete works now.
    EXPECT_EQ(RegDeleteKey(q.handle(), u"Korin3-5"), ERROR_SUCCESS);
    EXPECT_EQ(q.subKeyNames(), QStringList{QStringLiteral("Keep")});
}

TEST_F(Keys, OpenAndCreateAnswersAndDispositions)
{
    HKEY k = HKEY_NULL;
    DWORD disposition = 0;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    // A failed open must not leave anything in k that looks like a handle.
    EXPECT_EQ(k, HKEY_NULL);
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\", 0, KEY_ALL_ACCESS, &k, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(k);
    // Creating a key that exists opens it, whatever the spelling, and the disposition is what
    // tells the two outcomes apart.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"software\\sorvik2006", 0, KEY_READ, &k, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    // k keeps its old number after the close; using it again must be answered with an error, not
    // reach another key.
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(k, u"x", nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);

    // An empty part in the middle, at the start, or before the one permitted trailing backslash
    // makes the path malformed.
    for (const char* bad : {"a\\\\b", "\\a", "a\\\\"})
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QString::fromUtf8(bad), 0, KEY_ALL_ACCESS, &k, nullptr),
                  ERROR_BAD_PATHNAME)
            << bad;
    // The path is well formed but its single name of 256 characters is too long, hence a different
    // code.
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, QString(256, u'n'), 0, KEY_ALL_ACCESS, &k, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(Keys, AccessRightsOfTheHandleAreEnforced)
{
    put(QStringLiteral("A"), QStringLiteral("v"), REG_SZ, sz("1"));
    Key readOnly = Key::open(HKEY_LOCAL_MACHINE, u"A", KEY_READ);
    EXPECT_EQ(readOnly.writeString(u"v", QStringLiteral("2")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(readOnly.deleteValue(u"v"), ERROR_ACCESS_DENIED);
    // createSubKey reports failure through the returned Key, whose error() holds the code.
    EXPECT_EQ(readOnly.createSubKey(u"Sub").error(), ERROR_ACCESS_DENIED);
    Key setOnly = Key::open(HKEY_LOCAL_MACHINE, u"A", KEY_SET_VALUE);
    // The wrapper hides the code here: missing rights look like a missing value, and below like a
    // key without sub-keys.
    EXPECT_FALSE(setOnly.readString(u"v"));
    EXPECT_TRUE(setOnly.subKeyNames().isEmpty());
    EXPECT_EQ(setOnly.writeString(u"v", QStringLiteral("3")), ERROR_SUCCESS);
    // The read-only handle sees what the other handle wrote, so handles share the stored value and
    // hold no copy of their own.
    EXPECT_EQ(readOnly.readString(u"v"), QStringLiteral("3"));
}

TEST_F(Keys, ClassesRootIsAViewOfLocalMachineSoftwareClasses)
{
    HKEY k = HKEY_NULL;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    // One call creates the missing keys of the path and writes the unnamed value of the last one.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, u"CLSID\\{1}\\InprocServer32", REG_SZ, "lib.so"), ERROR_SUCCESS);
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{1}\\InprocServer32"),
              QStringLiteral("lib.so"));
    char buf[16];
    LONG size = sizeof buf;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, u"clsid\\{1}\\inprocserver32", buf, &size), ERROR_SUCCESS);
    // 7 bytes are the six letters of "lib.so" and the literal's own NUL, which the returned size
    // includes.
    EXPECT_EQ(QByteArray(buf, size), QByteArray("lib.so", 7));
    EXPECT_EQ(writeString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\Prog.Id\\CLSID", {}, QStringLiteral("{1}")),
              ERROR_SUCCESS);
    // An empty path opens the root itself. Prog.Id was written through HKEY_LOCAL_MACHINE and must
    // show up here, so the view works in both directions.
    EXPECT_EQ(Key::open(HKEY_CLASSES_ROOT, u"").subKeyNames(), (QStringList{"CLSID", "Prog.Id"}));
    EXPECT_EQ(deleteTree(HKEY_CLASSES_ROOT, u"CLSID\\{1}"), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{1}"));
}

TEST_F(Keys, TextIsStoredInTheSystemCodePageWithItsNul)
{
    ASSERT_EQ(writeString(HKEY_LOCAL_MACHINE, u"S", u"t", QStringLiteral("µm ±")), ERROR_SUCCESS);
    Key k = Key::open(HKEY_LOCAL_MACHINE, u"S");
    DWORD type = 0;
    // One byte for each character and one for the NUL make 5; in UTF-8 the µ and the ± would take
    // two bytes each.
    EXPECT_EQ(k.readBytes(u"t", &type), QByteArray("\xb5m \xb1", 5));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(k.readString(u"t"), QStringLiteral("µm ±"));
    // Another type is not text, and a 3-byte REG_DWORD no number.
    put(QStringLiteral("S"), QStringLiteral("b"), REG_BINARY, sz("x"));
    // A number needs exactly 4 bytes; with 3 the read gives nothing instead of a value padded out.
    put(QStringLiteral("S"), QStringLiteral("d"), REG_DWORD, QByteArray(3, '\0'));
    EXPECT_FALSE(k.readString(u"b"));
    EXPECT_FALSE(k.readDword(u"d"));
}

} // namespace
