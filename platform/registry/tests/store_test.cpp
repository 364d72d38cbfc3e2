/*
 * Exercises the registry through injected errors, a changing data root, nested transactions, a
 * damaged database file and the text format. Tests that need a ready store build on RegistryTest;
 * the others set up their own and reset the default store where they used it. A recurring check is
 * that a failed or uncommitted operation leaves earlier contents as they were.
 */
#include "fixture.h"

#include <testsupport/fuzzseeds.h>

#include <registry/textformat.h>

#include <testsupport/testroot.h>

#include <QFile>

using namespace reg;

namespace {

class Faults : public RegistryTest {};

TEST_F(Faults, InjectedFailuresAnswerTheirErrorAndChangeNothing)
{
    put(QStringLiteral("Software\\Sorvik2006"), QStringLiteral("Language"), REG_SZ, sz("07"));
    {
        // Full access refused, reading allowed: the language falls back.
        ScopedFault denied(
            {.op = FaultOp::OpenKey, .keyPath = QStringLiteral("hkey_local_machine\\software\\sorvik2006"),
             .access = KEY_SET_VALUE});
        // KEY_ALL_ACCESS includes the KEY_SET_VALUE right that the fault is set for, while
        // KEY_READ does not, so two opens give one hit. The fault's lower-case path also has to
        // match the mixed-case path used here.
        EXPECT_EQ(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", KEY_ALL_ACCESS).error(), ERROR_ACCESS_DENIED);
        EXPECT_TRUE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", KEY_READ));
        EXPECT_EQ(denied.hits(), 1);
    }
    // The fault ends with its scope, so the same open now succeeds.
    EXPECT_TRUE(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", KEY_ALL_ACCESS));

    // The key is opened before the fault is set, so the failure below comes from writing the
    // value.
    Key k = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Digital");
    {
        // One failing value write among others, once.
        ScopedFault write({.op = FaultOp::SetValue, .valueName = QStringLiteral("DACArray"),
                           .error = ERROR_WRITE_FAULT, .times = 1});
        EXPECT_EQ(k.writeBytes(u"DACArray", QByteArray(10, 'x')), ERROR_WRITE_FAULT);
        EXPECT_EQ(k.writeString(u"DacPoints", QStringLiteral("0")), ERROR_SUCCESS);
        // The refused write must not leave a value behind, not even an empty one.
        EXPECT_FALSE(k.readBytes(u"DACArray"));
        EXPECT_EQ(k.writeBytes(u"DACArray", QByteArray(10, 'x')), ERROR_SUCCESS) << "only the first write fails";
    }
    {
        ScopedFault create({.op = FaultOp::CreateKey,
                            .keyPath = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Sorvik2006\\Apps")});
        // The fault names no error of its own, and access denied is what the caller gets. The key
        // must not exist afterwards, since its creation was what failed.
        EXPECT_EQ(writeString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps", u"Quolan06", QStringLiteral("0")),
                  ERROR_ACCESS_DENIED);
        EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps"));
    }
    {
        ScopedFault query({.op = FaultOp::QueryValue, .valueName = QStringLiteral("Language"),
                           .error = ERROR_READ_FAULT});
        // The value is still stored, but a failed read gives no text; once the fault is gone it
        // reads as "07" again.
        EXPECT_FALSE(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", u"Language"));
    }
    EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006", u"Language"), QStringLiteral("07"));
}

// Has no store of its own, because these tests choose which store is in use.
class Stores : public ::testing::Test {};

TEST_F(Stores, TheDefaultStoreFollowsTheDataRoot)
{
    // Outlives the change of root below, to show what becomes of a handle from the earlier store.
    HKEY held = HKEY_NULL;
    {
        testsupport::TempRoot first;
        ASSERT_EQ(writeString(HKEY_CURRENT_USER, u"Software\\T", u"v", QStringLiteral("first")), ERROR_SUCCESS);
        EXPECT_TRUE(QFile::exists(first.path() + QStringLiteral("/registry.db")));
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\T", 0, KEY_READ, &held), ERROR_SUCCESS);
        // The second root takes over while the first still exists, so the default store has to
        // switch at this point and not when the first is destroyed.
        testsupport::TempRoot second;
        EXPECT_FALSE(readString(HKEY_CURRENT_USER, u"Software\\T", u"v")) << "a fresh store";
        EXPECT_EQ(RegQueryValueEx(held, u"v", nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE)
            << "handles of the old store are gone";
    }
    // Both temporary roots are gone here, so the default store is dropped before another test can
    // use it.
    resetDefaultStore();
}

TEST_F(Stores, TransactionKeepsAllOrNothing)
{
    testsupport::TempRoot root;
    // Opened before the transactions and used inside and after them; a rollback must leave the
    // handle usable.
    Key k = Key::create(HKEY_LOCAL_MACHINE, u"T");
    {
        Transaction t;
        ASSERT_TRUE(t.isActive());
        k.writeString(u"a", QStringLiteral("1"));
        {
            // Ends without a commit, which undoes "b" alone: "a" came before it and "c" after it,
            // and both are kept by the outer commit.
            Transaction inner;
            k.writeString(u"b", QStringLiteral("2"));
        } // rolled back to where the inner one began
        k.writeString(u"c", QStringLiteral("3"));
        EXPECT_EQ(t.commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(k.valueNames(), (QStringList{"a", "c"}));
    {
        // Also ends without a commit, so both the value "d" and the new sub-key must vanish.
        Transaction t;
        k.writeString(u"d", QStringLiteral("4"));
        ASSERT_TRUE(k.createSubKey(u"Sub"));
    }
    EXPECT_EQ(k.valueNames(), (QStringList{"a", "c"}));
    EXPECT_TRUE(k.subKeyNames().isEmpty());
    // The handle belongs to the default store, so it is closed before that store is reset.
    k.close();
    resetDefaultStore();
}

TEST_F(Stores, AnUnusableFileAnswersAnIoFailure)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("registry.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of the letter j are not a database, so opening must fail and later calls must
    // report it as an error code.
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    ScopedStore store(junk.fileName());
    EXPECT_FALSE(store.isOpen());
    HKEY k = HKEY_NULL;
    EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, u"X", &k), ERROR_REGISTRY_IO_FAILED);
}

class Text : public RegistryTest {};

// The values cover the forms a line can take: quoted text with escapes, a number, a list, plain
// hex, and hex for a text without its NUL. Equal exports before and after show that nothing was
// lost.
TEST_F(Text, ExportAndImportRoundTripEveryValueExactly)
{
    put(QStringLiteral("Software\\Sorvik2006"), QStringLiteral("Metric"), REG_SZ, sz("mm"));
    put(QStringLiteral("Software\\Sorvik2006"), QString(), REG_SZ, sz("quote \" back \\ tab\t µ"));
    // QByteArray("ab") holds two bytes without a NUL, unlike sz(), so it has to come out as hex:
    // 61 62.
    put(QStringLiteral("Software\\Sorvik2006"), QStringLiteral("No NUL"), REG_SZ, QByteArray("ab"));
    put(QStringLiteral("Software\\Sorvik2006"), QStringLiteral("Steps"), REG_DWORD, QByteArray("\2\0\0\0", 4));
    // The length is given because the data contains NULs: "a b", NUL, "c", NUL and the final NUL
    // make 7 bytes.
    put(QStringLiteral("Software\\Sorvik2006"), QStringLiteral("List"), REG_MULTI_SZ, QByteArray("a b\0c\0\0", 7));
    put(QStringLiteral("Software\\Sorvik2006\\CSMan"), QStringLiteral("Blue"), REG_BINARY, QByteArray("\0\0\xff", 3));
    // An empty value in a nested key checks that missing data and sub-keys survive too.
    put(QStringLiteral("Software\\Sorvik2006\\CSMan\\Empty"), QStringLiteral("e"), REG_NONE, QByteArray());

    QString text;
    ASSERT_EQ(exportText(HKEY_LOCAL_MACHINE, QStringLiteral("Software"), &text), ERROR_SUCCESS);
    testsupport::keepFuzzSeed(QStringLiteral("export.txt"), text.toUtf8());
    EXPECT_TRUE(text.contains(QStringLiteral("\"Metric\" = REG_SZ \"mm\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Steps\" = REG_DWORD 2\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"No NUL\" = REG_SZ hex: 61 62\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Blue\" = REG_BINARY 00 00 ff\n")));

    // Everything is deleted first, so the second export can contain only what the import wrote.
    ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, u"Software"), ERROR_SUCCESS);
    ASSERT_EQ(importText(text), ERROR_SUCCESS);
    QString again;
    ASSERT_EQ(exportText(HKEY_LOCAL_MACHINE, QStringLiteral("Software"), &again), ERROR_SUCCESS);
    EXPECT_EQ(again.toStdString(), text.toStdString());
}

TEST_F(Text, ImportIsAllOrNothingAndNamesTheBadLine)
{
    put(QStringLiteral("Keep"), QStringLiteral("v"), REG_SZ, sz("1"));
    // Line numbers count from 1 and include comment lines, which is why the case with "# note"
    // expects 3.
    const struct {
        const char* text;
        int line;
    } bad[] = {
        {"\"v\" = REG_SZ \"x\"\n", 1},                      // a value before any key
        {"[HKLM\\A]\n\"v\" = REG_SZ x\n", 2},               // text not quoted
        {"[HKLM\\A]\n\"v\" = REG_DWORD 4294967296\n", 2},   // too large
        {"[HKLM\\A]\n# note\n\"v\" = REG_BINARY 0g\n", 3},  // not hex
        {"[HKLM\\A]\n\"v = REG_SZ \"x\"\n", 2},             // unclosed name
        {"[HKXX\\A]\n", 1},                                 // unknown root
        {"[HKLM\\A]\n\"v\" = REG_SZ \"\\q\"\n", 2},         // unknown escape
        {"[-HKLM\\Keep]\n\"v\" = REG_SZ \"x\"\n", 2},       // value under a deleted key
        {"[HKLM\\A]\n\"v\" = REG_SZ \"x\"\n[HKLM\\A\\\\B]\n", 3}, // bad path, found when applied
    };
    for (const auto& c : bad) {
        int line = 0;
        EXPECT_NE(importText(QString::fromUtf8(c.text), &line), ERROR_SUCCESS) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"A")) << c.text;
        EXPECT_EQ(readString(HKEY_LOCAL_MACHINE, u"Keep", u"v"), QStringLiteral("1")) << c.text;
    }
    // Deleting the value "gone", which does not exist in the new key, is not an error.
    ASSERT_EQ(importText(QStringLiteral("[-HKLM\\Keep]\n[HKCU\\New]\n\"gone\" = -\n@ = REG_SZ \"d\"\n")), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"Keep"));
    EXPECT_EQ(readString(HKEY_CURRENT_USER, u"New"), QStringLiteral("d"));
}

} // namespace
