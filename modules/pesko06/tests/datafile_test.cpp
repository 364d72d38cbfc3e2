// The TOFD data file: the bytes the Inspector writes around the on-line map's
// scan, the saves that write nothing, the files the Reader refuses, the
// hand-over of the scan to the post-processing map where it lies in the data
// file, and a scan recorded, saved, read and loaded again.
#include "fakes.h"
#include <module.h>
#include "filebuilder.h"
#include "module_pesko.h"
#include "modulefixture.h"
#include "frmback_pesko.h"
#include "pesko.h"

#include <outside/tofd/tests/scans.h>
#include <outside/tofd/tests/windows.h>

#include <datafile.h>
#include <ppform.h>

#include <com/create.h>
#include <forms/testing.h>
#include <outside/tofd/classes.h>
#include <datafile.h>
#include <vb/files.h>
#include <outside/tofd/interface/tofdpp.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>

namespace pesko06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::SingleBytes;
using tmpl::test::Word32;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd");
const QString kFile = kFolder + QStringLiteral("\\TF000001.t06");
const QString kOther = kFolder + QStringLiteral("\\TF000002.t06");
// The tests list this folder after a load to see that no copy of the scan was made. The fixture
// removes it first, so whatever turns up here comes from the running test.
const QString kTemp = QStringLiteral("C:\\Windows\\Temp");

// Where the parts of the smallest file lie (a 10-character date, other texts empty).
constexpr int kTail = 214, kWeldMethod = 224, kValues = 228, kLength = 432, kBlock = 436;

// The post-processing map as the module drives it: its answers to
// LoadFromFile in turn, and what the file held from the offset on while it
// loaded.
class RecordingTofdPP : public QObject {
    Q_OBJECT
    Q_CLASSINFO("dispid:LoadFromFile", "33")

public:
    // The call is noted before it raises or answers, so a test can check what the map was offered
    // even when the load fails.
    Q_INVOKABLE int16_t LoadFromFile(QString& FileName, int32_t& Offset)
    {
        paths << FileName;
        offsets << Offset;
        // Offset counts from 1 as in a VB file, hence the minus one: offset 437 reads from index
        // 436. Reading up to the end of the file also shows whether bytes follow the block.
        held << testsupport::readHostFile(sys::hostPath(FileName)).mid(Offset - 1);
        if (raises)
            throw com::Error(vb::errDeviceIO);
        return answer;
    }

    // The hand-over test treats 0 and 3 as loaded and -1 as refused, so the sign decides and not
    // the value zero.
    int16_t answer = 0;
    bool raises = false;
    QStringList paths;
    QList<int32_t> offsets;
    QList<QByteArray> held;
};

// The post-processing window until the module's own: it hands the data to
// its map and counts as loaded when the Reader says so.
class StandInWindow : public tmpl::PPWindow {
public:
    // The map is borrowed: it belongs to the fixture or to a test's own window and has to outlive
    // this one.
    StandInWindow(tmpl::Module& module, QObject* map) : PPWindow(module), m_map(map) {}
    void InitReader(tmpl::Reader& TheReader) override
    {
        // The base takes the Reader first, then the scan is handed over. TfdMapLoaded is set to
        // -1, the VB True, only when PutImageData says yes; DataLoaded reads that same module
        // state, so a refused scan makes the window count as not loaded.
        PPWindow::InitReader(TheReader);
        if (TheReader.PutImageData(m_map))
            peskoModule().pesko().TfdMapLoaded = -1;
    }
    bool DataLoaded() const override { return peskoModule().pesko().TfdMapLoaded != 0; }

protected:
    void Form_Load() override {}

private:
    QObject* m_map;
};

// The defaults are the head the pesko06 Reader accepts: version 2, application 13 and the shared
// signature. A test changes one of them at a time, so a refusal can be put down to that one word.
QByteArray reheaded(QByteArray b, int16_t version = 2, int32_t appId = 13, const char* signature = tmpl::kSignature)
{
    return tmpl::test::Reheaded(std::move(b), version, appId, signature);
}

