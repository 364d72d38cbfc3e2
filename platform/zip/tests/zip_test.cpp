/*
 * Checks the archive class through its public calls. Most tests build an archive in memory with
 * put and commit, take its bytes, patch or cut them where damage is wanted, and open them again
 * with fromBytes, so that the reads work from the bytes alone. The on-disk test goes through
 * openFile under a temporary root and reopens the file to see what a commit, or its absence, left
 * there.
 */
#include "zip/archive.h"

#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/testroot.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// ZIP header numbers are stored low byte first. The bytes pass through uint8_t because char may be
// signed: 0x80 would otherwise widen to a negative int and spoil the upper bits. Both at and at +
// 1 must lie inside b.
uint16_t le16(const QByteArray& b, int at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// An archive holding entries of the given names (of 4 characters), made by
// renaming safe entries in the bytes, past our checks.
QByteArray rawArchive(const QList<QByteArray>& names)
{
    zip::Archive a = zip::Archive::create();
    QList<QByteArray> stand;
    for (int i = 0; i < names.size(); ++i) {
        // Padding the index to two digits keeps the temporary name at four characters for up to
        // 100 entries: 0 gives "e00e", 12 gives "e12e".
        stand << QByteArray("e") + QByteArray::number(i).rightJustified(2, '0') + "e";
        // A name of another length would disagree with the length field in the headers and shift
        // the offsets of what follows it.
        EXPECT_EQ(names[i].size(), 4);
        EXPECT_TRUE(a.put(QString::fromLatin1(stand[i]), QByteArray("evil")));
    }
    EXPECT_TRUE(a.commit());
    QByteArray bytes = a.bytes();
    // A ZIP name stands in the entry's local header and again in the central directory; replace
    // changes both occurrences at once.
    for (int i = 0; i < names.size(); ++i)
        bytes.replace(stand[i], names[i]);
    return bytes;
}

} // namespace

// The 600 wrong passwords are the hex numbers 0 to 257. A one-byte check lets about one in 256
// through, so some two of them are expected to reach the later checks of the data, which must
// refuse them.
TEST(Zip, EncryptedEntryInMemory)
{
    // A record body: a name, its terminator, a float.
    QByteArray body("abc", 4);
    const float factor = 0.1f;
    body.append(reinterpret_cast<const char*>(&factor), 4);

    zip::Archive a = zip::Archive::create();
    ASSERT_TRUE(a.put(QStringLiteral("Temblor"), body, QStringLiteral("3f9a07c1"), 5));
    ASSERT_TRUE(a.commit());
    const QByteArray bytes = a.bytes();
    ASSERT_GE(bytes.size(), 30);
    EXPECT_LE(bytes.size(), 1024);
    EXPECT_EQ(bytes.left(4), QByteArray("PK\x03\x04", 4));
    // The fixed part of a local header is 30 bytes, with the flags at 6 and the method at 8. The
    // name follows at 30 and stays readable, since the traditional method encrypts the data and
    // not the name.
    EXPECT_EQ(le16(bytes, 6) & 1, 1);  // encrypted
    EXPECT_EQ(le16(bytes, 8), 8);      // deflated
    EXPECT_EQ(bytes.mid(30, 7), QByteArray("Temblor"));
    EXPECT_FALSE(bytes.contains(QByteArray("abc")));

    std::optional<zip::Archive> b = zip::Archive::fromBytes(bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->entryNames(), QStringList{QStringLiteral("Temblor")});
    EXPECT_EQ(b->get(QStringLiteral("Temblor"), QStringLiteral("3f9a07c1")), body);
    EXPECT_EQ(b->get(0, QStringLiteral("3f9a07c1")), body);
    EXPECT_FALSE(b->get(QStringLiteral("Temblor")));
    // Some wrong passwords pass the one-byte check of the method; none may pass.
    for (int i = 0; i < 600; ++i)
        ASSERT_FALSE(b->get(0, QString::number(i, 16))) << i;
    EXPECT_FALSE(b->get(QStringLiteral("Other"), QStringLiteral("3f9a07c1")));
    EXPECT_FALSE(b->get(1, QStringLiteral("3f9a07c1")));
}

