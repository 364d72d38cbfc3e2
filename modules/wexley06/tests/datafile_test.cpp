// The corrosion data file: the bytes the Inspector writes (version words 2 and
// 12, the offset word, the map control's data appended), what the Reader
// reads back and hands to the map control, the files it refuses, the older
// layout, the palettes it recognises and the saves that fail.
#include <module.h>
#include "fakes.h"
#include "filebuilder.h"
#include "module_wexley.h"
#include "nowizard.h"
#include "wexley.h"

#include <datafile.h>

#include <com/create.h>
#include <forms/form.h>
#include <outside/kilvane/classes.h>
#include <outside/kilvane/kilvanectrl.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wexley06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::SingleBytes;
using tmpl::test::Word32;

// A Windows-style path, as the code under test sees it. The tests pass it through sys::hostPath
// before they touch the real folder or file themselves.
const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley");
const QString kFile = kFolder + QStringLiteral("\\WX000001.t06");
// A second name beside kFile. Refused files are written here, so a reader that still reports kFile
// shows that the earlier load was kept.
const QString kOther = kFolder + QStringLiteral("\\WX000002.t06");

// Reads four bytes in the file's little-endian order with no range check of its own, so offset + 4
// must lie within b.
int32_t at32(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<int32_t>(b.constData() + offset);
}

// Gives changed bytes a new header through tmpl::test::Reheaded. The header holds the file's
// length, and that length also masks the signature and version words, so a test that shortens the
// file comes through here to have the damage further in judged.
QByteArray reheaded(QByteArray b, int16_t version = 2, int32_t appId = 12, const char* signature = tmpl::kSignature)
{
    return tmpl::test::Reheaded(std::move(b), version, appId, signature);
}

// Where the parts of the smallest file lie (a 10-character date, other texts empty).
constexpr int kAirBrnUS = 26, kProbeAngle = 120, kPalette = 150, kTail = 202, kValues = 214, kWord = 418;

// Each test gets a fresh module context, an emptied folder and an Inspector with a fixed date. A
// save runs from the Inspector with control into kFile. A load runs from a Reader through
// showPostProcessing into map, which stands for a different window's control, so what arrives
// there can have come through the file alone.
class CorrosionFile : public ::testing::Test {
protected:
    test::NoWizard noWizard;