// Hidden entries and subfolders are listed too, so a leftover temporary file can't escape the
// check. A folder that does not exist gives an empty list, which is what kTemp relies on after its
// removal.
QStringList entries(const QString& folder)
{
    return QDir(sys::hostPath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class TofdFile : public tmpl::test::ModuleFixture<Inspector> {
protected:
    TofdFile() : ModuleFixture(peskoModule())
    {
        peskoModule().showWizard = nullptr;
        // The factory runs when a file is loaded, not here, and reads mapControl at that moment,
        // so a test can name another map up to the load. The module gets ownership of the window;
        // the member window is a plain pointer for looking at it.
        peskoModule().usePostProcessingWindow([this](tmpl::Module& m) {
            auto w = std::make_unique<StandInWindow>(m, mapControl);
            window = w.get();
            return w;
        });
        inspector = started();
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        // Bounds 0 to 50 give 51 singles, which are the 204 bytes of values in the file.
        pr.redim(0, 50);
        // An empty result folder and no temporary folder at the start let the tests compare whole
        // listings.
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
        QDir(sys::hostPath(kTemp)).removeRecursively();
    }
    ~TofdFile() override
    {
        // The window goes while the recorder and the Reader hooks are still in place. Restoring
        // the hooks afterwards matters because the factory captured this fixture, which is about
        // to end, while the module lives on for the next test.
        if (window && window->isLoaded())
            window->Unload();
        peskoModule().showPostProcessing = showBefore;
        peskoModule().closePostProcessing = closeBefore;
        peskoModule().showWizard = ShowWizard;
    }
    // The on-line map's file at kFile, then the data file written over it.
    QByteArray save(const QByteArray& scan = "S")
    {
        // With an empty array and a count of 0, SaveDataFile takes the scan from the file already
        // at the target path, so that file has to be written first.
        writeFile(scan);
        inspector->SaveDataFile(kFile, {}, 0, {}, 0, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(kFile));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }
    static void writeFile(const QByteArray& bytes, const QString& name = kFile)
    {
        testsupport::keepFuzzSeed(bytes);
        // ASSERT_TRUE leaves only this helper; the calling test goes on after a failed write and
        // reports its own failures too.
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(name), bytes));
    }
    // The name is a copy, so LoadFromFile gets a string it may change and kFile stays as it is.
    static bool load(tmpl::Reader& reader, QString name = kFile) { return bool(reader.LoadFromFile(name)); }
    bool shown() const { return window && window->isLoaded() && window->Visible(); }

    // Member initialisers run before the constructor's body, so these two hold the hooks as they
    // were before usePostProcessingWindow was called.
    std::function<bool(tmpl::Reader&)> showBefore = peskoModule().showPostProcessing;
    std::function<void(tmpl::Reader&)> closeBefore = peskoModule().closePostProcessing;
    forms::test::Harness harness;
    com::Ref<Inspector> inspector;
    vb::Array<float> pr;
    RecordingTofdPP recorder;
    // The recorder is the map unless a test points this elsewhere before loading, as the last test
    // does with a real control.
    QObject* mapControl = &recorder;
    StandInWindow* window = nullptr;
};

TEST_F(TofdFile, TheBytesOfTheSmallestFile)
{
    const QByteArray b = save();
    // 436 bytes come before the scan and the scan is the single byte "S".
    ASSERT_EQ(b.size(), 437);
    EXPECT_EQ(b.mid(4, 4), Word32(437));
    // The word at 16 is stored combined by exclusive or with the file length: 437 is 0x01B5, and
    // 0x000D0002 ^ 0x000001B5 is 0x000D01B7, in little-endian order B7 01 0D 00. The next line
    // undoes the same mask on the first signature word.
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB7\x01\x0D\x00", 4)) << "2 and 13 under the mask";
    EXPECT_EQ(tmpl::SignatureWord(tmpl::kSignature, 0) ^ 437, qFromLittleEndian<int32_t>(b.constData() + 8));
    // A text is a two-byte count, its characters and two more bytes. "mm" therefore takes 6 bytes,
    // the date 2 + 10 + 2 = 14, and an empty text 4, which makes 80 for twenty.
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(26, 4), SingleBytes(0.033f)) << "AirBrnUS";
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    EXPECT_EQ(b.mid(44, 80), QByteArray(80, '\0')) << "20 empty texts, the probe names the last";
    // ProbeAngle, ProbeDelay, ProbeXValue, ScanIndex, RegionWidth, RegionLength, Base1, Base2, Tck, Avg.
    EXPECT_EQ(b.mid(124, 38), QByteArray("\x2D\x00", 2) + SingleBytes(4.4f) + SingleBytes(13) + SingleBytes(3)
                                  + SingleBytes(20) + SingleBytes(2) + SingleBytes(250) + SingleBytes(260)
                                  + SingleBytes(100) + SingleBytes(0));
    // Thirteen colours of 4 bytes start at 162, right after the 38 bytes from 124, and end at 214,
    // where kTail begins.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 162 + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    // Root, MultiEcho, NoiseLevel, AlarmStatus, AlongWeld, then WeldMethod "".
    EXPECT_EQ(b.mid(kTail, 14), QByteArray("\0\0\0\0\0\0\x01\x00\x01\x00\0\0\0\0", 14));
    // 51 singles from 228 end at 432, which is kLength. They are zero because pr was dimensioned
    // but not filled.
    EXPECT_EQ(b.mid(kValues, 204), QByteArray(204, '\0'));
    EXPECT_EQ(b.right(5), QByteArray("\x01\x00\x00\x00S", 5)) << "n, then the map's byte";
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
    EXPECT_EQ(entries(kFolder), QStringList{QStringLiteral("TF000001.t06")}) << "no temporary file stays";

    const QByteArray again = save();
    ASSERT_EQ(again.size(), b.size());
    // The first 4 bytes are the random number, so comparisons of two saves start at index 4.
    EXPECT_EQ(again.mid(4), b.mid(4)) << "a second save differs only in the random number";

    inspector->WeldMethod()->setValue(QStringLiteral("X"));
    const QByteArray x = save();
    ASSERT_EQ(x.size(), 438);
    // One more character moves everything behind the text by one byte: WeldMethod still starts at
    // 224 but takes 5 bytes, so the values begin at 229 and the file grows to 438.
    EXPECT_EQ(x.mid(kWeldMethod, 5), QByteArray("\x01\x00X\x00\x00", 5));
    EXPECT_EQ(x.mid(kValues + 1, 204), QByteArray(204, '\0')) << "the values right after it";
}

