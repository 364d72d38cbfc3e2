#include <vb/files.h>
#include <vb/filesystem.h>
#include <vb/variant.h>

#include <system/codepage.h>
#include <system/paths.h>
#include <testsupport/diskwrites.h>
#include <testsupport/hostfiles.h>
#include <testsupport/testroot.h>

#include "errorof.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vb;

// What reached the disk: every fsync of the process, by the path it synced.
// Defined here, it stands in for the C library's (which it calls) in every
// library of the test.
namespace {
QStringList& syncedPaths()
{
    static QStringList paths;
    return paths;
}
} // namespace

extern "C" int fsync(int fd)
{
    char link[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), link, PATH_MAX);
    if (n > 0)
        syncedPaths() << QFile::decodeName(QByteArray(link, int(n)));
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real ? real(fd) : 0;
}

// The system's file-to-file copy, counted; it can be made to copy only so
// many bytes and then refuse, as a system or a pair of file systems without
// it does.
namespace {
int g_copyCalls = 0;
int64_t g_copyAllowed = -1; // bytes it still copies; -1 any
} // namespace

extern "C" ssize_t copy_file_range(int in, off_t* inOff, int out, off_t* outOff, size_t len, unsigned flags)
{
    ++g_copyCalls;
    if (g_copyAllowed == 0) {
        errno = EXDEV;
        return -1;
    }
    if (g_copyAllowed > 0)
        len = std::min<size_t>(len, size_t(g_copyAllowed));
    using Real = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "copy_file_range"));
    const ssize_t got = real(in, inOff, out, outOff, len, flags);
    if (g_copyAllowed > 0 && got > 0)
        g_copyAllowed -= got;
    return got;
}

namespace {


QByteArray hostBytes(const QString& windowsPath) { return testsupport::readHostFile(sys::hostPath(windowsPath)); }

void writeHost(const QString& windowsPath, const QByteArray& bytes)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(windowsPath), bytes));
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Data"))); }
    void TearDown() override { Close(); }
    testsupport::TempRoot root_;
};

} // namespace

