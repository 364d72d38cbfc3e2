// The floor-map data file: the bytes the Inspector writes around the block the map control left in the file, the
// saves that write nothing, the files the Reader refuses, the palette and unit it recognises, and the block's way
// back to a map control through a temporary file.
#include "filebuilder.h"
#include "module_nerrin.h"
#include "modulefixture.h"
#include "frmback_nerrin.h"
#include "nerrin.h"

#include <datafile.h>
#include <palettes.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/testing.h>
#include <outside/tolvar/classes.h>
#include <outside/tolvar/interface/tolvar.h>
#include <outside/tolvar/tolvarctrl.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>
#include <vb/files.h>

#include <outside/mapimaging/testing/mapwindow.h>

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace nerrin06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::Word32;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin");
const QString kFile = kFolder + QStringLiteral("\\NR000001.t06");
const QString kOther = kFolder + QStringLiteral("\\NR000002.t06");
const QString kTemp = QStringLiteral("C:\\Windows\\Temp");

// Where the parts of the smallest file lie (a 10-character date, other texts empty).
constexpr int kJobNo = 44, kComments = 88, kPalette = 152, kTail = 204, kLength = 424, kBlock = 428;

int32_t at32(const QByteArray& b, qsizetype offset) { return qFromLittleEndian<int32_t>(b.constData() + offset); }

// Hidden files and subfolders are listed too, so that leftovers of either kind are counted. A
// folder that does not exist gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(sys::hostPath(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The map control as the Reader hands it the block: its answer, the paths
// it was given and what the file held while it loaded.
class RecordingMap : public QObject {
    Q_OBJECT
    Q_CLASSINFO("dispid:LoadFromFile", "14")

public:
    // The file is read during the call, because the Reader deletes it once the map has answered.
    // Path and contents are recorded before the throw, so a raising map leaves its record too.
    Q_INVOKABLE vb::Bool LoadFromFile(QString& Path)
    {
        paths << Path;
        held << testsupport::readHostFile(sys::hostPath(Path));
        if (raises)
            throw com::Error(vb::errDeviceIO);
        return answer;
    }

    vb::Bool answer = vb::True;
    bool raises = false;
    QStringList paths;
    QList<QByteArray> held;
};

// The post-processing window until the module's own: its InitReader hands
// the block to its map, and it counts as loaded when the map took it.
class StandInWindow : public tmpl::PPWindow {
public:
    StandInWindow(tmpl::Module& module, QObject* map) : PPWindow(module), m_map(map) {}
    // PutMapData() answers through ok, and MapLoaded takes over that answer for DataLoaded() to
    // report. The temporary folder is counted after the call has returned, so 0 shows that the
    // file was gone by then. The cast relies on the window being given this module's Reader.
    void InitReader(tmpl::Reader& TheReader) override
    {
        PPWindow::InitReader(TheReader);
        vb::Bool ok = vb::False;
        static_cast<Reader&>(TheReader).PutMapData(m_map, ok);
        TheReader.MapLoaded = ok;
        parkedWhileLoaded = entries(kTemp).size();
    }
    bool DataLoaded() const override { return bool(m_reader->MapLoaded); }

    // Stays -1 until InitReader() has run, so that an unused window cannot pass for an empty
    // folder.
    qsizetype parkedWhileLoaded = -1;

protected:
    void Form_Load() override {}

private:
    QObject* m_map;
};

class FloorMapFile : public tmpl::test::ModuleFixture<Inspector> {
protected:
    FloorMapFile() : ModuleFixture(nerrinModule())
    {
        // The module outlives the fixture, so the destructor has to undo both hooks set here; the
        // window factory captures this and must not be called after the fixture is gone.
        nerrinModule().showWizard = nullptr;
        nerrinModule().usePostProcessingWindow([this](tmpl::Module& m) {
            // map is read when the window is made, so a test may point it at another control
            // before loading. Ownership goes to the caller; window is a plain pointer for looking
            // at the result.
            auto w = std::make_unique<StandInWindow>(m, map);
            window = w.get();
            return w;
        });
        inspector = started();
        // The ten characters of this date fix the offsets from kJobNo to kBlock above.
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        pr.redim(0, 50);
        // Files on the host outlast a test, so both folders are cleared first; the temporary one
        // is not made again here.
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
        QDir(sys::hostPath(kTemp)).removeRecursively();
    }
    ~FloorMapFile() override
    {
        // Unloaded while the members the window points to still exist.
        if (window && window->isLoaded())
            window->Unload();
        nerrinModule().usePostProcessingWindow({});
        nerrinModule().showWizard = ShowWizard;
    }
    // The map control's file at kFile, then the data file written around it.
    QByteArray save(const QByteArray& block = "ABCDE")
    {
        // SaveDataFile() builds on what already lies at the path, so the block has to be there
        // first.
        writeFile(block);
        inspector->SaveDataFile(kFile, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(kFile));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }
    // Returns nothing because ASSERT_TRUE leaves the function with a bare return; a failed write
    // marks the test as failed but ends just this helper.
    static void writeFile(const QByteArray& bytes, const QString& name = kFile)
    {
        testsupport::keepFuzzSeed(bytes);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(name), bytes));
    }
    static bool load(tmpl::Reader& reader, QString name = kFile) { return bool(reader.LoadFromFile(name)); }
    bool shown() const { return window && window->isLoaded() && window->Visible(); }

    forms::test::Harness harness;
    com::Ref<Inspector> inspector;
    vb::Array<float> pr;
    RecordingMap recorder;
    QObject* map = &recorder;
    StandInWindow* window = nullptr;
};