TEST(Zip, DamagedOrForeignBytesAreRefused)
{
    zip::Archive a = zip::Archive::create();
    ASSERT_TRUE(a.put(QStringLiteral("ASCANS"), QByteArray(4000, '\x7f')));
    ASSERT_TRUE(a.commit());
    QByteArray bytes = a.bytes();
    ASSERT_TRUE(zip::Archive::fromBytes(bytes));
    testsupport::keepFuzzSeed(QStringLiteral("deflated.zip"), bytes);
    EXPECT_FALSE(zip::Archive::fromBytes(QByteArray()));
    EXPECT_FALSE(zip::Archive::fromBytes(QByteArray("not an archive at all")));
    // The end record of a ZIP without a comment is 22 bytes long, so cutting 10 bytes leaves it
    // incomplete.
    EXPECT_FALSE(zip::Archive::fromBytes(bytes.left(bytes.size() - 10)));
    // Flip a byte of the compressed data: the entry no longer reads.
    bytes[40] = static_cast<char>(bytes[40] ^ 0x55);
    // Opening relies on the directory at the end, which the flipped byte does not touch, so the
    // damage shows only when the entry is read.
    std::optional<zip::Archive> c = zip::Archive::fromBytes(bytes);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->get(QStringLiteral("ASCANS")));
}

TEST(Zip, AddReplaceDeleteOnDisk)
{
    testsupport::TempRoot root;
    const QString path = QStringLiteral("C:\\Data\\scan.zip");
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Data")));
    EXPECT_FALSE(zip::Archive::openFile(path));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(path)));
    {
        std::optional<zip::Archive> a = zip::Archive::openFile(path, true);
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->put(QStringLiteral("ASCANS"), QByteArray("one")));
        ASSERT_TRUE(a->put(QStringLiteral("ZUNMAP"), QByteArray(1000, '\0'), {}, 0));
        ASSERT_TRUE(a->commit());
        EXPECT_EQ(a->get(QStringLiteral("ZUNMAP")), QByteArray(1000, '\0'));
        ASSERT_TRUE(a->put(QStringLiteral("ASCANS"), QByteArray("two")));
        ASSERT_TRUE(a->remove(QStringLiteral("ZUNMAP")));
        EXPECT_FALSE(a->remove(QStringLiteral("missing")));
        // Dropped without commit: the file keeps the first state.
    }
    {
        std::optional<zip::Archive> a = zip::Archive::openFile(QStringLiteral("c:\\DATA\\Scan.ZIP"));
        ASSERT_TRUE(a);
        // Both entries are still listed, so the replacement and the removal made before the drop
        // did not reach the file.
        EXPECT_EQ(a->entryNames(), (QStringList{QStringLiteral("ASCANS"), QStringLiteral("ZUNMAP")}));
        ASSERT_TRUE(a->put(QStringLiteral("ASCANS"), QByteArray("two")));
        ASSERT_TRUE(a->remove(QStringLiteral("ZUNMAP")));
        ASSERT_TRUE(a->commit());
    }
    std::optional<zip::Archive> a = zip::Archive::openFile(path);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->entryNames(), QStringList{QStringLiteral("ASCANS")});
    EXPECT_EQ(a->get(QStringLiteral("ASCANS")), QByteArray("two"));
    EXPECT_TRUE(a->contains(QStringLiteral("ASCANS")));
    EXPECT_FALSE(a->contains(QStringLiteral("ZUNMAP")));
}

TEST(Zip, EntryNamesCannotLeaveTheFolder)
{
    // ".." is refused as a whole part between separators, not as a substring, which is why "a..b"
    // passes. "C:x" has no separator but names a drive.
    struct Case { const char* name; bool safe; } cases[] = {
        {"x", true}, {"dir/x", true}, {"dir\\sub\\x", true}, {"dir/", true}, {"a..b", true},
        {"../x", false}, {"..\\x", false}, {"a/../../x", false}, {"..", false}, {"/etc/x", false},
        {"\\x", false}, {"C:x", false}, {"c:\\x", false}, {"", false}, {"a\nb", false},
    };
    zip::Archive a = zip::Archive::create();
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(zip::isSafeEntryName(name), c.safe) << c.name;
        if (!c.safe) {
            EXPECT_FALSE(a.put(name, QByteArray("x"))) << c.name;
        }
    }

    // An archive made elsewhere with such a name is not extracted at all.
    testsupport::TempRoot root;
    // "../x" has the four characters rawArchive needs, and the safe "fine" stands before it to
    // show whether anything is written ahead of the refusal.
    std::optional<zip::Archive> evil = zip::Archive::fromBytes(rawArchive({"fine", "../x"}));
    ASSERT_TRUE(evil);
    EXPECT_FALSE(evil->extractAll(QStringLiteral("C:\\Out\\In")));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(QStringLiteral("C:\\Out\\x"))));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(QStringLiteral("C:\\Out\\In\\fine"))));

    std::optional<zip::Archive> good = zip::Archive::fromBytes(rawArchive({"fine", "su/x"}));
    ASSERT_TRUE(good);
    ASSERT_TRUE(good->extractAll(QStringLiteral("C:\\Out\\In")));
    QFile f(sys::hostPath(QStringLiteral("C:\\Out\\In\\SU\\X")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("evil"));
}