// Each value at its own 1-based position, byte for byte as VB lays it out.
TEST_F(Files, BinaryPutGetAtPositions)
{
    struct Case {
        const char* what;
        int32_t position;
        std::function<void(int16_t, int32_t)> put;
        QByteArray bytes;
        std::function<bool(int16_t, int32_t)> readsBack;
    };
    const Case cases[] = {
        {"Byte", 1, [](int16_t f, int32_t p) { Put(f, p, uint8_t(0x2D)); }, QByteArray("\x2D", 1),
         [](int16_t f, int32_t p) { uint8_t v = 0; Get(f, p, v); return v == 0x2D; }},
        {"Long", 2, [](int16_t f, int32_t p) { Put(f, p, int32_t(2)); }, QByteArray("\x02\0\0\0", 4),
         [](int16_t f, int32_t p) { int32_t v = 0; Get(f, p, v); return v == 2; }},
        {"fixed string", 6, [](int16_t f, int32_t p) { Put(f, p, FixedString(6, QStringLiteral("Korin3-5"))); },
         QByteArray("Korin3"), [](int16_t f, int32_t p) { FixedString v(6); Get(f, p, v); return v.text() == QStringLiteral("Korin3"); }},
        {"Single", 13, [](int16_t f, int32_t p) { Put(f, p, 25.4f); }, QByteArray("\x33\x33\xCB\x41", 4),
         [](int16_t f, int32_t p) { float v = 0; Get(f, p, v); return v == 25.4f; }},
        {"Integer", 17, [](int16_t f, int32_t p) { Put(f, p, int16_t(-2)); }, QByteArray("\xFE\xFF", 2),
         [](int16_t f, int32_t p) { int16_t v = 0; Get(f, p, v); return v == -2; }},
        {"Boolean", 19, [](int16_t f, int32_t p) { Put(f, p, True); }, QByteArray("\xFF\xFF", 2),
         [](int16_t f, int32_t p) { Bool v; Get(f, p, v); return v.value() == -1; }},
        {"Double", 21, [](int16_t f, int32_t p) { Put(f, p, 0.1); }, QByteArray("\x9A\x99\x99\x99\x99\x99\xB9\x3F", 8),
         [](int16_t f, int32_t p) { double v = 0; Get(f, p, v); return v == 0.1; }},
        {"padded fixed string", 29, [](int16_t f, int32_t p) { Put(f, p, FixedString(5, QStringLiteral(u"µm"))); },
         QByteArray("\xB5m   "), [](int16_t f, int32_t p) { FixedString v(5); Get(f, p, v); return v.text() == QStringLiteral(u"µm   "); }},
        {"byte array", 34, [](int16_t f, int32_t p) { Put(f, p, Array<uint8_t>::of({1, 2, 255})); }, QByteArray("\x01\x02\xFF"),
         [](int16_t f, int32_t p) { Array<uint8_t> v(1, 3); Get(f, p, v); return v == Array<uint8_t>::of({1, 2, 255}, 1); }},
        {"Integer array", 37, [](int16_t f, int32_t p) { Put(f, p, Array<int16_t>::of({300, -1})); }, QByteArray("\x2C\x01\xFF\xFF"),
         [](int16_t f, int32_t p) { Array<int16_t> v(0, 1); Get(f, p, v); return v(0) == 300 && v(1) == -1; }},
        // A text record: length, its bytes in the code page of its character set, the set.
        {"text record", 41,
         [](int16_t f, int32_t p) {
             const QByteArray text = sys::toAnsi(QStringLiteral(u"Иванов"), 204);
             Put(f, p, int16_t(text.size()));
             Put(f, NextPos, text);
             Put(f, NextPos, int16_t(204));
         },
         QByteArray("\x06\0\xC8\xE2\xE0\xED\xEE\xE2\xCC\0", 10),
         [](int16_t f, int32_t p) {
             int16_t n = 0, cs = 0;
             Get(f, p, n);
             QByteArray text(n, '\0');
             Get(f, NextPos, text);
             Get(f, NextPos, cs);
             return sys::fromAnsi(text, cs) == QStringLiteral(u"Иванов") && Seek(f) == p + 10;
         }},
        {"Variant Single", 51, [](int16_t f, int32_t p) { Put(f, p, Variant(2.5f)); }, QByteArray("\x04\0\0\0\x20\x40", 6),
         [](int16_t f, int32_t p) { Variant v; Get(f, p, v); return v.varType() == vbSingle && v.toSingle() == 2.5f; }},
    };

    const QString path = QStringLiteral("C:\\Data\\types.bin");
    const int16_t f = FreeFile();
    Open(path, OpenMode::Binary, f);
    QByteArray expected;
    for (const Case& c : cases) {
        c.put(f, c.position);
        expected.resize(c.position - 1, '\0');
        expected.append(c.bytes);
    }
    EXPECT_EQ(LOF(f), expected.size());
    EXPECT_EQ(Seek(f), expected.size() + 1);
    for (const Case& c : cases)
        EXPECT_TRUE(c.readsBack(f, c.position)) << c.what;
    Close(f);
    EXPECT_EQ(hostBytes(path), expected);

    // A variable-length string reads as many characters as it holds.
    Open(QStringLiteral("c:\\DATA\\TYPES.BIN"), OpenMode::Binary, f, 0, Access::Read);
    QString s(6, u' ');
    Get(f, 6, s);
    EXPECT_EQ(s, QStringLiteral("Korin3"));
    EXPECT_EQ(Loc(f), 11);
    Close(f);
}

TEST_F(Files, GetPastTheEndReadsZeros)
{
    writeHost(QStringLiteral("C:\\Data\\short.bin"), QByteArray("\x11\x22\x33", 3));
    Open(QStringLiteral("C:\\Data\\short.bin"), OpenMode::Binary, 1, 0, Access::Read);
    int32_t l = -1;
    Get(1, 2, l);
    EXPECT_EQ(l, 0x3322);
    EXPECT_TRUE(bool(Eof(1)));
    uint8_t b = 0;
    Get(1, 1, b);
    EXPECT_EQ(b, 0x11);
    EXPECT_FALSE(bool(Eof(1)));
    double d = 1;
    Get(1, 100, d);
    EXPECT_EQ(d, 0.0);
    Variant v(int16_t(5));
    Get(1, 50, v);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(LOF(1), 3); // reading never extends the file
    EXPECT_EQ(errorOf([] { Put(1, 1, uint8_t(0)); }), errPathFileAccess);
    Close(1);
}