// Walks through a saved file by offsets. The parts join without gaps: 152 plus 13 colours of 4
// bytes is 204, 16 bytes of words and 51 values of 4 bytes lead to 424, the block's length takes
// 4, and the 5 bytes of ABCDE from 428 give 433.
TEST_F(FloorMapFile, TheBlockTheControlLeftEndsTheFileAfterTheRecordsAndValues)
{
    pr(35) = 21;
    pr(50) = 7;
    const QByteArray b = save();
    ASSERT_EQ(b.size(), 433);
    EXPECT_EQ(at32(b, 4), 433);
    // Signature and version words are stored XORed with the file's length. With 433 the version
    // word 589826 becomes 590259; with the 1000 bytes further down it becomes 590826.
    EXPECT_EQ(at32(b, 8), tmpl::SignatureWord(tmpl::kSignature, 0) ^ 433);
    EXPECT_EQ(at32(b, 16), 590259) << "(2 | 9 << 16) XOR L";
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(26, 4), tmpl::test::SingleBytes(0.033f)) << "AirBrnUS";
    // A text is a two-byte count, its characters and two bytes of character set: 2 + 10 + 2 is 14,
    // which leads from 30 to kJobNo at 44.
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    EXPECT_EQ(b.mid(kComments, 4), QByteArray(4, '\0')) << "an empty text: its count and its character set";
    // ProbeAngle, ProbeDelay, ProbeXValue, ScanIndex, WeldThick, WeldWidth, Base, SkipNo.
    using tmpl::test::SingleBytes;
    EXPECT_EQ(b.mid(124, 28), QByteArray("\x2D\x00", 2) + SingleBytes(4.4f) + SingleBytes(13) + SingleBytes(3)
                                  + SingleBytes(20) + SingleBytes(20) + SingleBytes(220) + QByteArray("\x02\x00", 2));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(at32(b, kPalette + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    // MicPosition 1, AboveWeld, MultiEcho, NoiseLevel, AlarmStatus 1, SviwCheck, the swivel limits 30 and 0.
    EXPECT_EQ(b.mid(kTail, 16), QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x1E\x00\x00\x00", 16));
    EXPECT_EQ(b.mid(kTail + 16 + 35 * 4, 4), SingleBytes(21));
    EXPECT_EQ(b.mid(kTail + 16 + 50 * 4, 4), SingleBytes(7));
    EXPECT_EQ(at32(b, kLength), 5);
    EXPECT_EQ(b.mid(kBlock), QByteArray("ABCDE"));
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
    EXPECT_EQ(entries(kFolder), QStringList{QStringLiteral("NR000001.t06")}) << "no temporary file stays";

    // Three more characters push everything behind the job number on by 3, so just this field is
    // compared, and the number is emptied again before the next save.
    inspector->JobNo()->setValue(QStringLiteral("abc"));
    const QByteArray abc = save();
    EXPECT_EQ(abc.mid(kJobNo, 7), QByteArray("\x03\x00" "abc" "\x00\x00", 7));

    inspector->JobNo()->setValue(QString());
    const QByteArray thousand = save(QByteArray(1000 - 428, 'm'));
    ASSERT_EQ(thousand.size(), 1000);
    EXPECT_EQ(at32(thousand, 4), 1000);
    EXPECT_EQ(at32(thousand, 16), 590826);

    const QString elsewhere = QStringLiteral("C:\\scans\\a.t06");
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\scans")));
    writeFile("M", elsewhere);
    inspector->SaveDataFile(elsewhere, pr);
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\scans\\"));
}

// Three saves that must raise, each with its own VB error, and leave the path as the control left
// it, with no temporary file beside it.
TEST_F(FloorMapFile, SavesThatCannotBeWrittenKeepTheControlsFile)
{
    const QString missing = kFolder + QStringLiteral("\\missing.t06");
    struct Case {
        const char* what;
        QString file;
        // nullopt stands for no file at all, an empty array for a file of no bytes; the two raise
        // different errors.
        std::optional<QByteArray> left; // what the control left there
        int error;
        int32_t values; // the last index of the pulser-receiver values
    };
    const Case cases[] = {
        {"the control left no file", missing, std::nullopt, vb::errFileNotFound, 50},
        {"the control left an empty file", kFile, QByteArray(), vb::errInvalidProcedureCall, 50},
        {"too few values", kFile, QByteArray("BLOCK"), vb::errSubscriptOutOfRange, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
        if (c.left)
            writeFile(*c.left, c.file);
        // The save needs the values up to index 50, so an array ending at 49 raises the subscript
        // error.
        vb::Array<float> values(0, c.values);
        try {
            inspector->SaveDataFile(c.file, values);
            ADD_FAILURE() << "the save did not fail";
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        if (c.left)
            EXPECT_EQ(testsupport::readHostFile(sys::hostPath(c.file)), *c.left) << "the control's block intact";
        else
            EXPECT_FALSE(QFileInfo::exists(sys::hostPath(c.file))) << "nothing is made";
        EXPECT_EQ(entries(kFolder).size(), c.left ? 1 : 0) << "no temporary file stays";
        EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
    }
}

// A good file is damaged in ten ways, and each copy must be refused without a window, a map call
// or a temporary file. The copy is read back at the end, since loading must not change it.
TEST_F(FloorMapFile, DamagedAndForeignFilesAreRefused)
{
    const QByteArray good = save("BLOCK");
    const QByteArray older = good.left(26) + good.mid(30); // no AirBrnUS
    // Reheaded() gives the changed bytes a header that fits them, so the refusal comes from the
    // intended fault and not from the length. In the last case Date stands where AirBrnUS is
    // expected: its count and the characters 5- pass for the single, and Ma, read as 24909, for
    // the length of Date, far past the end.
    const std::pair<const char*, QByteArray> refused[] = {
        {"a byte appended", good + "x"},
        {"a byte cut", good.chopped(1)},
        {"the planar module's version word", tmpl::test::Reheaded(good, 2, 1)},
        {"the template's version word", tmpl::test::Reheaded(good, 2, 2)},
        {"another signature", tmpl::test::Reheaded(good, 2, 9, "SRVK2007")},
        {"N past the end", Patched(good, kLength, Word32(6))},
        {"N negative", Patched(good, kLength, Word32(-1))},
        {"bytes after the block", tmpl::test::Reheaded(Patched(good, kLength, Word32(4)), 2, 9)},
        {"a text past the end", Patched(good, 20, QByteArray("\x30\x75", 2))},
        {"a layout-1 file read with AirBrnUS", tmpl::test::Reheaded(older, 2, 9)},
    };
    for (const auto& [what, bytes] : refused) {
        SCOPED_TRACE(what);
        writeFile(bytes, kOther);
        auto reader = com::make<Reader>();
        EXPECT_FALSE(load(*reader, kOther));
        // Still null from the fixture, as no load in this loop may reach the window factory.
        EXPECT_EQ(window, nullptr) << "no window";
        EXPECT_TRUE(recorder.paths.isEmpty());
        EXPECT_TRUE(entries(kTemp).isEmpty()) << "no temporary file";
        EXPECT_EQ(nerrinModule().context().LangLibrary, 0) << "the language library is freed";
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kOther)), bytes) << "read only";
    }
    const QString missing = kFolder + QStringLiteral("\\missing.t06");
    auto reader = com::make<Reader>();
    EXPECT_FALSE(load(*reader, missing));
    EXPECT_FALSE(QFileInfo::exists(sys::hostPath(missing))) << "still missing";
    EXPECT_TRUE(harness.boxes().shown().empty()) << "no box";

    // The older signature and layouts 1 and 3 are read; layout 1 has Date right after MeasUnit.
    struct Accepted {
        const char* what;
        QByteArray bytes;
        float airborne;
    };
    // Layout 1 has no AirBrnUS and must yield 0.033 all the same. The layout 3 file carries 0.05
    // instead, which shows that there the value comes from the file.
    const Accepted accepted[] = {
        {"the older signature", tmpl::test::Reheaded(good, 2, 9, tmpl::kOlderSignature), 0.033f},
        {"layout 1", tmpl::test::Reheaded(older, 1, 9), 0.033f},
        {"layout 3 read as 2", tmpl::test::Reheaded(Patched(good, 26, tmpl::test::SingleBytes(0.05f)), 3, 9), 0.05f},
    };
    for (const Accepted& a : accepted) {
        SCOPED_TRACE(a.what);
        writeFile(a.bytes, kOther);
        auto r = com::make<Reader>();
        ASSERT_TRUE(load(*r, kOther));
        EXPECT_EQ(r->AirBrnUS()->single(), a.airborne);
        EXPECT_EQ(r->Date()->text(), QStringLiteral("5-Mar-2024"));
        EXPECT_EQ(recorder.held.last(), QByteArray("BLOCK"));
        window->Unload();
    }
}

// Unit and colours are replaced in a saved file. An exact match with a known palette names the
// colouring; otherwise the name is empty and the scale counts as imported. GetPalette() must give
// back the file's own colours either way.
TEST_F(FloorMapFile, TheReaderTakesTheUnitAndRecognisesThePalette)
{
    tmpl::Palette nearlyThermal = tmpl::ThermalPalette();
    // One changed bit in the fifth colour is enough to miss the match.
    nearlyThermal[4] ^= 1;
    struct Case {
        const char* what;
        QByteArray unit;
        tmpl::Palette palette;
        const char* coloring;
        bool imported;
        const char* unitText;
        float factor;
    };
    const Case cases[] = {
        {"inches", "in", tmpl::PseudoPalette(), "Pseudo", false, "in", 25.4f},
        {"IN is not inches", "IN", tmpl::ThermalPalette(), "Thermal", false, "mm", 1.0f},
        {"grey", "mm", tmpl::GrayscalePalette(), "Grayscale", false, "mm", 1.0f},
        {"one colour off", "mm", nearlyThermal, "", true, "mm", 1.0f},
    };
    const QByteArray good = save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes 20 to 25 are swapped for a unit of the same size, two characters in 6 bytes, so
        // that kPalette still holds.
        QByteArray b = good.left(20) + QByteArray("\x02\x00", 2) + c.unit + QByteArray(2, '\0') + good.mid(26);
        for (int i = 0; i < 13; ++i)
            b = Patched(b, kPalette + 4 * i, Word32(c.palette[size_t(i)]));
        writeFile(tmpl::test::Reheaded(b, 2, 9), kOther);
        auto reader = com::make<Reader>();
        ASSERT_TRUE(load(*reader, kOther));
        EXPECT_EQ(reader->Coloring()->text(), QString::fromLatin1(c.coloring));
        vb::Bool imported = vb::False;
        reader->GetImportedScale(imported);
        EXPECT_EQ(bool(imported), c.imported);
        vb::Array<int32_t> colours(0, 12);
        reader->GetPalette(colours);
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(colours(i), c.palette[size_t(i)]) << "the file's own colours, " << i;
        // Lower case in gives inches and the factor 25.4; IN is taken as mm with factor 1, and
        // MeasUnit reads back as mm too.
        EXPECT_EQ(reader->InchFactorString(), QString::fromLatin1(c.unitText));
        EXPECT_EQ(reader->InchFactor(), c.factor);
        EXPECT_EQ(reader->param(u"MeasUnit")->text(), QString::fromLatin1(c.unitText));
        window->Unload();
    }
}