    CorrosionFile()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        wexleyModule().resetContext();
        // The post-processing window: it hands the map control the file's data
        // and is shown only when the control took them.
        wexleyModule().showPostProcessing = [this](tmpl::Reader& r) {
            // PutImageData leaves its outcome in MapLoaded. The title is recorded for an accepted
            // map alone, so an empty windows list means that no post-processing window would have
            // opened. The value returned at the end also decides what LoadFromFile answers.
            r.PutImageData(&map);
            if (r.MapLoaded)
                windows << r.fileTitle();
            return bool(r.MapLoaded);
        };
        inspector = com::make<Inspector>();
        inspector->Start();
        // The offsets kAirBrnUS to kWord hold for a text of exactly ten characters here. Another
        // date length would move the records behind it.
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        // Ten bytes, which the size of the smallest file counts. The map control gets the same
        // bytes because it refuses data that differ from its own, as the first test shows by
        // changing them.
        control.data = "0123456789";
        map.data = control.data;
        // Bounds 0 to 50 inclusive, so 51 values of four bytes: the 204 bytes between kValues and
        // kWord.
        pr.redim(0, 50);
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
    }
    // The callback captures this fixture, and the module outlives it, so the callback must be
    // cleared before the fixture goes.
    ~CorrosionFile() override
    {
        wexleyModule().showPostProcessing = nullptr;
        wexleyModule().resetContext();
    }
    // Goes through the real save and returns what reached the disk, so the tests compare or alter
    // true file bytes and not a copy built in memory.
    QByteArray save()
    {
        inspector->SaveDataFile(kFile, &control, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(kFile));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }
    static void writeFile(const QByteArray& bytes, const QString& name = kFile)
    {
        testsupport::keepFuzzSeed(bytes);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(name), bytes));
    }
    static bool load(tmpl::Reader& reader, QString name = kFile) { return bool(reader.LoadFromFile(name)); }
    // Hidden entries are listed too, so a temporary file with a hidden name would still be noticed
    // after a save.
    static QStringList folderEntries()
    {
        return QDir(sys::hostPath(kFolder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Declared before the inspector, so it is built first and destroyed last: the Inspector never
    // outlives the scripted ports.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    tmpl::test::AppendingControl control; // the on-line window's map control
    tmpl::test::AppendingControl map;     // the post-processing window's
    vb::Array<float> pr;
    QStringList windows;
};

// Walks the file from front to back in fixed offsets, then loads it once with a map control that
// accepts the data and once with one that refuses.
TEST_F(CorrosionFile, TheBytesOfTheSmallestFile)
{
    const QByteArray b = save();
    // 418 bytes of header and records, 4 for the offset word and 10 for the control's data.
    ASSERT_EQ(b.size(), 432);
    EXPECT_EQ(b.mid(0, 4), Word32(at32(b, 0)));
    EXPECT_LT(uint32_t(at32(b, 0)), 1000000u) << "the random number";
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xB0\x01\x00\x00", 4)) << "L counts the control's data";
    // The mask is the file length. 432 is 0x01B0, and 0x01B0 xor 2 gives 0x01B2, stored as B2 01.
    // The 12 in the upper half meets zero bits and stays 0C 00.
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB2\x01\x0C\x00", 4)) << "2 and 12 under the mask";
    EXPECT_EQ(tmpl::SignatureWord(tmpl::kSignature, 0) ^ 432, at32(b, 8));
    // A text is stored as a two-byte length, its characters and two more bytes, which are zero
    // here: 2 + 2 + 2 = 6 bytes.
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(kAirBrnUS, 4), SingleBytes(0.033f));
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    // An empty text still takes four bytes, the length and the two bytes after it, so 19 of them
    // fill 76 bytes and end at kProbeAngle.
    EXPECT_EQ(b.mid(44, 76), QByteArray(76, '\0')) << "19 empty texts";
    // ProbeAngle, ProbeDelay, ProbeXValue, ScanIndex, RegionThick, RegionWidth, Base, RegionDepth.
    EXPECT_EQ(b.mid(kProbeAngle, 30), QByteArray("\x2D\x00", 2) + SingleBytes(4.4f) + SingleBytes(13) + SingleBytes(3)
                                          + SingleBytes(20) + SingleBytes(20) + SingleBytes(220) + SingleBytes(2));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(at32(b, kPalette + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    // Root, MultiEcho, NoiseLevel, AlarmStatus, PipeDiameter.
    EXPECT_EQ(b.mid(kTail, 12), QByteArray("\0\0\0\0\0\0\x01\x00", 8) + SingleBytes(200));
    EXPECT_EQ(b.mid(kValues, 204), QByteArray(204, '\0'));
    // 0x01A2 is 418, the place of the word itself. The Reader can therefore tell whether its walk
    // through the records ended where the writer's did.
    EXPECT_EQ(b.mid(kWord, 4), QByteArray("\xA2\x01\x00\x00", 4)) << "the word holds its own offset";
    EXPECT_EQ(b.mid(422), control.data);
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("WX000001.t06")}) << "no temporary file stays";

    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(map.loadedFrom, kFile);
    // The position handed over counts from one. The data start at index 422, right behind the
    // four-byte word, which makes byte 423, or kWord + 5.
    EXPECT_EQ(map.offset, 423);
    EXPECT_EQ(reader->dataOffset(), 423);
    EXPECT_EQ(reader->MapLoaded, vb::True);
    EXPECT_EQ(windows, QStringList{QStringLiteral("WX000001.t06")});

    // A map control that refuses its data: no window, and LoadFromFile says so.
    map.data = "other";
    windows.clear();
    auto refusing = com::make<Reader>();
    EXPECT_FALSE(load(*refusing));
    EXPECT_EQ(refusing->MapLoaded, vb::False);
    EXPECT_TRUE(windows.isEmpty());
}

// Saves values that differ from the defaults and compares the Reader with the Inspector by name,
// over the same two record lists that the file is made from, so a record added to those lists is
// covered without a change here.
TEST_F(CorrosionFile, EveryValueComesBack)
{
    tmpl::test::FakeEditBox box;
    // 204 is the Windows Russian character set. It has to survive along with the letters, since
    // the file stores a text's characters as bytes.
    box.type(QStringLiteral("Петров"), 204);
    inspector->InspectorParam()->SetTextValue(&box);
    tmpl::test::SetDistinctValues(*inspector, wexleyIdentity().fileRecords + wexleyIdentity().fileTailRecords);
    // Set after SetDistinctValues, so that a real palette name is what gets saved and the stored
    // colours can be compared with Grayscale.
    inspector->Coloring()->setValue(QStringLiteral("Grayscale"));
    // Runs from -7 at index 0 to 68 at index 50 in steps of 1.5. Floats hold these values exactly,
    // so the comparison after loading can ask for equality.
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 1.5f - 7;
    save();

    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    for (const QString& name : wexleyIdentity().fileRecords + wexleyIdentity().fileTailRecords) {
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
        EXPECT_EQ(reader->param(name)->TextCharset(), inspector->param(name)->TextCharset()) << name.toStdString();
    }
    EXPECT_EQ(reader->InspectorParam()->text(), QStringLiteral("Петров"));
    EXPECT_EQ(reader->InspectorParam()->TextCharset(), 204);
    EXPECT_EQ(reader->RegionDepth()->Value(), inspector->RegionDepth()->Value());
    EXPECT_EQ(reader->PipeDiameter()->Value(), inspector->PipeDiameter()->Value());
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Grayscale"));
    EXPECT_EQ(tmpl::test::paletteOf(*reader), tmpl::GrayscalePalette());
    for (int16_t i = 0; i <= 50; ++i) {
        float v = 0;
        reader->GetPRParam(i, v);
        EXPECT_EQ(v, float(i) * 1.5f - 7) << i;
    }
    float v = 0;
    // 50 is the last valid index. The one after it raises an error instead of leaving v as it was.
    EXPECT_THROW(reader->GetPRParam(51, v), com::Error);
    EXPECT_EQ(reader->MicDia(), nullptr);
    EXPECT_EQ(reader->InchFactorString(), QStringLiteral("mm"));
}

TEST_F(CorrosionFile, DamagedAndForeignFilesAreRefusedAndTheLoadedFileStays)
{
    // Differs from the 200 that an untouched Inspector saves, so a reader that fell back to its
    // defaults during a refused load would be noticed.
    inspector->PipeDiameter()->setValue(150.0f);
    const QByteArray good = save();
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    windows.clear();

    // The first two contradict the length in the header. The text length 30 75 reads as 30000, far
    // past 432 bytes. The word one too far says 419 while it stands at 418, and the last entry
    // keeps two of the word's four bytes under a rewritten header.
    const std::pair<const char*, QByteArray> refused[] = {
        {"a byte appended", good + "x"},
        {"a byte cut", good.chopped(1)},
        {"another stamp", reheaded(good, 2, 12, "SRVK2007")},
        {"the nozzle module's number", reheaded(good, 2, 6)},
        {"a text past the end", Patched(good, 20, QByteArray("\x30\x75", 2))},
        {"an offset word one too far", Patched(good, kWord, Word32(kWord + 1))},
        {"an offset word past the end", Patched(good, kWord, Word32(100000))},
        {"cut inside the offset word", reheaded(good.left(kWord + 2))},
    };
    // One reader takes all the bad files in turn, so it must keep the first file's name, values
    // and data offset through each refusal.
    for (const auto& [what, bytes] : refused) {
        writeFile(bytes, kOther);
        EXPECT_FALSE(load(*reader, kOther)) << what;
        EXPECT_EQ(wexleyModule().context().LangLibrary, 0) << what;
        EXPECT_EQ(reader->FileName(), kFile) << what;
        EXPECT_EQ(reader->PipeDiameter()->single(), 150.0f) << what;
        EXPECT_EQ(reader->dataOffset(), kWord + 5) << what;
    }
    EXPECT_TRUE(windows.isEmpty());

    // The other modules' Readers do not take this module's file.
    tmpl::Module quolan(tmpl::templateIdentity());
    tmpl::ModuleIdentity nozzle = tmpl::templateIdentity();
    // The same number as in the refused table above, now from the other side: here the file is
    // sound and the module reading it has another identity.
    nozzle.appId = 6;
    nozzle.word = QStringLiteral("Trask");
    tmpl::Module trask(nozzle);
    for (tmpl::Module* m : {&quolan, &trask}) {
        auto other = com::make<tmpl::Reader>(*m);
        EXPECT_FALSE(load(*other)) << m->identity().word.toStdString();
    }
}

TEST_F(CorrosionFile, TheOlderLayoutAndWhereTheMapDataStart)
{
    // Not the default, so the 0.033 expected from the version 1 file below can't have come from
    // the saved value.
    inspector->AirBrnUS()->setValue(0.05f);
    inspector->PipeDiameter()->setValue(150.0f);
    const QByteArray current = save();
    auto reader = com::make<Reader>();

    // Version 1: no AirBrnUS, every later record and the word four bytes earlier.
    QByteArray v1 = QByteArray(current).remove(kAirBrnUS, 4);
    // Without the four bytes of AirBrnUS the word stands at 414 and must say 414, or the file
    // would be refused for a wrong offset. The header then gets version 1 and the older signature.
    v1 = reheaded(Patched(v1, kWord - 4, Word32(kWord - 4)), 1, 12, tmpl::kOlderSignature);
    writeFile(v1);
    ASSERT_TRUE(load(*reader));
    // The older file carries no such value, so the Reader supplies the default, while the records
    // behind the gap still land in their own parameters.
    EXPECT_EQ(reader->AirBrnUS()->single(), 0.033f);
    EXPECT_EQ(reader->Date()->text(), QStringLiteral("5-Mar-2024"));
    EXPECT_EQ(reader->PipeDiameter()->single(), 150.0f);
    EXPECT_EQ(map.offset, kWord - 4 + 5);

    // A word at 1000 sends the map control to byte 1005.
    inspector->Comments()->setValue(QString(582, u'c'));
    // The 582 characters push the word from 418 to exactly 1000, a number of four digits where the
    // other files here have three.
    const QByteArray longer = save();
    ASSERT_EQ(at32(longer, 1000), 1000);
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->dataOffset(), 1005);
    EXPECT_EQ(map.offset, 1005);
    EXPECT_EQ(reader->Comments()->text().size(), 582);
}