// Probe data: 16-byte records, each a 16-bit type code and the value.
TEST_F(Files, RandomAccessVariantRecords)
{
    QByteArray file;
    auto record = [&](QByteArray r) { file.append(r.leftJustified(16, '\x5A')); };
    record(QByteArray("\x04\0\0\0\xA0\x40", 6));                 // Single 5
    record(QByteArray("\x04\0\0\0\x50\x41", 6));                 // Single 13
    record(QByteArray("\x05\0\0\0\0\0\0\0\x24\x40", 10));        // Double 10
    record(QByteArray("\x02\0\x0E\0", 4));                       // Integer 14
    record(QByteArray("\x02\0\x02\0", 4));                       // Integer 2
    record(QByteArray("\x03\0\x48\x0D\0\0", 6));                 // Long 3400
    record(QByteArray("\x05\0\0\0\0\0\0\x3C\xB7\x40", 10));      // Double 5948
    record(QByteArray("\x04\0\0\0\x34\x42", 6));                 // Single 45
    writeHost(QStringLiteral("C:\\Data\\DGS\\B2S.dgs"), file);

    Open(QStringLiteral("c:\\data\\dgs\\b2s.DGS"), OpenMode::Random, 3, 16, Access::Read);
    const float expected[] = {5, 13, 10, 14, 2, 3400, 5948, 45};
    const int types[] = {vbSingle, vbSingle, vbDouble, vbInteger, vbInteger, vbLong, vbDouble, vbSingle};
    for (int32_t r = 1; r <= 8; ++r) {
        Variant v;
        Get(3, r, v);
        EXPECT_EQ(v.varType(), types[r - 1]) << r;
        EXPECT_EQ(v.toSingle(), expected[r - 1]) << r;
    }
    EXPECT_EQ(Seek(3), 9);
    EXPECT_EQ(Loc(3), 8);
    Close(3);

    // Writing: the value starts its record, the rest of the record is zero.
    Open(QStringLiteral("C:\\Data\\out.dat"), OpenMode::Random, 3, 10);
    Put(3, 2, Variant(2.5));
    Put(3, 1, Variant(int16_t(7)));
    EXPECT_EQ(errorOf([] { Put(3, 3, Variant(QStringLiteral("longer than ten"))); }), errBadRecordLength);
    EXPECT_EQ(errorOf([] { Put(3, 0, Variant()); }), errBadRecordNumber);
    Close(3);
    EXPECT_EQ(hostBytes(QStringLiteral("C:\\Data\\out.dat")),
              QByteArray("\x02\0\x07\0\0\0\0\0\0\0" "\x05\0\0\0\0\0\0\0\x04\x40", 20));

    // Strings in a record carry their length; Variants of every kind read back.
    Open(QStringLiteral("C:\\Data\\out.dat"), OpenMode::Random, 3, 24);
    const Variant values[] = {Variant(QStringLiteral(u"Süd")), Variant(Bool(true)), Variant(uint8_t(200)),
                              Variant(int32_t(-70000)), Variant(Date{38719.5}), Variant(Currency{12345}),
                              Variant::null(), Variant()};
    int32_t r = 1;
    for (const Variant& v : values)
        Put(3, r++, v);
    Put(3, r, QStringLiteral("probe"));
    r = 1;
    for (const Variant& expectedValue : values) {
        Variant v;
        Get(3, r++, v);
        EXPECT_EQ(v, expectedValue) << r;
    }
    QString s;
    Get(3, r, s);
    EXPECT_EQ(s, QStringLiteral("probe"));
    Close(3);
    const QByteArray out = hostBytes(QStringLiteral("C:\\Data\\out.dat"));
    EXPECT_EQ(out.left(7), QByteArray("\x08\0\x03\0S\xFC" "d", 7));
    EXPECT_EQ(out.mid(8 * 24, 7), QByteArray("\x05\0probe", 7));
}

