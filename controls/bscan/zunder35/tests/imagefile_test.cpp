// The image file: the bytes a save writes, the round trip, the conversions
// of older versions, and files that must be refused.
#include "fixture.h"
#include "imagefile.h"

#include <testsupport/testroot.h>
#include <zip/archive.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

namespace zunder35::test {
namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller that
// goes on to read at fixed offsets should check the size first, as ByteExactSave does.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces any earlier content, because WriteOnly truncates, so a test can use one name for many
// files. ASSERT_TRUE leaves only this helper, not the calling test, and needs the void return
// type. The data reaches the disk when the QFile is destroyed at the end of the function.
void writeAll(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Reads a little-endian value at a byte offset. The copy through memcpy matters because the format
// does not align its fields: the version sits at byte 11 and the first float at 15. There is no
// bounds check, so pos + sizeof(T) must lie within the array.
template <class T>
T at(const QByteArray& b, qsizetype pos)
{
    T v;
    std::memcpy(&v, b.constData() + pos, sizeof v);
    return qFromLittleEndian(v);
}

// Overwrites a field in place without changing the size, so the length field at the start stays
// valid. T decides how many bytes are written, so the caller must pass the exact width of the
// field. data() detaches the array, which keeps other copies of the same bytes untouched.
template <class T>
void patch(QByteArray& b, qsizetype pos, T v)
{
    v = qToLittleEndian(v);
    std::memcpy(b.data() + pos, &v, sizeof v);
}

// The first four bytes hold the size of the whole file, these four included. An array put together
// from parts needs this last, or its stated length would be wrong as well as whatever the test
// changed.
void fixLength(QByteArray& b) { patch<uint32_t>(b, 0, uint32_t(b.size())); }

// Records a scan in one control and often loads it in a second one. The temporary folder belongs
// to the fixture, so files outlive the control that wrote them and vanish after the test.
class ImageFileTest : public BScanTest {
protected:
    // A small scan: P 4, a DAC curve (mode 2), some columns never reached.
    void record(bool rf = false, int16_t curveMode = 2, int16_t time = 0)
    {
        host.P = 4;
        host.rf = rf;
        host.curveMode = curveMode;
        host.curveValue = 300;
        place();
        ASSERT_TRUE(bool(ax->Initialize()));
        ax->setDate(QStringLiteral("17.12.2026"));
        ax->setComments(QStringLiteral("Nahtstück"));
        ax->setTime(time);
        ax->setEncoderName(QStringLiteral("Enc A"));
        // Each value is different and exact in a float, so a value stored at the wrong index shows
        // up, and so does one replaced while loading.
        for (int i = 0; i < 51; ++i)
            ax->setInstrument(int16_t(i), float(i) + 0.5f);
        ax->StartScan();
        // Both A-scans have P = 4 samples. Between them they hold 0 and 1022, the ends of the
        // amplitude range used in these tests.
        const std::vector<int16_t> a{100, 200, 300, 400}, b{500, 0, 7, 1022};
        ax->SetAScan(10, a); // columns 1..50 (the first is never reached)
        ax->SetAScan(20, b);
        ax->StopScan();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Walks the file with a cursor p that moves past each field in turn. The fixed part is 4 bytes of
// length, 7 of tag, 4 of version and 51 floats, so the first text starts at 15 + 51 * 4 = 219.
// After that the offsets depend on the texts.
TEST_F(ImageFileTest, ByteExactSave)
{
    record();
    ax->SaveToFile(path("scan.bsc"));
    ASSERT_TRUE(ctrl->lastSaveSucceeded());
    const QByteArray f = readAll(path("scan.bsc"));
    ASSERT_GT(f.size(), 300);
    EXPECT_EQ(at<uint32_t>(f, 0), uint32_t(f.size()));
    EXPECT_EQ(f.mid(4, 7), encodeTag(false));
    EXPECT_EQ(decodeTag(f.mid(4, 7)), "TBi2005");
    EXPECT_NE(f.mid(4, 7), "TBi2005"); // not stored as it reads
    EXPECT_EQ(f.mid(11, 4), QByteArray("\x03\x00\x00\x00", 4));
    qsizetype p = 15;
    for (int i = 0; i < 51; ++i, p += 4) {
        // The float is read as its 32 stored bits and then copied into a float, so that the byte
        // order is handled on an integer.
        const uint32_t u = at<uint32_t>(f, p);
        float v;
        std::memcpy(&v, &u, 4);
        EXPECT_FLOAT_EQ(v, float(i) + 0.5f);
    }
    // A text is a 16-bit byte count followed by its bytes, with no terminator. The cursor moves by
    // the expected length, not the stored one, so one wrong text makes the later checks fail as
    // well.
    auto str = [&](const QByteArray& expected) {
        EXPECT_EQ(at<int16_t>(f, p), expected.size());
        EXPECT_EQ(f.mid(p + 2, expected.size()), expected);
        p += 2 + expected.size();
    };
    str("17.12.2026");
    // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part
    // of the \xfc escape. The umlaut takes one byte, so the stored length counts characters of the
    // code page and not UTF-8 bytes.
    str("Nahtst\xfc" "ck"); // Windows-1252
    EXPECT_EQ(at<int32_t>(f, p), 0); // charset
    EXPECT_EQ(at<int32_t>(f, p + 4), 0); // unit
    // The explicit length 4 is needed because the bytes start with zeros, at which a plain C
    // string would end.
    EXPECT_EQ(f.mid(p + 8, 4), QByteArray("\x00\x00\xc8\x42", 4)); // 100.0f
    EXPECT_EQ(f.mid(p + 12, 4), QByteArray("\x00\x00\xa0\x41", 4)); // 20.0f
    EXPECT_EQ(at<int16_t>(f, p + 16), 45);
    EXPECT_EQ(at<int16_t>(f, p + 18), 0);
    EXPECT_EQ(at<int16_t>(f, p + 20), 0); // colour mode
    EXPECT_EQ(at<int16_t>(f, p + 22), 0); // time flag: the name follows
    p += 24;
    str("Enc A");
    EXPECT_EQ(at<int32_t>(f, p), 0);     // RF
    EXPECT_EQ(at<int32_t>(f, p + 4), 4); // P
    EXPECT_EQ(at<int16_t>(f, p + 8), 2); // curve mode
    p += 10;
    // The curve always takes 400 entries here, 800 bytes, although the A-scans have only P = 4
    // samples.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(at<int16_t>(f, p + i * 2), 300);
    p += 800;
    // K is the byte length of the first archive. The second has no length of its own and runs to
    // the end of the file, so a wrong K damages both.
    const uint32_t K = at<uint32_t>(f, p);
    p += 4;
    auto ascans = zip::Archive::fromBytes(f.mid(p, K));
    auto map = zip::Archive::fromBytes(f.mid(p + K));
    ASSERT_TRUE(ascans && map);
    EXPECT_EQ(ascans->entryNames(), QStringList{"ASCANS"});
    EXPECT_EQ(map->entryNames(), QStringList{"ZUNMAP"});
    QByteArray expected;
    auto put16 = [&](int16_t v) {
        v = qToLittleEndian(v);
        expected.append(reinterpret_cast<const char*>(&v), 2);
    };
    const Layout& l = *ctrl->layout();
    // The stream has no column index: an empty column is the single value -1 and a filled one is
    // its P samples. A reader can only find column c by going through the columns before it.
    for (int c = 0; c < l.G; ++c) {
        if (!ctrl->columns().hasData(c)) {
            put16(-1);
            continue;
        }
        for (int16_t s : ctrl->columns().column(c))
            put16(s);
    }
    EXPECT_EQ(*ascans->get(0), expected);
    EXPECT_EQ(ascans->get(0)->left(2), QByteArray("\xff\xff", 2)); // column 0 never reached
    // One byte per pixel, H rows of R bytes, with no header of its own.
    EXPECT_EQ(map->get(0)->size(), l.H * l.R);
    EXPECT_EQ(*map->get(0), QByteArray(reinterpret_cast<const char*>(ctrl->image().bits()), l.H * l.R));
}

// Saves in one control and loads in a fresh one, so nothing that is compared afterwards can be
// left over from the recording.
TEST_F(ImageFileTest, RoundTrip)
{
    record();
    ax->SaveToFile(path("scan.bsc"));
    // Copies of the columns and the pixels are taken now, because the control that owns them goes
    // away with the reset and Unload below.
    const ColumnStore saved = ctrl->columns();
    const QByteArray image(reinterpret_cast<const char*>(ctrl->image().bits()), ctrl->image().byteCount());
    ax.reset();
    form.Unload();

    BScanTest::place(zunPostProcessing);
    // Inspection-only and post-processing-only members do nothing in the other mode.
    std::vector<std::string> events;
    // The name is captured by value because the binding ends with each turn of the loop, while the
    // connected lambda runs much later, during the load.
    for (auto [sig, name] :
         {std::pair{&CZunder35Ctrl::SnapCountChanged, "snap"}, {&CZunder35Ctrl::AScanClosed, "closed"},
          {&CZunder35Ctrl::ROIChanged, "roi"}, {&CZunder35Ctrl::GainChangeEvent, "gain"},
          {&CZunder35Ctrl::FilterChanged, "filter"}})
        QObject::connect(ctrl, sig, [&events, n = name] { events.push_back(n); });
    QObject::connect(ctrl, &CZunder35Ctrl::NewMeasurement,
                     [&](int32_t m) { events.push_back("meas" + std::to_string(m)); });
    ASSERT_TRUE(bool(ax->LoadFromFile(path("scan.bsc"))));
    // The order is part of the check: a host hears of the snapshots and the closed A-scan first,
    // then of region and gain, then of length (0) and depth (1), and of the filter last.
    EXPECT_EQ(events, (std::vector<std::string>{"snap", "closed", "roi", "gain", "meas0", "meas1", "filter"}));
    EXPECT_TRUE(bool(ax->Initialized()));
    EXPECT_EQ(ax->Comments(), QStringLiteral("Nahtstück"));
    EXPECT_EQ(ax->EncoderName(), QStringLiteral("Enc A"));
    EXPECT_FLOAT_EQ(ax->Instrument(50), 50.5f);
    for (int c = 0; c < saved.columns(); ++c) {
        // hasData is asserted before the samples are compared, so column() is read only where both
        // stores have data.
        ASSERT_EQ(ctrl->columns().hasData(c), saved.hasData(c)) << c;
        if (saved.hasData(c)) {
            ASSERT_TRUE(std::equal(saved.column(c).begin(), saved.column(c).end(), ctrl->columns().column(c).begin()));
        }
    }
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ctrl->image().bits()), ctrl->image().byteCount()), image);
    // Written by version 3: curve mode 2 comes back as 1 with offsets +2 and -2.
    EXPECT_EQ(ctrl->curveMode(), 1);
    // The file holds 27.5, 28.5 and 29.5 here, from record(), so these three values can only come
    // from the conversion during loading.
    EXPECT_FLOAT_EQ(ax->Instrument(27), 2);
    EXPECT_FLOAT_EQ(ax->Instrument(28), -2);
    EXPECT_FLOAT_EQ(ax->Instrument(29), 0);
    // Saving in post-processing does nothing.
    ax->SaveToFile(path("again.bsc"));
    EXPECT_FALSE(QFile::exists(path("again.bsc")));
}

// Each case is saved as version 3 and loaded again. Whatever the mode was, it comes back as 1, and
// the old mode survives only as a pair of offsets in values 27 and 28, such as +8 and -8 for mode
// 5. Mode 1 itself gives 0.
TEST_F(ImageFileTest, CurveModeConversions)
{
    struct Case {
        bool rf;
        int16_t mode;
        float offset;
    };
    for (const Case& c : {Case{false, 5, 8}, Case{true, 3, 1}, Case{false, 12, 7}, Case{false, 1, 0}}) {
        record(c.rf, c.mode);
        // Before saving, the RF case already reads 9 although the host gave 3, so the offset of 1
        // belongs to that combination and not to a plain mode 3.
        EXPECT_EQ(ctrl->curveMode(), c.rf ? 9 : c.mode);
        ax->SaveToFile(path("c.bsc"));
        ax.reset();
        form.Unload();
        BScanTest::place(zunPostProcessing);
        ASSERT_TRUE(bool(ax->LoadFromFile(path("c.bsc"))));
        EXPECT_EQ(ctrl->curveMode(), 1);
        EXPECT_FLOAT_EQ(ax->Instrument(27), c.offset) << c.mode;
        EXPECT_FLOAT_EQ(ax->Instrument(28), -c.offset) << c.mode;
        // The control must be gone before the next turn, because record() places a new one.
        ax.reset();
        form.Unload();
    }
}

// Turns a version 3 file into a version 4 one by changing only the version number at byte 11.
// Loading then replaces three values: 9 becomes 56 in value 4, 10 becomes 22 in value 14 and 2
// becomes 112 in value 5.
TEST_F(ImageFileTest, VersionFourValues)
{
    record(false, 0, 1); // no curve, no encoder name
    ax->setInstrument(4, 9);
    ax->setInstrument(14, 10);
    ax->setInstrument(5, 2);
    ax->SaveToFile(path("v3.bsc"));
    QByteArray f = readAll(path("v3.bsc"));
    patch<int32_t>(f, 11, 4);
    writeAll(path("v4.bsc"), f);
    ax.reset();
    form.Unload();
    BScanTest::place(zunPostProcessing);
    ASSERT_TRUE(bool(ax->LoadFromFile(path("v4.bsc"))));
    EXPECT_FLOAT_EQ(ax->Instrument(4), 56);
    EXPECT_FLOAT_EQ(ax->Instrument(14), 22);
    EXPECT_FLOAT_EQ(ax->Instrument(5), 112);
    EXPECT_EQ(ax->EncoderName(), QString());
    // Value 5 stays with Mode08.
    patch<int32_t>(f, 11, 4);
    // The tag tells the two variants apart. Both tags take 7 bytes, so the offsets and the length
    // field stay right.
    f.replace(4, 7, encodeTag(true));
    writeAll(path("v4-08.bsc"), f);
    ax->setMode08(vb::True);
    ASSERT_TRUE(bool(ax->LoadFromFile(path("v4-08.bsc"))));
    EXPECT_FLOAT_EQ(ax->Instrument(5), 2);
    // The other variant is refused, both ways.
    EXPECT_FALSE(bool(ax->LoadFromFile(path("v4.bsc"))));
    ax->setMode08(vb::False);
    EXPECT_FALSE(bool(ax->LoadFromFile(path("v4-08.bsc"))));
}

// record() does set the name "Enc A", but with time flag 1 the save leaves it out. The search
// works on the raw bytes because texts are stored uncompressed; only the A-scans and the map are
// in archives.
TEST_F(ImageFileTest, TimeFlagStoresNoName)
{
    record(false, 0, 1);
    ax->SaveToFile(path("t.bsc"));
    const QByteArray f = readAll(path("t.bsc"));
    EXPECT_FALSE(f.contains("Enc A"));
}

// Goes through saves that must not write, in the order nothing to save, no folder and a blocked
// target, and then shows that a normal save still works.
TEST_F(ImageFileTest, FailedSaveLeavesTheFile)
{
    record();
    // Not dirty yet in a fresh Initialize: nothing is written.
    ASSERT_TRUE(bool(ax->Initialize()));
    ax->SaveToFile(path("none.bsc"));
    EXPECT_FALSE(QFile::exists(path("none.bsc")));
    ax->StartScan();
    ax->SetAScan(10, std::vector<int16_t>{1, 2, 3, 4});
    // A folder that does not exist: no file, and the control knows.
    ax->SaveToFile(path("missing/scan.bsc"));
    EXPECT_FALSE(ctrl->lastSaveSucceeded());
    // The folder must not be created on the way either, since then the path could exist.
    EXPECT_FALSE(QFile::exists(path("missing/scan.bsc")));
    // A target that cannot be replaced (a folder of that name) stays as it was.
    QDir(dir.path()).mkpath(QStringLiteral("busy.bsc/inside"));
    // The folder has another folder inside, so it can neither be overwritten as a file nor be
    // removed as an empty directory.
    ax->SaveToFile(path("busy.bsc"));
    EXPECT_FALSE(ctrl->lastSaveSucceeded());
    EXPECT_TRUE(QDir(path("busy.bsc/inside")).exists());
    // Only files are counted, so the folder busy.bsc does not matter. Hidden is included to catch
    // temporary files whose names start with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0); // no partial file left
    // Loading in inspection does nothing.
    ax->SaveToFile(path("ok.bsc"));
    // Nothing was recorded since the two failed saves, so this also shows that a failure leaves
    // the data waiting to be saved.
    EXPECT_TRUE(ctrl->lastSaveSucceeded());
    EXPECT_FALSE(bool(ax->LoadFromFile(path("ok.bsc"))));
    // The refused call leaves the recorded image in place, unlike a bad file in post-processing,
    // which clears it.
    EXPECT_TRUE(bool(ax->Initialized()));
}

// A file of the known layout (no texts, time flag 1, no curve) from its two archives.
QByteArray assemble(const QByteArray& header, const QByteArray& ascans, const QByteArray& map)
{
    // The 261 bytes are 219 up to the texts, 2 + 2 for two empty text lengths, 24 for geometry and
    // flags, 10 for RF, P and curve mode, and 4 for K. K is then overwritten with the new
    // archive's length.
    QByteArray f = header.left(261);
    patch<uint32_t>(f, 257, uint32_t(ascans.size()));
    f += ascans + map;
    fixLength(f);
    return f;
}

// Builds an archive in memory with the entries in the given order, each with the same password.
// The bytes are taken after commit().
QByteArray archive(std::initializer_list<std::pair<QString, QByteArray>> entries, const QString& password = {})
{
    zip::Archive a = zip::Archive::create();
    for (const auto& [name, data] : entries)
        a.put(name, data, password);
    a.commit();
    return a.bytes();
}

// Makes one good file, proves that it loads, and then changes one thing per case, so a refusal
// comes from that change and not from the way the file was put together.
TEST_F(ImageFileTest, HostileFilesAreRefused)
{
    host.P = 4;
    place();
    ASSERT_TRUE(bool(ax->Initialize()));
    ax->setTime(1);
    ax->StartScan();
    ax->SetAScan(50, std::vector<int16_t>{9, 9, 9, 9});
    ax->StopScan();
    ax->SaveToFile(path("good.bsc"));
    const QByteArray good = readAll(path("good.bsc"));
    ASSERT_EQ(at<int16_t>(good, 255), 0); // the layout assemble() expects
    // Taken by value, because the cases below still need H and R after this control is gone.
    const Layout l = *ctrl->layout();
    const uint32_t K = at<uint32_t>(good, 257);
    const QByteArray ascans = good.mid(261, K), map = good.mid(261 + K);
    const QByteArray stream = *zip::Archive::fromBytes(ascans)->get(0);
    const QByteArray bitmap = *zip::Archive::fromBytes(map)->get(0);
    ax.reset();
    form.Unload();
    BScanTest::place(zunPostProcessing);
    ASSERT_TRUE(bool(ax->LoadFromFile(path("good.bsc"))));

    // Works on a copy, so the cases do not affect each other. The type of the value sets the field
    // width: an int16_t at 219 hits only the length of the first text.
    auto patched = [&](qsizetype pos, auto value) {
        QByteArray f = good;
        patch(f, pos, value);
        return f;
    };
    // The offsets are 219 for the first text's length, 231 for S, 251 for P and 257 for K.
    // Archives made anew go through assemble(), so K and the file length are right and the reader
    // has to find the fault inside. The short stream lacks its last 16-bit value, the long one has
    // one empty-column mark too many, and the large map exceeds H * R by a single byte.
    const std::pair<const char*, QByteArray> cases[] = {
        {"a byte short", [&] { QByteArray f = good; f.chop(1); return f; }()},
        {"a byte long", good + QByteArray(1, '\0')},
        {"K past the end", patched(257, uint32_t(good.size()))},
        {"two entries", assemble(good, archive({{"ASCANS", stream}, {"MORE", "x"}}), map)},
        {"another name", assemble(good, archive({{"ASCANX", stream}}), map)},
        {"a password", assemble(good, archive({{"ASCANS", stream}}, QStringLiteral("pw")), map)},
        {"an inflation bomb", assemble(good, archive({{"ASCANS", QByteArray(64 << 20, '\0')}}), map)},
        {"a bomb of a map", assemble(good, ascans, archive({{"ZUNMAP", QByteArray(l.H * l.R + 1, '\0')}}))},
        {"a short stream", assemble(good, archive({{"ASCANS", stream.chopped(2)}}), map)},
        {"a long stream", assemble(good, archive({{"ASCANS", stream + QByteArray("\xff\xff", 2)}}), map)},
        {"P 0", patched(251, int32_t(0))},
        {"long A-scans stated over a short stream", patched(251, int32_t(32772))},
        {"S 0", patched(231, uint32_t(0))},
        {"a negative string length", patched(219, int16_t(-1))},
        {"no map", assemble(good, ascans, QByteArray())},
    };
    Q_UNUSED(bitmap);
    for (const auto& [name, bytes] : cases) {
        writeAll(path("bad.bsc"), bytes);
        EXPECT_FALSE(bool(ax->LoadFromFile(path("bad.bsc")))) << name;
        // good.bsc was loaded just before the first case, so a refused file must also drop the
        // image that was there, and not only report failure.
        EXPECT_FALSE(bool(ax->Initialized())) << name;
        EXPECT_EQ(forms::test::grab(*ctrl->Window()).pixelColor(300, 130), QColor(Qt::white)) << name;
    }
    // Loading must not create the file it was asked to read.
    EXPECT_FALSE(bool(ax->LoadFromFile(path("missing.bsc"))));
    EXPECT_FALSE(QFile::exists(path("missing.bsc")));
}

} // namespace
} // namespace zunder35::test