TEST_F(CorrosionFile, TheStoredPaletteNamesTheColouring)
{
    tmpl::Palette custom{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    reg::Key scales = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    // The same colours as the built-in Pseudo under a custom name. The first case below shows that
    // the built-in name wins.
    scales.writeBytes(u"LikePseudo", tmpl::ScaleBytes(tmpl::PseudoPalette()));
    scales.writeBytes(u"Mine", tmpl::ScaleBytes(custom));
    const QByteArray b = save();
    // Overwrites the 13 four-byte colours in place. The length does not change, so the header
    // still fits and the file needs no reheading.
    auto withPalette = [&](const tmpl::Palette& p) {
        QByteArray out = b;
        for (int i = 0; i < 13; ++i)
            out.replace(kPalette + 4 * i, 4, Word32(p[size_t(i)]));
        return out;
    };
    tmpl::Palette almostThermal = tmpl::ThermalPalette();
    // 255 + 43 * 256 = 11263. One changed entry of thirteen is enough for the palette to count as
    // imported and no longer as Thermal.
    almostThermal[2] = 255 + 43 * 256;

    struct Case {
        const char* what;
        tmpl::Palette palette;
        const char* coloring;
        bool imported;
    };
    for (const Case& c : {Case{"Pseudo, also a custom scale's", tmpl::PseudoPalette(), "Pseudo", false},
                          Case{"a custom scale", custom, "Mine", false},
                          Case{"Thermal with 43 at index 2", almostThermal, "", true}}) {
        writeFile(withPalette(c.palette));
        auto reader = com::make<Reader>();
        ASSERT_TRUE(load(*reader)) << c.what;
        EXPECT_EQ(reader->Coloring()->text(), QString::fromLatin1(c.coloring)) << c.what;
        vb::Bool imported = vb::False;
        reader->GetImportedScale(imported);
        EXPECT_EQ(bool(imported), c.imported) << c.what;
        // Whatever name is found, the colours shown are those stored in the file.
        EXPECT_EQ(tmpl::test::paletteOf(*reader), c.palette) << c.what;
    }
}

TEST_F(CorrosionFile, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryOne)
{
    // Not a data file at all. What matters is that these exact bytes are still there after the
    // failed saves.
    writeFile("the old scan");
    control.answer = false;
    EXPECT_THROW(inspector->SaveDataFile(kFile, &control, pr), com::Error) << "the control did not append";
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("WX000001.t06")});
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\') << "SaveDir moves only with a written file";

    // A folder that takes no new file. Root writes into any folder, so there
    // only a folder standing in the file's place shows the failure.
    control.answer = true;
    const QString host = sys::hostPath(kFolder);
    // On a POSIX system, creating a file needs write permission on its folder. The permission is
    // given back straight after the attempt, because the steps below and the next test's clean-up
    // need it.
    if (geteuid() != 0) {
        QFile::setPermissions(host, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(inspector->SaveDataFile(kFile, &control, pr), com::Error) << "a read-only folder";
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("WX000001.t06")});
    }
    // A folder already bears the target's name, so putting a finished file there must fail even
    // for root. Both entries and the folder itself have to remain.
    ASSERT_TRUE(QDir().mkpath(host + QStringLiteral("/WX000002.t06")));
    EXPECT_THROW(inspector->SaveDataFile(kOther, &control, pr), com::Error) << "a folder of the file's name";
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("WX000001.t06"), QStringLiteral("WX000002.t06")}));
    EXPECT_TRUE(QFileInfo(host + QStringLiteral("/WX000002.t06")).isDir());
}