TEST_F(TofdFile, TheBytesTheViewReadAlreadyAreTheBlock)
{
    // The array has ten bytes but the count passed is 4, so the block has to follow the count and
    // not the array's size.
    vb::Array<uint8_t> scan(0, 9);
    for (int i = 0; i < 10; ++i)
        scan(i) = uint8_t('a' + i);
    // Different bytes at the target path would show up in the block if the save fell back to the
    // file although it was given an array.
    writeFile("the map's own file, not used");
    inspector->SaveDataFile(kFile, scan, 4, {}, 0, pr);
    const QByteArray b = testsupport::readHostFile(sys::hostPath(kFile));
    EXPECT_EQ(b.size(), kBlock + 4);
    EXPECT_EQ(b.mid(kLength), Word32(4) + "abcd");
}

// The map's file copied into the data file gives the bytes the same scan
// handed over in memory gives (only the head's random number differs), for
// a scan of megabytes as for a byte.
TEST_F(TofdFile, ACopiedScanIsTheScanHandedOver)
{
    // The 3 extra bytes make the size odd, so a copy done in even pieces has a short last piece to
    // get right.
    QByteArray scan(5 * (1 << 20) + 3, '\0');
    // Each byte is 187 or 188 above the one before it, modulo 256, so a lost, doubled or shifted
    // byte shows in the comparison.
    for (qsizetype i = 0; i < scan.size(); ++i)
        scan[i] = char((i * 2654435761u) >> 13);
    const QByteArray copied = save(scan);
    vb::Array<uint8_t> bytes(0, int32_t(scan.size()) - 1);
    std::memcpy(bytes.data(), scan.constData(), size_t(scan.size()));
    inspector->SaveDataFile(kFile, bytes, int32_t(scan.size()), {}, 0, pr);
    const QByteArray handed = testsupport::readHostFile(sys::hostPath(kFile));
    ASSERT_EQ(copied.size(), kBlock + scan.size());
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing two arrays of five
    // megabytes, as EXPECT_EQ would.
    EXPECT_TRUE(copied.mid(4) == handed.mid(4));
    EXPECT_EQ(copied.mid(kLength, 4), Word32(int32_t(scan.size())));
    EXPECT_TRUE(copied.mid(kBlock) == scan);
    EXPECT_EQ(entries(kFolder), QStringList{QStringLiteral("TF000001.t06")}) << "no temporary file stays";
}