// Follows the block from the data file through the temporary file into the map, with a map that
// takes it, one that refuses it and one that raises. The temporary file must be gone in each case.
TEST_F(FloorMapFile, TheBlockReachesTheMapThroughATemporaryFileOnce)
{
    pr(35) = 31;
    save("MAP-BLOCK");
    for (vb::Bool answer : {vb::True, vb::False}) {
        SCOPED_TRACE(bool(answer));
        recorder.paths.clear();
        recorder.held.clear();
        recorder.answer = answer;
        // Cleared so that a pointer found after the load belongs to that load.
        window = nullptr;
        auto reader = com::make<Reader>();
        EXPECT_EQ(load(*reader), bool(answer));
        ASSERT_EQ(recorder.paths.size(), 1);
        EXPECT_TRUE(recorder.paths[0].startsWith(kTemp + QStringLiteral("\\nrn"))) << recorder.paths[0].toStdString();
        EXPECT_EQ(recorder.held[0], QByteArray("MAP-BLOCK")) << "exactly the N bytes while the map loads";
        EXPECT_TRUE(entries(kTemp).isEmpty()) << "and gone after it";
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->parkedWhileLoaded, 0) << "deleted as soon as the map answered";
        EXPECT_EQ(shown(), bool(answer));
        EXPECT_EQ(window->isLoaded(), bool(answer)) << "a refused block unloads the window";
        EXPECT_EQ(bool(reader->MapLoaded), bool(answer));
        // The pulser-receiver values can be read even when the map has refused its block.
        float value = 0;
        reader->GetPRParam(35, value);
        EXPECT_EQ(value, 31.0f);

        // Starts as True, so that the False below must have come from PutMapData().
        vb::Bool again = vb::True;
        reader->PutMapData(&recorder, again);
        EXPECT_FALSE(bool(again)) << "handed over once";
        EXPECT_EQ(recorder.paths.size(), 1) << "the control is not called again";
        if (window->isLoaded())
            window->Unload();
    }

    // A map that raises: the file goes all the same, and the Reader says False.
    recorder.raises = true;
    window = nullptr;
    auto reader = com::make<Reader>();
    // The map's error must not pass out of the load: it turns into False and an unloaded window.
    EXPECT_FALSE(load(*reader));
    EXPECT_TRUE(entries(kTemp).isEmpty());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isLoaded());
}