// Probe files: sixteen 16-byte records, a Single at the start of each.
TEST_F(Files, RecordNumbersPlaceSingles)
{
    Open(QStringLiteral("C:\\Data\\MWB45.pr1"), OpenMode::Random, 2, 16);
    for (int32_t r = 1; r <= 13; ++r)
        Put(2, r, 9999.0f);
    Put(2, 14, 4.4f);
    Put(2, 15, 13.0f);
    Put(2, 16, 45.0f);
    Close(2);
    const QByteArray bytes = hostBytes(QStringLiteral("C:\\Data\\MWB45.pr1"));
    ASSERT_EQ(bytes.size(), 256);
    float at208 = 0;
    std::memcpy(&at208, bytes.constData() + 208, 4);
    EXPECT_EQ(at208, 4.4f);
    EXPECT_EQ(bytes.mid(212, 12), QByteArray(12, '\0'));
    Open(QStringLiteral("C:\\Data\\mwb45.PR1"), OpenMode::Random, 2, 16, Access::Read);
    float angle = 0;
    Get(2, 16, angle);
    EXPECT_EQ(angle, 45.0f);
    Close(2);
}

TEST_F(Files, TextFiles)
{
    const QString path = QStringLiteral("C:\\Data\\log.txt");
    Open(path, OpenMode::Output, 4);
    Print(4, QStringLiteral(u"Gain = 12.5 dB"));
    Print(4, QStringLiteral("Range"), false);
    Print(4, QStringLiteral(" = 100"));
    Close(4);
    Open(path, OpenMode::Append, 4);
    Print(4, QStringLiteral(u"µs"));
    Close(4);
    EXPECT_EQ(hostBytes(path), QByteArray("Gain = 12.5 dB\r\nRange = 100\r\n\xB5s\r\n"));

    writeHost(path, "one\r\ntwo\nthree\rfour");
    Open(path, OpenMode::Input, 4);
    QStringList lines;
    while (!Eof(4))
        lines << LineInput(4);
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(errorOf([] { LineInput(4); }), errInputPastEndOfFile);
    EXPECT_EQ(errorOf([] { Print(4, QStringLiteral("x")); }), errBadFileMode);
    Close(4);
    Open(path, OpenMode::Output, 4);
    EXPECT_EQ(errorOf([] { LineInput(4); }), errBadFileMode);
    EXPECT_EQ(errorOf([] { Put(4, 1, int16_t(1)); }), errBadFileMode);
    Close(4);
    EXPECT_EQ(hostBytes(path), QByteArray());
}

TEST_F(Files, OpenAndNumberErrors)
{
    const QString missing = QStringLiteral("C:\\Data\\missing.par");
    EXPECT_EQ(errorOf([&] { Open(missing, OpenMode::Input, 1); }), errFileNotFound);
    EXPECT_EQ(errorOf([&] { Open(missing, OpenMode::Binary, 1, 0, Access::Read); }), errFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(missing))); // reading never creates a file
    EXPECT_EQ(errorOf([] { Open(QStringLiteral("C:\\Nowhere\\x.par"), OpenMode::Output, 1); }), errPathNotFound);
    EXPECT_EQ(errorOf([] { Open(QStringLiteral("D:\\x.par"), OpenMode::Output, 1); }), errBadFileNameOrNumber);
    EXPECT_EQ(errorOf([] { Open(QStringLiteral("C:\\Data"), OpenMode::Binary, 1); }), errPathFileAccess);
    EXPECT_EQ(errorOf([] { Open(QStringLiteral("C:\\Data\\a"), OpenMode::Random, 1, 40000); }), errBadRecordLength);
    EXPECT_EQ(errorOf([] { LOF(9); }), errBadFileNameOrNumber);
    EXPECT_EQ(errorOf([] { Close(9); }), errBadFileNameOrNumber);

    EXPECT_EQ(FreeFile(), 1);
    Open(QStringLiteral("C:\\Data\\a.bin"), OpenMode::Binary, 1);
    EXPECT_EQ(FreeFile(), 2);
    EXPECT_EQ(errorOf([] { Open(QStringLiteral("C:\\Data\\b.bin"), OpenMode::Binary, 1); }), errFileAlreadyOpen);
    EXPECT_EQ(errorOf([] { Open(QStringLiteral("C:\\DATA\\A.BIN"), OpenMode::Output, 2); }), errFileAlreadyOpen);
    EXPECT_EQ(errorOf([] { Seek(1, 0); }), errBadRecordNumber);
    Put(1, 5, int16_t(1));
    EXPECT_EQ(LOF(1), 6);
    Seek(1, 2);
    EXPECT_EQ(Seek(1), 2);
    Close(1);
    EXPECT_EQ(hostBytes(QStringLiteral("C:\\Data\\a.bin")), QByteArray("\0\0\0\0\x01\0", 6));
    // Write access keeps what the file holds.
    Open(QStringLiteral("C:\\Data\\a.bin"), OpenMode::Binary, 1, 0, Access::Write);
    Put(1, 1, uint8_t(7));
    EXPECT_EQ(errorOf([] { int16_t v; Get(1, 1, v); }), errPathFileAccess);
    Close(1);
    EXPECT_EQ(hostBytes(QStringLiteral("C:\\Data\\a.bin")), QByteArray("\x07\0\0\0\x01\0", 6));
}