TEST_F(TofdFile, NoScanToTakeOverWritesNothing)
{
    const QString missing = kFolder + QStringLiteral("\\missing.t06");
    // ADD_FAILURE after the call catches a save that raises nothing; the handler then tells the
    // two causes apart by number, file not found here and invalid procedure call for the empty
    // file below.
    try {
        inspector->SaveDataFile(missing, {}, 0, {}, 0, pr);
        ADD_FAILURE() << "a missing file of the map";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), vb::errFileNotFound);
    }
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(missing))) << "nothing is made";

    writeFile({});
    try {
        inspector->SaveDataFile(kFile, {}, 0, {}, 0, pr);
        ADD_FAILURE() << "an empty file of the map";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), vb::errInvalidProcedureCall);
    }
    EXPECT_EQ(QFileInfo(sys::hostPath(kFile)).size(), 0) << "the map's file stays as it was";
    EXPECT_EQ(entries(kFolder), QStringList{QStringLiteral("TF000001.t06")});
}

TEST_F(TofdFile, DamagedAndForeignFilesAreRefused)
{
    const QByteArray good = save("SCAN");
    // The last 8 bytes are the 4 of the count and the 4 of "SCAN".
    const qsizetype n = good.size() - 8; // where n lies
    // Each entry departs from the good file in one point. The appended and the cut byte disagree
    // with the length in the head; 0x7530 claims a text of 30000 characters in a file of 440
    // bytes; a count of 5 asks for one byte too many and a count of 3 leaves one over.
    const std::pair<const char*, QByteArray> refused[] = {
        {"a byte appended", good + "x"},
        {"a byte cut", good.chopped(1)},
        {"another signature", reheaded(good, 2, 13, "SRVK2007")},
        {"the second version word 14", reheaded(good, 2, 14)},
        {"the template's version word", reheaded(good, 2, 2)},
        {"a text past the end", Patched(good, 20, QByteArray("\x30\x75", 2))},
        {"n past the end", Patched(good, n, Word32(5))},
        {"n negative", Patched(good, n, Word32(-1))},
        {"bytes after the block", reheaded(Patched(good, n, Word32(3)))},
        {"a template file", tmpl::test::compose(tmpl::test::FileSpec{})},
    };
    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        // The damaged bytes go to the second name, so kFile keeps the good file for the template's
        // Reader at the end.
        writeFile(bytes, kOther);
        auto reader = com::make<Reader>();
        EXPECT_FALSE(load(*reader, kOther));
        // A window would exist if the module had begun to show anything, so this also proves that
        // the file is judged before the window is made.
        EXPECT_EQ(window, nullptr) << "no window";
        EXPECT_TRUE(recorder.paths.isEmpty());
        EXPECT_TRUE(entries(kTemp).isEmpty()) << "no temporary file";
        EXPECT_EQ(peskoModule().context().LangLibrary, 0) << "the language library is freed";
    }
    const QString missing = kFolder + QStringLiteral("\\missing.t06");
    auto reader = com::make<Reader>();
    EXPECT_FALSE(load(*reader, missing));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(missing))) << "still missing";
    EXPECT_TRUE(harness.boxes().shown().empty()) << "no box";

    // The template's Reader refuses a TOFD file.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto other = com::make<tmpl::Reader>(quolan);
    // kFile is a whole TOFD file here, so the refusal comes from the other module's identity and
    // not from damage.
    EXPECT_FALSE(load(*other));
}

TEST_F(TofdFile, OlderLayoutsHaveNoAirborneVelocity)
{
    const QByteArray good = save("SCAN");
    // Bytes 26 to 29 are the AirBrnUS single. Leaving them out makes everything behind it lie 4
    // bytes earlier.
    const QByteArray older = good.left(26) + good.mid(30);
    for (int16_t version : {0, 1}) {
        SCOPED_TRACE(version);
        writeFile(reheaded(older, version), kOther);
        auto reader = com::make<Reader>();
        ASSERT_TRUE(load(*reader, kOther));
        // The velocity is not in these files, so the value has to come from the default 0.033. The
        // date and the scan below show that the records behind the gap are still read from the
        // right places.
        EXPECT_EQ(reader->AirBrnUS()->Value(), vb::Variant(0.033f));
        EXPECT_EQ(reader->Date()->text(), QStringLiteral("5-Mar-2024"));
        EXPECT_EQ(recorder.held.last(), QByteArray("SCAN"));
        // Closed before the next round, so the second version is loaded into a fresh start and not
        // over an open window.
        window->Unload();
    }
}