TEST(Zip, ReadWithALimit)
{
    zip::Archive a = zip::Archive::create();
    ASSERT_TRUE(a.put(QStringLiteral("BIG"), QByteArray(100000, '\0')));
    ASSERT_TRUE(a.commit());
    auto r = zip::Archive::fromBytes(a.bytes());
    ASSERT_TRUE(r);
    // The limit is inclusive: 100000 bytes pass a limit of 100000 and fail one of 99999.
    EXPECT_EQ(r->getLimited(0, 100000)->size(), 100000);
    EXPECT_FALSE(r->getLimited(0, 99999).has_value());
    // A stated size that lies about the data is still caught by the read.
    QByteArray bytes = a.bytes();
    const int central = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // Offset 24 of a central header is the uncompressed size, low byte first. 100000 is 0x186A0,
    // so 0x10 in the low byte states 0x18610, or 99856, which a check of the stated size against
    // the limit would let through.
    bytes[central + 24] = 0x10; // the uncompressed size's low byte changed
    auto lying = zip::Archive::fromBytes(bytes);
    if (lying) {
        EXPECT_FALSE(lying->getLimited(0, 100000).has_value());
    }
}

TEST(Zip, EntriesOfAnotherEncryptionOrCompressionAreRefusedUnopened)
{
    zip::Archive a = zip::Archive::create();
    ASSERT_TRUE(a.put(QStringLiteral("REC"), QByteArray(300, 'r'), QStringLiteral("secret")));
    ASSERT_TRUE(a.commit());
    const QByteArray good = a.bytes();
    const int local = good.indexOf(QByteArray("PK\x03\x04", 4));
    const int central = good.lastIndexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_TRUE(local == 0 && central > 0);
    // The general-purpose flags (local +6, central +8) and the method (+8, +10).
    auto patched = [&](int localAt, int centralAt, uint16_t value, bool orFlags) {
        QByteArray b = good;
        // Both headers get the same value, so that the refusal cannot come from a mismatch between
        // them. Flags are added to those present, which keeps the encrypted bit set beside 0x40;
        // the method is replaced whole.
        for (int at : {local + localAt, central + centralAt}) {
            const uint16_t v = orFlags ? uint16_t(le16(b, at) | value) : value;
            b[at] = char(v & 0xFF);
            b[at + 1] = char(v >> 8);
        }
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool opens; // the archive opens; only the entry is refused
    };
    const Case cases[] = {
        {"strong encryption", patched(6, 8, 0x40, true), true},
        {"an unknown compression", patched(8, 10, 99, false), false},
    };
    // The unpatched bytes read with the same limit and password, so a refusal below comes from the
    // patch.
    ASSERT_TRUE(zip::Archive::fromBytes(good)->getLimited(0, 300, QStringLiteral("secret")));
    testsupport::keepFuzzSeed(QStringLiteral("encrypted.zip"), good);
    for (const auto& [what, bytes, opens] : cases) {
        auto r = zip::Archive::fromBytes(bytes);
        ASSERT_EQ(r.has_value(), opens) << what;
        if (!r)
            continue;
        // Read many times, as a store reads a record again and again: under
        // the address sanitizer a leak of each failed open shows at exit.
        for (int i = 0; i < 1000; ++i)
            ASSERT_FALSE(r->getLimited(0, 300, QStringLiteral("secret")).has_value()) << what;
    }
}