TEST_F(Files, ReplacingFileTakesItsPlaceOnlyWhenClosed)
{
    const QString path = QStringLiteral("C:\\Data\\Setup.par");
    writeHost(path, "old settings");

    OpenReplacing(QStringLiteral("c:\\data\\SETUP.PAR"), OpenMode::Binary, 1);
    Put(1, 1, QByteArray("new"));
    EXPECT_EQ(LOF(1), 3);
    EXPECT_EQ(hostBytes(path), QByteArray("old settings")); // written, not yet renamed
    EXPECT_EQ(errorOf([&] { Open(path, OpenMode::Output, 2); }), errFileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { Kill(path); }), errPathFileAccess);
    Discard(1); // a failed save
    EXPECT_EQ(hostBytes(path), QByteArray("old settings"));

    OpenReplacing(path, OpenMode::Binary, 1);
    Put(1, 1, QByteArray("new"));
    Close(1);
    EXPECT_EQ(hostBytes(path), QByteArray("new"));
    // No temporary file stays behind, and the target kept its spelling.
    EXPECT_EQ(QDir(sys::hostPath(QStringLiteral("C:\\Data"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Setup.par")});

    // A new file in a folder spelled in another case.
    OpenReplacing(QStringLiteral("C:\\DATA\\Fresh.t06"), OpenMode::Random, 1, 4);
    Put(1, 2, int32_t(5));
    Close(1);
    EXPECT_EQ(hostBytes(QStringLiteral("C:\\Data\\Fresh.t06")), QByteArray("\0\0\0\0\x05\0\0\0", 8));
    EXPECT_EQ(errorOf([&] { OpenReplacing(path, OpenMode::Input, 1); }), errBadFileMode);
}

TEST_F(Files, AnotherWriterAddsToAReplacingFileThroughItsTemporary)
{
    const QString path = QStringLiteral("C:\\Data\\Map.t06");
    writeHost(path, "old");
    OpenReplacing(path, OpenMode::Binary, 1);
    Put(1, 1, QByteArray("head"));
    const QString temporary = ReplacingTemporary(1);
    EXPECT_NE(sys::hostPath(temporary), sys::hostPath(path));
    EXPECT_EQ(hostBytes(temporary), QByteArray("head")) << "flushed";
    Open(temporary, OpenMode::Binary, 2);
    Put(2, int32_t(LOF(2)) + 1, QByteArray("+data"));
    Close(2);
    EXPECT_EQ(LOF(1), 9);
    Put(1, 1, QByteArray("HEAD"));
    EXPECT_EQ(hostBytes(path), QByteArray("old"));
    Close(1);
    EXPECT_EQ(hostBytes(path), QByteArray("HEAD+data"));

    EXPECT_FALSE(AppendingTo(temporary)) << "closed";

    Open(path, OpenMode::Binary, 1);
    EXPECT_EQ(errorOf([] { ReplacingTemporary(1); }), errBadFileMode);
    EXPECT_FALSE(AppendingTo(path)) << "a file opened otherwise";
    Close(1);
}

// A head of many small records, each Put after the one before, reaches the
// system in one write; a Put elsewhere, a read and the length see them all.
TEST_F(Files, RecordsThatFollowEachOtherReachTheSystemInOneWrite)
{
    const QString path = QStringLiteral("C:\\Data\\Head.t06");
    OpenReplacing(path, OpenMode::Binary, 1);
    std::optional<testsupport::WritesUnder> writes(std::in_place, sys::hostPath(QStringLiteral("C:\\Data")));
    QByteArray expected(16, '\0');
    Put(1, 1, QByteArray(16, '\0'));
    int32_t pos = 17;
    for (int16_t i = 0; i < 100; ++i) {
        Put(1, pos, i);
        Put(1, pos + 2, float(i));
        expected += QByteArray(reinterpret_cast<const char*>(&i), 2);
        const float f = float(i);
        expected += QByteArray(reinterpret_cast<const char*>(&f), 4);
        pos += 6;
    }
    ReplacingTemporary(1); // what another writer would see
    EXPECT_EQ(writes->count(), 1) << "the 616 bytes in one write";
    int16_t back = 0;
    Get(1, 17 + 6 * 42, back);
    EXPECT_EQ(back, 42);
    EXPECT_EQ(LOF(1), 616);
    Put(1, 5, int32_t(616)); // back into the head, as the head's last words go
    Put(1, 700, uint8_t(7));  // past the end: the gap is zeros
    writes.reset();
    Close(1);
    std::memcpy(expected.data() + 4, "\x68\x02\0\0", 4);
    expected += QByteArray(700 - 617, '\0') + QByteArray("\x07", 1);
    EXPECT_EQ(hostBytes(path), expected);
}

// Records buffered while the disk fills: wherever they go out to the system,
// the refusal is "Disk full"; the length counts them meanwhile; and with room
// again the file, not whole, still leaves the old one in place. Another
// writer's refused write into the temporary is told the same way, by the
// file number, and what it added is cut off.
TEST_F(Files, AFullDiskIsToldWhereverBufferedWritesGoOutAndKeepsTheOldFile)
{
    const QString path = QStringLiteral("C:\\Data\\Full.t06");
    const QString folder = sys::hostPath(QStringLiteral("C:\\Data"));
    struct Case {
        const char* where;
        int64_t room;
        std::function<void()> step;
        bool closes = false;
    };
    const Case cases[] = {
        {"the temporary handed to another writer", 0, [] { ReplacingTemporary(1); }},
        {"a record read back", 0, [] { int32_t v = 0; Get(1, 5, v); }},
        {"a seek", 0, [] { Seek(1, 1); }},
        {"the close", 0, [] { Close(1); }, true},
        {"another writer's write", 400,
         [] {
             const QString temporary = ReplacingTemporary(1);
             {
                 const std::unique_ptr<QIODevice> other = AppendingTo(temporary);
                 ASSERT_TRUE(other);
                 EXPECT_EQ(other->write(QByteArray(100, 's')), -1);
             }
             EXPECT_EQ(hostBytes(temporary).size(), 400) << "what it added is cut off";
             LOF(1);
         }},
    };
    for (const Case& c : cases) {
        writeHost(path, "old");
        OpenReplacing(path, OpenMode::Binary, 1);
        for (int32_t i = 0; i < 100; ++i)
            Put(1, NextPos, i);
        {
            testsupport::FullDisk full(folder, c.room);
            EXPECT_EQ(LOF(1), 400) << c.where << ": the buffered records count";
            EXPECT_EQ(errorOf(c.step), errDiskFull) << c.where;
        }
        EXPECT_EQ(errorOf([] { Close(1); }), c.closes ? errBadFileNameOrNumber : errDiskFull) << c.where;
        EXPECT_EQ(hostBytes(path), QByteArray("old")) << c.where;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Full.t06")})
            << c.where << ": no temporary left";
    }
}

// A block of many megabytes goes to the disk in pieces as it is written; the
// file still holds it byte for byte, also where a later Put writes over its start.
TEST_F(Files, ALargeBlockInAReplacingFileLandsWhole)
{
    QByteArray block(9 * (1 << 20) + 3, '\0');
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 7919) >> 5);
    const QString path = QStringLiteral("C:\\Data\\Large.t06");
    writeHost(path, "old");
    OpenReplacing(path, OpenMode::Binary, 1);
    Put(1, 1, QByteArray(16, '\0'));
    Put(1, 17, block);
    Put(1, NextPos, int32_t(77));
    Put(1, 1, QByteArray("head"));
    EXPECT_EQ(hostBytes(path), QByteArray("old"));
    Close(1);
    const QByteArray written = hostBytes(path);
    EXPECT_TRUE(written == QByteArray("head") + QByteArray(12, '\0') + block + QByteArray("\x4d\0\0\0", 4))
        << written.size();
}

TEST_F(Files, AReplacedFileAndThenItsFolderReachTheDisk)
{
    const QString path = QStringLiteral("C:\\Data\\Synced.t06");
    writeHost(path, "old");
    const QString host = QFileInfo(sys::hostPath(path)).canonicalFilePath();
    syncedPaths().clear();
    OpenReplacing(path, OpenMode::Binary, 1);
    Put(1, 1, QByteArray("new"));
    Close(1);
    ASSERT_EQ(syncedPaths().size(), 2) << syncedPaths().join(u' ').toStdString();
    EXPECT_NE(syncedPaths()[0], QFileInfo(host).path()) << "the new file's bytes first";
    EXPECT_EQ(syncedPaths()[1], QFileInfo(host).path()) << "then the folder that holds its new name";

    // A discarded save renames nothing and syncs no folder.
    syncedPaths().clear();
    OpenReplacing(path, OpenMode::Binary, 1);
    Put(1, 1, QByteArray("lost"));
    Discard(1);
    EXPECT_FALSE(syncedPaths().contains(QFileInfo(host).path()));
    EXPECT_EQ(hostBytes(path), QByteArray("new"));
}

TEST_F(Files, SaveCutOffBeforeTheRenameLeavesTheOldFile)
{
    const QString path = QStringLiteral("C:\\Data\\Quolan.t06");
    writeHost(path, "the only copy");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The process ends between writing and renaming.
        OpenReplacing(path, OpenMode::Binary, 1);
        Put(1, 1, QByteArray(5000, 'n'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(hostBytes(path), QByteArray("the only copy"));
    // A left-over temporary file stays out of listings.
    EXPECT_EQ(Dir(QStringLiteral("C:\\Data\\*.*")), QStringLiteral("Quolan.t06"));
    EXPECT_EQ(Dir(), QString());

    // The next open in the folder removes it; the temporary of a save under
    // way in a process that runs (here pid 1), and files of other patterns, stay.
    const QDir folder(sys::hostPath(QStringLiteral("C:\\Data")));
    auto hidden = [&] {
        QStringList names = folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    ASSERT_EQ(hidden().size(), 1);
    EXPECT_TRUE(hidden().first().startsWith(QStringLiteral(".Quolan.t06.%1-").arg(child)));
    writeHost(QStringLiteral("C:\\Data\\.Other.par.1-7.tmp"), "running");
    writeHost(QStringLiteral("C:\\Data\\.notes.tmp"), "not ours");
    OpenReplacing(QStringLiteral("C:\\Data\\Other.par"), OpenMode::Binary, 2);
    Open(path, OpenMode::Binary, 1, 0, Access::Read);
    Close(1);
    const QStringList left = hidden();
    ASSERT_EQ(left.size(), 3) << left.join(u' ').toStdString();
    EXPECT_EQ(left[0], QStringLiteral(".Other.par.1-7.tmp"));
    EXPECT_TRUE(left[1].startsWith(QStringLiteral(".Other.par.%1-").arg(::getpid()))) << "open, so not stale";
    EXPECT_EQ(left[2], QStringLiteral(".notes.tmp"));
    Close(2);
    EXPECT_EQ(hidden(), (QStringList{QStringLiteral(".Other.par.1-7.tmp"), QStringLiteral(".notes.tmp")}));
}

// A control's own file beside a target: swept like a replacing file's
// temporary once its process is gone (with what a writer that replaces it
// whole left beside it), kept while it stands, removed when it goes.
TEST_F(Files, AFileBesideATargetIsKeptWhileItStandsAndSweptAfterAKill)
{
    const QString path = QStringLiteral("C:\\Data\\Floor.t06");
    const QDir folder(sys::hostPath(QStringLiteral("C:\\Data")));
    auto hidden = [&] {
        QStringList names = folder.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    };
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const TemporaryBeside mapFile(path);
        writeHost(mapFile.path(), "map");
        writeHost(mapFile.path() + QStringLiteral(".AbC123"), "half a rewrite");
        _exit(0); // killed before the save's end
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(hidden().size(), 2);
    EXPECT_TRUE(hidden().first().startsWith(QStringLiteral(".Floor.t06.%1-").arg(child)));
    {
        const TemporaryBeside mapFile(path);
        EXPECT_EQ(hidden(), QStringList{QFileInfo(sys::hostPath(mapFile.path())).fileName()}) << "the dead save's files go";
        writeHost(mapFile.path(), "map");
        OpenReplacing(path, OpenMode::Binary, 1);
        Put(1, 1, QByteArray("data"));
        Close(1);
        EXPECT_EQ(hostBytes(mapFile.path()), QByteArray("map")) << "an open in the folder leaves it";
    }
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(hostBytes(path), QByteArray("data"));
}

TEST_F(Files, LengthOfAFilePastFourGigabytesIsNotCutTo32Bits)
{
    const QString path = QStringLiteral("C:\\Data\\Big.par");
    writeHost(path, "abc");
    {
        QFile f(sys::hostPath(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize((qint64(1) << 32) + 3)); // sparse: no disk used
    }
    Open(path, OpenMode::Binary, 1, 0, Access::Read);
    EXPECT_EQ(LOF(1), (int64_t(1) << 32) + 3);
    Close(1);
    QFile::remove(sys::hostPath(path));
}

// A block copied from one file into another lands byte for byte where a Put
// of it would, whether the system copies it all, none of it, or refuses
// after a first part, and when it is copied in pieces.
TEST_F(Files, CopyBytesPutsAnotherFilesBytes)
{
    // More than one piece of the copy by hand and of the replacing file's
    // hand-over to the disk.
    QByteArray scan(9 * (1 << 20) + 5, '\0');
    for (qsizetype i = 0; i < scan.size(); ++i)
        scan[i] = char((i * 7919) >> 3);
    const QString source = QStringLiteral("C:\\Data\\scan.tmp");
    const QString target = QStringLiteral("C:\\Data\\Scan.t06");
    writeHost(source, QByteArray("skip") + scan);
    writeHost(target, "old");
    struct Case {
        const char* name;
        int64_t allowed;
        bool systemCopies;
        CopyBy by = CopyBy::System;
    };
    for (const Case c : {Case{"by the system", -1, true}, Case{"refused", 0, false},
                         Case{"refused after a part", 1000, true}, Case{"in pieces", -1, false, CopyBy::Pieces}}) {
        SCOPED_TRACE(c.name);
        g_copyCalls = 0;
        g_copyAllowed = c.allowed;
        OpenReplacing(target, OpenMode::Binary, 1);
        Put(1, 1, QByteArray("head"));
        int16_t head = 0;
        Get(1, 1, head); // the target's read buffer now holds its start
        Open(source, OpenMode::Binary, 2, 0, Access::Read);
        CopyBytes(2, 5, 1, 3, scan.size(), c.by);
        EXPECT_EQ(Loc(2), scan.size() + 4);
        EXPECT_FALSE(bool(Eof(2)));
        Close(2);
        EXPECT_EQ(Seek(1), scan.size() + 3);
        Put(1, NextPos, QByteArray("end"));
        QByteArray start(4, '\0');
        Get(1, 1, start);
        EXPECT_EQ(start, QByteArray("he") + scan.left(2)) << "not what was buffered before the copy";
        Close(1);
        EXPECT_EQ(g_copyCalls > 0, c.by == CopyBy::System);
        const QByteArray written = hostBytes(target);
        EXPECT_TRUE(written == QByteArray("he") + scan + "end") << written.size();
        if (c.systemCopies) {
            EXPECT_EQ(g_copyAllowed, c.allowed < 0 ? -1 : 0);
        }
    }
    g_copyAllowed = -1;

    // Past the end of the target: zeros up to the position. A source that
    // ends first: what it held is written, then 62.
    Open(target, OpenMode::Binary, 1);
    Open(source, OpenMode::Binary, 2, 0, Access::Read);
    CopyBytes(2, 1, 1, int32_t(LOF(1)) + 3, 4);
    EXPECT_EQ(errorOf([&] { CopyBytes(2, int32_t(scan.size()) + 1, 1, 1, 10); }), errInputPastEndOfFile);
    EXPECT_TRUE(bool(Eof(2)));
    EXPECT_EQ(errorOf([] { CopyBytes(1, 1, 2, 1, 1); }), errPathFileAccess) << "into a file open to read";
    Close();
    const QByteArray written = hostBytes(target);
    EXPECT_EQ(written.left(6), scan.right(4) + scan.mid(2, 2));
    EXPECT_EQ(written.right(6), QByteArray("\0\0skip", 6));
    Open(target, OpenMode::Random, 1, 4);
    Open(source, OpenMode::Binary, 2);
    EXPECT_EQ(errorOf([] { CopyBytes(2, 1, 1, 1, 1); }), errBadFileMode);
}
