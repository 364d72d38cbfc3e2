/*
 * Checks that a key's subtree survives being saved to a block of bytes or a file and put back, and
 * that malformed blocks change nothing. SetUp writes a small tree, savedPreDgs turns part of it
 * into a block, and dump renders a subtree as text so that two places can be compared. The last
 * test builds blocks by hand and sends each through the check, the restore and the load from a
 * file, comparing an export of HKEY_LOCAL_MACHINE before and after.
 */
#include "fixture.h"

#include <registry/keyblock.h>
#include <registry/textformat.h>
#include <testsupport/fuzzseeds.h>

#include <QFile>
#include <QtEndian>

using namespace reg;

namespace {

// Gives each test a PreDGS key with an unnamed text, a number, and two sub-keys that hold text and
// binary data, one value being 3000 bytes long.
class Blocks : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS\\Pulser"), QStringLiteral("PRF"), REG_SZ,
            sz("500"));
        put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS\\Digital"), QStringLiteral("DACArray"),
            REG_BINARY, QByteArray(30, '\x7f'));
        put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS\\Digital"), QStringLiteral("Big"), REG_BINARY,
            QByteArray(3000, 'b'));
        put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS"), QString(), REG_SZ, sz("default"));
        put(QStringLiteral("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS"), QStringLiteral("n"), REG_DWORD,
            QByteArray("\1\0\0\0", 4));
    }

    // The subtree in text form, with the key's own path left out.
    static std::string dump(const char* key)
    {
        QString text;
        EXPECT_EQ(exportText(HKEY_LOCAL_MACHINE, QString::fromUtf8(key), &text), ERROR_SUCCESS);
        // The path is replaced by KEY in each section heading; otherwise equal trees under
        // different keys would never compare equal.
        return text.replace(QStringLiteral("HKEY_LOCAL_MACHINE\\") + QString::fromUtf8(key), QStringLiteral("KEY"))
            .toStdString();
    }

    // Needs the tree from SetUp. Besides returning the block it hands it to keepFuzzSeed as a
    // sample of a well-formed one.
    static QByteArray savedPreDgs()
    {
        Key k = Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS", KEY_ALL_ACCESS);
        QByteArray block;
        EXPECT_EQ(RegSaveKeyToBlock(k.handle(), &block), ERROR_SUCCESS);
        testsupport::keepFuzzSeed(QStringLiteral("predgs.block"), block);
        return block;
    }
};

TEST_F(Blocks, SavedKeyLoadsBackUnderAnotherKeyAsItWas)
{
    const QByteArray block = savedPreDgs();
    Key target = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Copy");
    // A restore replaces what the key held: neither this value nor OldSub may be left in the dump.
    target.writeString(u"old", QStringLiteral("replaced"));
    ASSERT_TRUE(target.createSubKey(u"OldSub"));
    ASSERT_EQ(RegRestoreKeyFromBlock(target.handle(), block), ERROR_SUCCESS);
    EXPECT_EQ(dump("Software\\Copy"), dump("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS"));
    EXPECT_FALSE(target.readString(u"old"));

    // Saving the copy gives the same bytes again.
    QByteArray again;
    // Equal bytes also show that the order of values and sub-keys is kept, which equal contents
    // alone would not.
    ASSERT_EQ(RegSaveKeyToBlock(target.handle(), &again), ERROR_SUCCESS);
    EXPECT_EQ(again, block);
}