// Here the parked block is not handed to a map, so its file has to go by another route: first
// through CloseModule(), then with the Reader itself.
TEST_F(FloorMapFile, AParkedBlockGoesWithCloseModuleAndWithTheReader)
{
    save();
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    ASSERT_TRUE(reader->ParkMapData());
    ASSERT_EQ(entries(kTemp).size(), 1);
    EXPECT_EQ(sys::hostPath(reader->mapDataFile()), sys::hostPath(kTemp) + u'/' + entries(kTemp)[0]);
    reader->CloseModule();
    EXPECT_TRUE(entries(kTemp).isEmpty()) << "at CloseModule";
    EXPECT_FALSE(window->isLoaded());

    // Parking works again after CloseModule(), which lets the second route be tested on the same
    // Reader.
    ASSERT_TRUE(reader->ParkMapData());
    ASSERT_EQ(entries(kTemp).size(), 1);
    reader.reset();
    EXPECT_TRUE(entries(kTemp).isEmpty()) << "when the Reader goes";
}

// A map recorded on the floor-map control, saved and opened again shows what it held.
TEST_F(FloorMapFile, ARecordedMapComesBackAsTheControlHeldIt)
{
    // Registered for the length of the test, so that the map windows can create the control by its
    // program id.
    com::ClassRegistration tolvarClass(tolvar::kClasses[0]);
    class MapWindow : public mapimaging::testing::MapWindow<tolvar::TolvarCtrl, tolvar::_Tolvar> {
    public:
        MapWindow() : mapimaging::testing::MapWindow<tolvar::TolvarCtrl, tolvar::_Tolvar>(tolvar::kTolvarProgId, QStringLiteral("Tolvar1")) {}
    } online, stored;
    online.Load();
    stored.Load();
    online.control->SetRangeAndBase(100, 300);
    // The trace is kept between samples and gains a point each time: the first sample has 80 at
    // index 100, the fifth has 80, 160, 240, 320 and 400 at 100 to 104.
    std::vector<int16_t> trace(tolvar::kTracePoints, 0);
    for (int i = 0; i < 5; ++i) {
        trace[size_t(100 + i)] = int16_t(80 * (i + 1));
        float angle = float(i);
        online.control->AddValues(float(20 + 40 * i), float(30 * i), angle, trace);
    }
    QString path = kFile;
    // The fixture emptied the folder, so after this the file holds just the control's block, ready
    // for SaveDataFile() to write around.
    ASSERT_TRUE(bool(online.control->AppendDataToFile(path)));
    inspector->SaveDataFile(kFile, pr);

    // Set before the load, because the window factory reads map when it makes the window.
    map = stored.control;
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(stored.control->ReportText(), online.control->ReportText());
    EXPECT_EQ(stored.control->sampleCount(), 5);
    EXPECT_TRUE(entries(kTemp).isEmpty());
    // Unloaded before the map windows, since it keeps a pointer to the control in stored.
    window->Unload();
    online.Unload();
    stored.Unload();
}

} // namespace
} // namespace nerrin06

#include "datafile_test.moc"