TEST_F(TofdFile, TheScanReachesTheMapWhereItLiesInTheDataFile)
{
    save("TOFD-SCAN");
    struct Case {
        int16_t answer;
        bool opened;
    };
    for (const Case& c : {Case{0, true}, Case{3, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.answer);
        recorder.paths.clear();
        recorder.held.clear();
        recorder.answer = c.answer;
        // Cleared so that the check for a window further down can only be met by one made in this
        // round.
        window = nullptr;
        auto reader = com::make<Reader>();
        EXPECT_EQ(load(*reader), c.opened);
        ASSERT_EQ(recorder.paths.size(), 1);
        EXPECT_EQ(recorder.paths[0], kFile) << "the data file itself";
        // The block starts at index 436, which is 437 when counted from 1.
        EXPECT_EQ(recorder.offsets[0], kBlock + 1) << "the block's first byte, after n";
        EXPECT_EQ(recorder.held[0], QByteArray("TOFD-SCAN")) << "exactly the n bytes from there on";
        EXPECT_TRUE(entries(kTemp).isEmpty()) << "no copy anywhere";
        EXPECT_EQ(entries(kFolder), QStringList{QStringLiteral("TF000001.t06")});
        // The map's own answer is kept as it is, -1 and 3 included, and not reduced to yes or no.
        EXPECT_EQ(peskoModule().pesko().TfdLoadResult, c.answer);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shown(), c.opened);
        EXPECT_EQ(window->isLoaded(), c.opened) << "a refused scan unloads the window";

        // Handed over once: by either name the Reader answers False and keeps the result.
        peskoModule().pesko().TfdLoadResult = 7;
        EXPECT_EQ(reader->PutImageData(&recorder), vb::False);
        // The second try goes through the late-bound name LoadMapData, the way a script or a VB
        // caller reaches the Reader.
        const auto handle = com::objectHandle(&recorder);
        std::vector<vb::Variant> args{vb::Variant(handle.get())};
        EXPECT_FALSE(vb::CBool(com::invokeByRef(reader.get(), u"LoadMapData", com::CallKind::Method, args)));
        EXPECT_EQ(recorder.paths.size(), 1);
        // 7 is no answer of any case, so finding it unchanged proves that the repeated calls did
        // not touch the result.
        EXPECT_EQ(peskoModule().pesko().TfdLoadResult, 7);
        if (window->isLoaded())
            window->Unload();
    }
}

TEST_F(TofdFile, LoadMapDataIsTheSameHandOver)
{
    peskoModule().showPostProcessing = nullptr; // the file read, no window
    save("BLOCK");
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    // The answer is set after loading, which works because without a window nothing has called the
    // map yet.
    recorder.answer = 1;
    const auto handle = com::objectHandle(&recorder);
    std::vector<vb::Variant> args{vb::Variant(handle.get())};
    EXPECT_TRUE(vb::CBool(com::invokeByRef(reader.get(), u"LoadMapData", com::CallKind::Method, args)));
    EXPECT_EQ(recorder.held, QList<QByteArray>{"BLOCK"});
    EXPECT_EQ(peskoModule().pesko().TfdLoadResult, 1);
    EXPECT_TRUE(entries(kTemp).isEmpty());
}

// Until the hand-over the scan stays in the data file, which the Reader
// keeps open: a refused file read after it leaves it, and the hand-over or
// closing the module lets the file go.
TEST_F(TofdFile, TheScanStaysInTheFileReadUntilItIsHandedOver)
{
    peskoModule().showPostProcessing = nullptr;
    save("FIRST");
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    writeFile("damaged", kOther);
    // A refused file must not replace the scan that is waiting from the file before it; the
    // hand-over below still gives "FIRST".
    EXPECT_FALSE(load(*reader, kOther));
    EXPECT_EQ(reader->PutImageData(&recorder), vb::True);
    EXPECT_EQ(recorder.held, QList<QByteArray>{"FIRST"});
    EXPECT_EQ(reader->PutImageData(&recorder), vb::False);
    // Saving replaces kFile, so it doubles as the check that the Reader has let go of the file.
    EXPECT_EQ(save("SECOND").right(6), QByteArray("SECOND")) << "the data file is no longer held";

    ASSERT_TRUE(load(*reader));
    // Here the scan is dropped without a hand-over. The recorder's list therefore stays at one
    // entry, the "FIRST" from above.
    reader->CloseModule();
    EXPECT_EQ(reader->PutImageData(&recorder), vb::False);
    EXPECT_EQ(save("THIRD").right(5), QByteArray("THIRD"));
    EXPECT_EQ(recorder.held.size(), 1);
    EXPECT_TRUE(entries(kTemp).isEmpty());
}

