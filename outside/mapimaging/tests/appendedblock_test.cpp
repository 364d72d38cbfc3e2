// The framing of appended map data: a block written after other data and read
// back from its 1-based offset, and every way a block or an offset is refused.
#include <outside/mapimaging/appendedblock.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mapimaging;

namespace {

constexpr BlockKind kKind{{'T', 'S', 'T', '1'}, 3};

// Each call truncates the same data file, so a test holds one such file at a time. The QFile
// closes on return, which puts the bytes on disk before a reader opens the path.
QString fileWith(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("data.t06"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

TEST(AppendedBlock, AppendedAfterOtherDataAndReadFromItsOffset)
{
    QTemporaryDir dir;
    const QString path = fileWith(dir, QByteArray(422, 'x'));
    BlockWriter w;
    w.put(int32_t(-7));
    w.put(1.5f);
    w.put(uint16_t(9));
    ASSERT_TRUE(appendBlock(path, kKind, w.bytes()));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    // magic, version 3, length 10, the payload
    EXPECT_EQ(all.mid(422, 10), QByteArray("TST1\x03\x00\x0a\x00\x00\x00", 10));
    // Offsets count from 1, so the block behind 422 other bytes starts at 423, while mid() above
    // counts from 0.
    const auto payload = readBlock(path, 423, kKind);
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, w.bytes());
    BlockReader r(*payload);
    int32_t i = 0;
    float s = 0;
    uint16_t u = 0;
    EXPECT_TRUE(r.get(i) && r.get(s) && r.get(u));
    EXPECT_EQ(i, -7);
    EXPECT_EQ(s, 1.5f);
    EXPECT_EQ(u, 9);
    EXPECT_TRUE(r.done());
}

TEST(AppendedBlock, ABlockThatDoesNotMatchItsBytesOrAnOffsetOutsideIsRefused)
{
    // The framed block is 18 bytes: 4 of magic, 2 of version, 4 of length and 8 of payload. Behind
    // the 5 other bytes it starts at offset 6.
    const QByteArray good = frameBlock(kKind, QByteArray(8, 'p'));
    const QByteArray other = QByteArray(5, 'o');
    struct Case {
        const char* what;
        QByteArray file;
        int64_t offset;
    };
    QByteArray badMagic = other + good;
    // Index 5 is the first byte of the magic, right after the other bytes; index 9 below is the
    // low byte of the version, turning 3 into 4.
    badMagic[5] = 'X';
    QByteArray badVersion = other + good;
    badVersion[9] = 4;
    // Each case spoils one thing. The offset past the end is 5 + 18 + 1 = 24 in a file of 23
    // bytes, and the head-only file stops one byte short of the 10-byte head.
    const Case cases[] = {
        {"cut", other + good.left(good.size() - 1), 6},
        {"more bytes than its length", other + good + "!", 6},
        {"magic", badMagic, 6},
        {"version", badVersion, 6},
        {"offset before the block", other + good, 5},
        {"offset 0", other + good, 0},
        {"offset past the end", other + good, other.size() + good.size() + 1},
        {"head only", other + good.left(9), 6},
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
        EXPECT_FALSE(readBlock(fileWith(dir, c.file), c.offset, kKind)) << c.what;
    // The unspoilt bytes at the right offset are accepted, so the refusals above come from what
    // each case changed.
    EXPECT_TRUE(readBlock(fileWith(dir, other + good), 6, kKind));

    // A count past what is left refuses the field, and the reader stays failed.
    std::vector<int16_t> values;
    // Six bytes hold three int16 values, so four do not fit. The single get afterwards would fit,
    // and fails only because the reader has already failed.
    BlockReader r(QByteArray(6, '\0'));
    EXPECT_FALSE(r.getAll(values, 4));
    int16_t one = 0;
    EXPECT_FALSE(r.get(one));
    BlockReader negative(QByteArray(6, '\0'));
    EXPECT_FALSE(negative.getAll(values, -1));
}

// A sparse file of 2^31 - 1 bytes whose head claims all of it: refused from
// the head, without reading the payload.
TEST(AppendedBlock, AHugeFileIsRefusedFromItsHead)
{
    QTemporaryDir dir;
    const qint64 size = (qint64(1) << 31) - 1;
    const QString path = fileWith(dir, QByteArray(5, 'o'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    BlockWriter head;
    for (char c : kKind.magic)
        head.put(uint8_t(c));
    head.put(kKind.version);
    // The length leaves out the 5 bytes before the block and its 10-byte head, so it agrees with
    // the file's size and a length mismatch cannot be the reason for the refusal.
    head.put(uint32_t(size - 5 - 10));
    f.seek(5);
    f.write(head.bytes());
    // Growing the file by resize avoids writing 2 GB of payload.
    ASSERT_TRUE(f.resize(size));
    f.close();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(readBlock(path, 6, kKind));
    EXPECT_LT(clock.elapsed(), 50);
}

TEST(AppendedBlock, AMissingFileIsNeitherReadNorCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.t06"));
    // Appending needs a file that already exists; the last check shows that neither call left one
    // behind.
    EXPECT_FALSE(appendBlock(path, kKind, QByteArray("x")));
    EXPECT_FALSE(readBlock(path, 1, kKind));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