TEST_F(Blocks, FileSaveLoadAndUnloadAsATemporaryKey)
{
    Key k = Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS", KEY_ALL_ACCESS);
    const QString file = path("hive.tmp");
    {
        QFile f(file); // a temporary name that exists already
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(RegSaveKey(k.handle(), file), ERROR_SUCCESS);
    // The file is as long as the block saved to memory from the same key, so nothing of the
    // earlier file or any extra header is in it.
    EXPECT_EQ(QFileInfo(file).size(), savedPreDgs().size());

    ASSERT_EQ(RegLoadKey(HKEY_LOCAL_MACHINE, u"NEW_HIVE", file), ERROR_SUCCESS);
    EXPECT_EQ(dump("NEW_HIVE"), dump("Software\\Sorvik2006\\Q\\Korin3-5\\PreDGS"));
    // A load left behind by an ended process is replaced; a real key is not.
    EXPECT_EQ(RegLoadKey(HKEY_LOCAL_MACHINE, u"NEW_HIVE", file), ERROR_SUCCESS);
    EXPECT_EQ(RegLoadKey(HKEY_LOCAL_MACHINE, u"Software", file), ERROR_ALREADY_EXISTS);
    // Software was created normally, not loaded, so unloading must refuse to remove it. The next
    // call shows that a load goes only directly below the root, not to a deeper path.
    EXPECT_EQ(RegUnLoadKey(HKEY_LOCAL_MACHINE, u"Software"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegLoadKey(HKEY_LOCAL_MACHINE, u"Software\\X", file), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegLoadKey(HKEY_LOCAL_MACHINE, u"Missing", path("nope")), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegUnLoadKey(HKEY_LOCAL_MACHINE, u"NEW_HIVE"), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, u"NEW_HIVE"));

    // The file is still usable after the unload, and may be restored under another root than the
    // one it was saved from.
    Key target = Key::create(HKEY_CURRENT_USER, u"Restored");
    ASSERT_EQ(RegRestoreKey(target.handle(), file), ERROR_SUCCESS);
    EXPECT_EQ(target.subKeyNames(), (QStringList{"Digital", "Pulser"}));
}

// Hostile blocks: each is refused as damaged and leaves the store as it was.
TEST_F(Blocks, DamagedOrHostileBlocksAreRefusedWithoutWritingAnything)
{
    // Writes the block format by hand. A key is its value count, the values (name, type, data
    // size, data), its sub-key count, then for each sub-key a name and a key of the same form.
    // Numbers are little-endian; names carry a 16-bit length, data a 32-bit one.
    struct Builder {
        QByteArray body;
        // The assignment converts the by-value parameter in place and yields it as an lvalue, so
        // its address can be taken in the same expression.
        void u16(quint16 v) { body.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); }
        void u32(quint32 v) { body.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); }
        void name(QByteArray n)
        {
            u16(quint16(n.size()));
            body.append(n);
        }
        void value(QByteArray n, quint32 type, QByteArray data)
        {
            name(n);
            u32(type);
            u32(quint32(data.size()));
            body.append(data);
        }
        QByteArray block() const
        {
            // The header is 8 bytes of magic and a 4-byte length that counts the body only, not
            // these 12 bytes.
            QByteArray b("SRVKREG1");
            quint32 len = qToLittleEndian(quint32(body.size()));
            b.append(reinterpret_cast<const char*>(&len), 4);
            return b + body;
        }
    };
    // One sub-key holding one value, written by hand the way a good block is.
    auto good = [](QByteArray subName, quint32 type = REG_SZ, QByteArray data = QByteArray("v\0", 2)) {
        // No values and one sub-key at the top, then the sub-key's name, its one value "x" and no
        // sub-keys. Cases vary the name, type or data and leave the rest valid.
        Builder b;
        b.u32(0);
        b.u32(1);
        b.name(subName);
        b.u32(1);
        b.value("x", type, data);
        b.u32(0);
        return b;
    };
    // Each level has no values and one sub-key "d", so the levels simply follow one another; the
    // two zeros after the loop close the innermost key. A loop lets the test build 100000 levels
    // without recursion of its own.
    auto nested = [](int depth) {
        Builder b;
        for (int i = 0; i < depth; ++i) {
            b.u32(0);
            b.u32(1);
            b.name("d");
        }
        b.u32(0);
        b.u32(0);
        return b.block();
    };

    Key target = Key::create(HKEY_LOCAL_MACHINE, u"Software\\Target");
    ASSERT_EQ(RegRestoreKeyFromBlock(target.handle(), good("Sub").block()), ERROR_SUCCESS)
        << "the hand-made layout is a valid one";
    ASSERT_EQ(RegRestoreKeyFromBlock(target.handle(), nested(64)), ERROR_SUCCESS);
    // Written after the last good restore, so a refused restore that had already cleared the key
    // would show in the comparison.
    target.writeString(u"keep", QStringLiteral("me"));

    QString everything;
    ASSERT_EQ(exportText(HKEY_LOCAL_MACHINE, QString(), &everything), ERROR_SUCCESS);

    QByteArray wrongLength = good("Sub").block();
    // Index 8 is the lowest byte of the length field, right behind the magic.
    wrongLength[8] = char(wrongLength[8] + 1);
    QByteArray truncated = good("Sub").block();
    truncated.chop(1);
    Builder hugeCount;
    // Announces 2147483647 values with none following; the count must be refused against the bytes
    // that are there.
    hugeCount.u32(0x7fffffff);
    Builder longData;
    longData.u32(1);
    longData.name("x");
    longData.u32(REG_BINARY);
    longData.u32(1000); // claims more bytes than follow
    longData.body.append(10, 'x');
    longData.u32(0);
    Builder duplicate;
    // The two names differ only in case, and so would be the same value in a key.
    duplicate.u32(2);
    duplicate.value("Same", REG_SZ, QByteArray("\0", 1));
    duplicate.value("SAME", REG_SZ, QByteArray("\0", 1));
    duplicate.u32(0);
    // Past the limits no setting needs: too many values, too many bytes in all.
    Builder manyValues;
    manyValues.u32(quint32(MaxBlockItems + 1));
    // The loop runs up to and including MaxBlockItems, which gives exactly the announced
    // MaxBlockItems + 1 values; the count is honest and only the limit is broken.
    for (qint64 i = 0; i <= MaxBlockItems; ++i)
        manyValues.value(QByteArray::number(i), REG_DWORD, QByteArray(4, '\0'));
    manyValues.u32(0);
    Builder bigValues;
    bigValues.u32(3);
    // Each value has just the size MaxBlockValueSize, so it is the total of the three that must be
    // refused.
    for (const char* n : {"a", "b", "c"})
        bigValues.value(n, REG_BINARY, QByteArray(MaxBlockValueSize, 'x'));
    bigValues.u32(0);

    const struct {
        const char* what;
        QByteArray block;
    } cases[] = {
        {"empty", QByteArray()},
        {"wrong magic", QByteArray("SRVKREG2") + good("Sub").block().mid(8)},
        {"length field disagrees", wrongLength},
        {"truncated", truncated},
        {"trailing bytes", good("Sub").block() + "x"},
        {"count beyond the bytes", hugeCount.block()},
        {"data beyond the bytes", longData.block()},
        {"separator in a key name", good("..\\..\\Software").block()},
        {"separator at the end", good("Sub\\").block()},
        {"empty key name", good("").block()},
        {"NUL in a key name", good(QByteArray("a\0b", 3)).block()},
        {"key name too long", good(QByteArray(256, 'k')).block()},
        {"invalid UTF-8 name", good("\xff\xfe").block()},
        {"unknown type", good("Sub", 0x99).block()},
        {"duplicate value names", duplicate.block()},
        {"nesting too deep", nested(MaxKeyDepth + 1)},
        {"nesting far too deep", nested(100000)},
        {"too many values", manyValues.block()},
        {"too many bytes", bigValues.block()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegCheckKeyBlock(c.block), ERROR_BADDB) << c.what;
        EXPECT_EQ(RegRestoreKeyFromBlock(target.handle(), c.block), ERROR_BADDB) << c.what;
        // The same file serves all cases, so it is truncated; the tail of a longer block would
        // otherwise change the next case.
        QFile f(path("hostile"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.block);
        // Closed before the load, so that the buffered bytes are in the file when it is read.
        f.close();
        EXPECT_EQ(RegLoadKey(HKEY_LOCAL_MACHINE, u"NEW_HIVE", f.fileName()), ERROR_BADDB) << c.what;
        QString after;
        ASSERT_EQ(exportText(HKEY_LOCAL_MACHINE, QString(), &after), ERROR_SUCCESS);
        // Compared once after both the restore and the load, so this covers the target key as well
        // as a NEW_HIVE left behind.
        EXPECT_EQ(after, everything) << c.what;
    }
    // A block that holds together but would put keys past the deepest level.
    EXPECT_EQ(RegCheckKeyBlock(nested(MaxKeyDepth)), ERROR_SUCCESS);
    // Target stands at level 2, so the deepest key would land at MaxKeyDepth + 2. The check sees
    // only the block and passes it; the restore knows the place and answers
    // ERROR_INVALID_PARAMETER, since the block itself is not damaged.
    EXPECT_EQ(RegRestoreKeyFromBlock(target.handle(), nested(MaxKeyDepth)), ERROR_INVALID_PARAMETER);
    QString after;
    ASSERT_EQ(exportText(HKEY_LOCAL_MACHINE, QString(), &after), ERROR_SUCCESS);
    EXPECT_EQ(after, everything);
}

} // namespace