TEST_F(TofdFile, AMapThatRaisesLeavesNoTemporaryFile)
{
    save("BLOCK");
    // The map raises a device error in the middle of the hand-over. The load has to turn it into a
    // plain False and unload the window that was already made.
    recorder.raises = true;
    auto reader = com::make<Reader>();
    EXPECT_FALSE(load(*reader));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isLoaded());
    EXPECT_EQ(recorder.held, QList<QByteArray>{"BLOCK"});
    EXPECT_TRUE(entries(kTemp).isEmpty());
    EXPECT_EQ(reader->PutImageData(&recorder), vb::False) << "the block is gone with its file";
}

TEST_F(TofdFile, ARecordedScanComesBackAsTheMapShowedIt)
{
    // Both registrations come before the windows that create the controls, and as locals they end
    // after them.
    com::ClassRegistration tofdClass(tofd::kClasses[0]), tofdppClass(tofd::kClasses[1]);
    tofd::testing::OnLineWindow online;
    tofd::testing::PostWindow direct, post;
    online.Show();
    direct.Show();
    post.Show();
    // Has to be set before the load, since the window factory takes the map from here.
    mapControl = post.ctrlTOFD;

    // Different values in the records make a swapped or skipped record visible, which equal
    // defaults would hide.
    tmpl::test::SetDistinctValues(*inspector, peskoIdentity().fileRecords + peskoIdentity().fileTailRecords);
    tmpl::test::FakeEditBox box;
    // Character set 204 with Cyrillic letters checks that a text comes back with its character set
    // and not just its bytes.
    box.type(QStringLiteral("Петров"), 204);
    inspector->InspectorParam()->SetTextValue(&box);
    box.type(QStringLiteral("Сварка"), 204);
    inspector->WeldMethod()->SetTextValue(&box);
    // Values from -3 to 22 in steps of a half are exact in a single, so they can be compared for
    // equality after reading.
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 0.5f - 3;

    const tofd::Scan s = tofd::testing::sampleScan(50);
    tofd::testing::record(*online.Tofd1, s);
    QString file = kFile;
    ASSERT_TRUE(online.Tofd1->AppendDataToFile(file));
    QString copy = kOther;
    ASSERT_TRUE(online.Tofd1->AppendDataToFile(copy));
    // This control loads the map's bare file and serves as the reference picture. It has to load
    // before kOther is overwritten by the second save below.
    ASSERT_EQ(direct.ctrlTOFD->LoadFromFile(copy), 0);

    inspector->SaveDataFile(kFile, {}, 0, {}, 0, pr);
    // The view's save: the map writes its scan once, straight into the data
    // file, which holds the same bytes as the one made from the map's file.
    inspector->SaveDataFile(kOther, online.Tofd1, pr);
    const QByteArray fromFile = testsupport::readHostFile(sys::hostPath(kFile));
    const QByteArray written = testsupport::readHostFile(sys::hostPath(kOther));
    ASSERT_EQ(written.size(), fromFile.size());
    EXPECT_TRUE(written.mid(4) == fromFile.mid(4)) << "all but the head's random number";
    EXPECT_EQ(entries(kFolder), (QStringList{QStringLiteral("TF000001.t06"), QStringLiteral("TF000002.t06")}));
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(peskoModule().pesko().TfdLoadResult, 0);
    // The picture is compared first and then the whole drawn control, so a difference outside the
    // picture is found too.
    EXPECT_EQ(post.ctrlTOFD->MapPicture()->image(), direct.ctrlTOFD->MapPicture()->image());
    EXPECT_EQ(forms::test::grab(*post.ctrlTOFD), forms::test::grab(*direct.ctrlTOFD));

    for (const QString& name : peskoIdentity().fileRecords + peskoIdentity().fileTailRecords) {
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
        EXPECT_EQ(reader->param(name)->TextCharset(), inspector->param(name)->TextCharset()) << name.toStdString();
    }
    EXPECT_EQ(reader->InspectorParam()->text(), QStringLiteral("Петров"));
    EXPECT_EQ(reader->InspectorParam()->TextCharset(), 204);
    for (int16_t i = 0; i <= 50; ++i) {
        float v = 0;
        reader->GetPRParam(i, v);
        EXPECT_EQ(v, float(i) * 0.5f - 3) << i;
    }
    EXPECT_EQ(reader->InchFactorString(), QStringLiteral("mm"));
    online.Unload();
    direct.Unload();
    post.Unload();
}

} // namespace
} // namespace pesko06

#include "datafile_test.moc"