// The map control itself: its data appended to a saved file reach a second
// control through the Reader.
class MapWindow : public forms::Form {
public:
    // Null until design() has placed the control. The pointer is a plain one and keeps nothing
    // alive, so it is for use while the window is loaded.
    kilvane::KilvaneCtrl* Kilvane1 = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<kilvane::_Kilvane>(*this, QString::fromLatin1(kilvane::kKilvaneProgId),
                                                             QStringLiteral("Kilvane1"));
        // The cast is unchecked: it holds because the test registers the class that this program
        // ID stands for.
        Kilvane1 = static_cast<kilvane::KilvaneCtrl*>(com::qobjectOf(placed.get()));
    }
};

TEST_F(CorrosionFile, TheMapControlsOwnDataMakeTheRoundTrip)
{
    // Comes before the windows load, since the control is created by its program ID and needs the
    // class registered.
    com::ClassRegistration registration(kilvane::kClasses[0]);
    MapWindow online, postProcessing;
    online.Load();
    postProcessing.Load();
    inspector->SaveDataFile(kFile, online.Kilvane1, pr);
    // Captures the local windows by reference, so no load may follow once this test has returned.
    // The fixture's destructor clears the callback.
    wexleyModule().showPostProcessing = [&](tmpl::Reader& r) { return bool(r.PutImageData(postProcessing.Kilvane1)); };
    auto reader = com::make<Reader>();
    EXPECT_TRUE(load(*reader));
    EXPECT_EQ(postProcessing.Kilvane1->data().grid, online.Kilvane1->data().grid);

    // The control finds no map of its own one byte later.
    wexleyModule().showPostProcessing = [&](tmpl::Reader& r) {
        QString name = r.FileName();
        // One byte past the right start, the same distance by which a mix-up of counting from zero
        // and from one would miss.
        int32_t offset = r.dataOffset() + 1;
        return bool(postProcessing.Kilvane1->LoadFromFile(name, offset));
    };
    EXPECT_FALSE(load(*reader));
    online.Unload();
    postProcessing.Unload();
}

} // namespace
} // namespace wexley06
