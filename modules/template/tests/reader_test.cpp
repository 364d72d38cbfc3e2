// The Reader: a whole file read back, the files it refuses, the older
// layouts, palette identification and storing an imported scale.
#include "module.h"
#include "moduleclass.h"
#include "testsupport/buildfiles.h"
#include "fakes.h"
#include "palettes.h"
#include "filebuilder.h"
#include "frmback.h"
#include "inspector.h"
#include "module1.h"
#include "reader.h"
#include <outside/ruddick/interface/ruddick.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <QtEndian>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

using namespace reg;

// This is the path form the Reader is given and is expected to report back from FileName().
// Wherever the tests touch the disk themselves they go through sys::hostPath first.
const QString kQlFile = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000002.t06");

// Every test gets a fresh fixture, and the constructor puts the shared state back to a known
// start: registry trees, module context, window hooks and the results file. The hooks are replaced
// by counters, so a test can tell whether a load opened a window and whether closing went through.
class ReaderTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. An empty answer from layOutDataRoot is what
    // counts as success here.
    static void SetUpTestSuite() { ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()); }
    ReaderTest()
    {
        // Scales written to the registry outlive the test that wrote them. Without a clean start,
        // leftovers could be matched as custom scales or spoil the count of 1 that the storing
        // test expects.
        deleteTree(HKEY_LOCAL_MACHINE, kSettingsRoot);
        deleteTree(HKEY_CURRENT_USER, u"Software\\Velmora");
        thisModule().resetContext();
        // Returning true reports the window as shown. The lambda captures the fixture, so it must
        // not stay installed in the module after the fixture is gone.
        thisModule().showPostProcessing = [this](Reader& r) {
            windows << r.fileTitle();
            return true;
        };
        thisModule().closePostProcessing = [this](Reader&) { ++closed; };
        thisModule().showWizard = nullptr; // the Inspector here only keeps parameters
        // A results file left by an earlier test must not satisfy a load in this one.
        QFile::remove(sys::hostPath(kQlFile));
    }
    // The module outlives each fixture, so the hooks that capture this have to be replaced here,
    // before windows and closed are destroyed.
    ~ReaderTest() override
    {
        NoPostProcessingWindow(thisModule());
        thisModule().showWizard = ShowWizard;
        thisModule().resetContext();
    }
    static void writeFile(const QByteArray& bytes, const QString& name = kQlFile)
    {
        // A failed ASSERT ends only this helper, not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(name), bytes));
    }
    // The by-value name gives LoadFromFile a modifiable string of its own, which the constant
    // kQlFile could not be.
    bool load(Reader& reader, QString name = kQlFile) { return bool(reader.LoadFromFile(name)); }
    // Puts a custom scale straight into the registry without going through a Reader. It is the
    // same key in which the storing test later looks for its result.
    static void storeScale(const char16_t* name, const Palette& colors)
    {
        Key::create(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeBytes(name, ScaleBytes(colors));
    }

    // Titles in the order the windows were asked for. An empty list after a load shows that no
    // window was opened for that file.
    QStringList windows;
    int closed = 0;
};

// Round trip: one file is written by the Inspector and read by the Reader, then both objects are
// compared parameter by parameter. A change to the layout on one side alone fails here.
TEST_F(ReaderTest, WhatTheInspectorWritesComesBack)
{
    // The scripted backend stands in for the ports as long as this object lives, so it is set up
    // before the Inspector is made.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    auto inspector = com::make<Inspector>();
    inspector->Start();
    test::FakeEditBox box;
    // The text goes in with charset 204, because the charset has to travel through the file along
    // with the text; both are compared below.
    box.type(QStringLiteral("Петров"), 204);
    inspector->InspectorParam()->SetTextValue(&box);
    inspector->JobNo()->setValue(QStringLiteral("Müller12"));
    inspector->ProbeAngle()->setValue(70);
    // 2.5 and 123.25 have exact binary forms, so the read values can be compared with plain
    // equality. The fraction would be lost if the field passed through an integer.
    inspector->HeatAffectedZone()->setValue(2.5f);
    inspector->WeldLength()->setValue(123.25f);
    inspector->SviwThreshold()->setValue(22);
    inspector->HasActiveDac()->setValue(1);
    inspector->Coloring()->setValue(QStringLiteral("Thermal"));
    // The values 0, 250 and 255 catch a reader that stops at a zero byte or treats bytes as
    // signed.
    vb::Array<uint8_t> image = vb::Array<uint8_t>::of({0, 1, 2, 250, 255});
    vb::Array<uint8_t> defect = vb::Array<uint8_t>::of({7, 7});
    // Both bounds are inclusive, so this holds 51 singles. At 4 bytes each they take 204 bytes,
    // the same 204 that the block offsets in the later tests subtract.
    vb::Array<float> pr(0, 50);
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 1.5f;
    inspector->SaveDataFile(kQlFile, image, 5, defect, 2, pr);
    testsupport::keepFuzzSeed(QStringLiteral("written.t06"), testsupport::readHostFile(sys::hostPath(kQlFile)));

    auto reader = com::make<Reader>();
    QSignalSpy ppEnd(reader.get(), &Reader::PPEnd);
    // Before a file is loaded the factor is 0, not 1, so it cannot be used for conversion yet.
    EXPECT_EQ(reader->InchFactor(), 0.0f);
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(windows, QStringList{QStringLiteral("QL000002.t06")});
    EXPECT_EQ(reader->FileName(), kQlFile);
    EXPECT_EQ(reader->InchFactorString(), QStringLiteral("mm"));
    EXPECT_EQ(reader->InchFactor(), 1.0f);
    // The names come from the module's own record lists, so a record added there is compared
    // without changing this test.
    for (const QString& name : thisModule().identity().fileRecords + thisModule().identity().fileTailRecords) {
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
        EXPECT_EQ(reader->param(name)->TextCharset(), inspector->param(name)->TextCharset()) << name.toStdString();
    }
    EXPECT_EQ(reader->InspectorParam()->TextCharset(), 204);
    EXPECT_EQ(reader->HeatAffectedZone()->ParamType(), ptSingle);
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Thermal"));
    // Even after a good load a parameter accessor can answer null, so callers have to check before
    // using one.
    EXPECT_EQ(reader->MicDia(), nullptr);
    for (int16_t i = 0; i <= 50; ++i) {
        // Starting at -1 makes an output that was never written fail, since the expected values
        // run from 0 to 75.
        float v = -1;
        reader->GetPRParam(i, v);
        EXPECT_EQ(v, float(i) * 1.5f);
    }

    test::FakeImagingControl control;
    reader->PutImageData(&control);
    EXPECT_EQ(control.calls, (QStringList{QStringLiteral("LoadImageData"), QStringLiteral("LoadDefectData")}));
    // The explicit length is needed because the data begins with a zero byte, which would
    // otherwise end the literal at once.
    EXPECT_EQ(control.image, QByteArray("\x00\x01\x02\xFA\xFF", 5));
    EXPECT_EQ(control.imageSize, 5);
    EXPECT_EQ(control.defect, QByteArray("\x07\x07"));
    EXPECT_EQ(control.defectSize, 2);

    test::FakeNotifier host;
    reader->setExNotifier(com::objectHandle(&host));
    EXPECT_NE(thisModule().context().LangLibrary, 0);
    // Closing tells the host through its notifier, releases the language library and drops the
    // parameters, so JobNo() is null afterwards. With a notifier set, the PPEnd signal is not
    // expected as well; the spy's count stays 0.
    reader->CloseModule();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(reader->JobNo(), nullptr);
    EXPECT_EQ(thisModule().context().LangLibrary, 0);
    EXPECT_EQ(ppEnd.count(), 0);
}

// A refused load has to leave no trace: no window, no message box, and the parameters of the last
// good file still in place.
TEST_F(ReaderTest, DamagedAndForeignFilesAreRefused)
{
    const QByteArray good = test::compose({});
    // Overwrites as many bytes as it is given, so the file keeps its length and cannot be refused
    // merely because its size is wrong.
    auto patched = [&](int offset, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    test::FileSpec other;
    other.appId = 3;
    test::FileSpec foreign;
    foreign.signature = "SRVK1999";
    test::FileSpec trailing;
    trailing.trailing = "x";
    // Counts back from the end to the image block's length word: 204 bytes of pulser-receiver
    // values, 3 of "DEF" with a 4-byte length before them, and 11 of "IMAGE-BLOCK" with its own
    // 4-byte length. That is 226 bytes in all. A change to the default contents in compose()
    // shifts this offset.
    const int blockAt = int(good.size()) - 204 - 4 - 3 - 4 - 11;
    // Appending "x" to the good file leaves the length in its head one short, while the trailing
    // case composes the extra byte into the file. The text case writes 0x7530, which is 30000, low
    // byte first. The block lengths tried are -1 and the largest 32-bit value, where adding to an
    // offset could overflow.
    const std::pair<const char*, QByteArray> cases[] = {
        {"length one off", good + "x"},
        {"a byte after the pulser-receiver values", test::compose(trailing)},
        {"another signature", test::compose(foreign)},
        {"another module", test::compose(other)},
        {"text past the end", patched(20, QByteArray("\x30\x75", 2))},
        {"negative block length", patched(blockAt, QByteArray("\xFF\xFF\xFF\xFF", 4))},
        {"block of 2^31 - 1", patched(blockAt, QByteArray("\xFF\xFF\xFF\x7F", 4))},
        {"head only", good.left(20)},
        {"too short for a head", QByteArray(12, '\0')},
    };
    // Guards the offset above: the word there must be 11, the length of "IMAGE-BLOCK", or the two
    // block patches would damage something else.
    ASSERT_EQ(good.mid(blockAt, 4), QByteArray("\x0B\x00\x00\x00", 4));
    auto reader = com::make<Reader>();
    // A good file is loaded first so that the loop has contents a refusal could wrongly disturb.
    // The lambda writes the file before load() is entered.
    ASSERT_TRUE(load(*reader, [&] { writeFile(good); return kQlFile; }()));
    windows.clear();
    // Collects message boxes instead of showing them, so the test can require that refusals are
    // silent. The earlier responder is put back at the end.
    auto boxes = std::make_shared<forms::test::MessageBoxes>();
    const auto previous = forms::setMessageResponder(boxes);
    for (const auto& [what, bytes] : cases) {
        writeFile(bytes);
        EXPECT_FALSE(load(*reader)) << what;
        // A good load leaves the language library loaded; after a refusal it has to be back at 0
        // even though the old parameters remain.
        EXPECT_EQ(thisModule().context().LangLibrary, 0) << what;
        EXPECT_EQ(reader->JobNo()->text(), QStringLiteral("J-17")) << what << ": what it held stays";
    }
    const QString missing = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\missing.t06");
    EXPECT_FALSE(load(*reader, missing));
    // Trying to open a missing file must not create an empty one.
    EXPECT_FALSE(QFile::exists(sys::hostPath(missing)));
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());
    forms::setMessageResponder(previous);
}

// Both blocks fit inside their files, so a check against the file's length alone would let them
// through. Only the control's own limit can refuse them.
TEST_F(ReaderTest, ABlockLargerThanTheImagingControlTakesIsRefusedBeforeItIsRead)
{
    const QByteArray good = test::compose({});
    const int blockAt = int(good.size()) - 204 - 4 - 3 - 4 - 11;
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader, [&] { writeFile(good); return kQlFile; }()));
    // Files as long as their heads say (sparse), each with a block that the
    // bytes after it could hold but the control could not.
    const int64_t rest = blockAt + 4;
    // The first file is one byte over the limit and still has room for the defect length and the
    // 204 bytes of values. In the second the block ends exactly at the end of the file: rest +
    // (INT32_MAX - rest) = INT32_MAX.
    const std::pair<int64_t, int32_t> cases[] = {
        {rest + ruddick::kMaxBlockBytes + 1 + 4 + 204, ruddick::kMaxBlockBytes + 1},
        {INT32_MAX, int32_t(INT32_MAX - rest)},
    };
    for (const auto& [size, block] : cases) {
        // Keeps everything up to and including the image length word; what follows is supplied by
        // the resize below.
        QByteArray b = good.left(blockAt + 4);
        auto word = [&b](int at) { return qFromLittleEndian<int32_t>(b.constData() + at); };
        auto put = [&b](int at, int32_t v) { qToLittleEndian(v, b.data() + at); };
        // The old length has to be read before the new one overwrites it, because the words after
        // it are converted with both.
        const int32_t length = int32_t(size), old = word(4);
        put(4, length);
        // These head words are combined with the file length by XOR, so a new length means
        // converting them: p ^ old becomes p ^ old ^ old ^ length, which is p ^ length. Left
        // alone, they would no longer agree with the head.
        for (int at : {8, 12, 16})
            put(at, word(at) ^ old ^ length);
        put(blockAt, block);
        writeFile(b);
        QFile f(sys::hostPath(kQlFile));
        // Extends the short file to its claimed length without holding up to 2 GB in memory.
        ASSERT_TRUE(f.resize(size)) << size;
        EXPECT_FALSE(load(*reader)) << block;
        EXPECT_EQ(reader->JobNo()->text(), QStringLiteral("J-17")) << "what it held stays";
        // The image of the good file must survive too, not just its parameters.
        EXPECT_EQ(reader->imageData(), QByteArray("IMAGE-BLOCK"));
    }
    // The file claims up to 2 GB, so it is not left lying on the disk after the test.
    QFile::remove(sys::hostPath(kQlFile));
    EXPECT_EQ(windows.size(), 1); // the good file's only
}

// Loads files of earlier versions and signatures and checks what the Reader makes of them,
// including how an unknown unit falls back to millimetres.
TEST_F(ReaderTest, OlderLayoutsAndTheUnit)
{
    struct Case {
        const char* what;
        test::FileSpec spec;
        float airBrnUS;
        const char* unit;
        float factor;
    };
    // Only these three fields vary; the rest keeps the defaults of FileSpec, which is why the
    // date, the blocks and the threshold are expected alike in every case.
    auto spec = [](int16_t version, const char* signature, const char* unit) {
        test::FileSpec s;
        s.version = version;
        s.signature = signature;
        s.measUnit = unit;
        return s;
    };
    // Version 1 is the one case that expects 0.033 for AirBrnUS. The unit is matched exactly: "in"
    // gives 25.4, while "IN" and an empty unit both end as "mm" with factor 1.
    const Case cases[] = {
        {"version 1", spec(1, kSignature, "mm"), 0.033f, "mm", 1.0f},
        {"version 2", spec(2, kSignature, "in"), 0.045f, "in", 25.4f},
        {"older signature", spec(3, kOlderSignature, "mm"), 0.045f, "mm", 1.0f},
        {"unit in capitals", spec(3, kSignature, "IN"), 0.045f, "mm", 1.0f},
        {"no unit", spec(3, kSignature, ""), 0.045f, "mm", 1.0f},
    };
    for (const Case& c : cases) {
        writeFile(test::compose(c.spec));
        testsupport::keepFuzzSeed(QString::fromLatin1(c.what) + QStringLiteral(".t06"), test::compose(c.spec));
        auto reader = com::make<Reader>();
        ASSERT_TRUE(load(*reader)) << c.what;
        EXPECT_EQ(reader->AirBrnUS()->single(), c.airBrnUS) << c.what;
        EXPECT_EQ(reader->Date()->text(), QStringLiteral("1-Jan-2026")) << c.what;
        // The fallback is written into the parameter itself, so a file holding "IN" shows "mm"
        // here as well as in InchFactorString().
        EXPECT_EQ(reader->param(u"MeasUnit")->text(), QString::fromLatin1(c.unit)) << c.what;
        EXPECT_EQ(reader->InchFactorString(), QString::fromLatin1(c.unit)) << c.what;
        EXPECT_EQ(reader->InchFactor(), c.factor) << c.what;
        // The type follows the file's version: below 3 the record is an integer 2, from 3 on a
        // single 2.0. Code that reads this parameter has to cope with both.
        EXPECT_EQ(reader->HeatAffectedZone()->ParamType(), c.spec.version >= 3 ? ptSingle : ptInteger) << c.what;
        EXPECT_EQ(reader->HeatAffectedZone()->Value(), c.spec.version >= 3 ? vb::Variant(2.0f) : vb::Variant(int16_t(2)));
        EXPECT_EQ(reader->HasActiveDac()->integer(), 1) << c.what;
        EXPECT_EQ(reader->SviwThreshold()->integer(), 12) << c.what;
        EXPECT_EQ(reader->imageData(), QByteArray("IMAGE-BLOCK")) << c.what;
        EXPECT_EQ(reader->defectData(), QByteArray("DEF")) << c.what;
    }
}

// A palette gets a scale's name only if all its colours match. Otherwise it counts as imported and
// the name stays empty.
TEST_F(ReaderTest, StoredPalettesAreIdentifiedExactly)
{
    Palette rounded = ThermalPalette();
    // Two colours moved slightly off Thermal are enough to lose the name; no tolerance is applied.
    rounded[2] = int32_t(gdi::RGB(255, 43, 0));
    rounded[10] = int32_t(gdi::RGB(255, 213, 0));
    Palette twin{};
    for (int i = 0; i < 13; ++i)
        twin[size_t(i)] = int32_t(gdi::RGB(i, 2 * i, 3 * i));
    // Sets up two ties: a custom scale with Pseudo's colours, and two customs with the same
    // colours. The built-in name and then "First" are expected to win.
    storeScale(u"AsPseudo", PseudoPalette());
    storeScale(u"First", twin);
    storeScale(u"Second", twin);

    struct Case {
        const char* what;
        Palette stored;
        const char* coloring;
        bool imported;
    };
    const Case cases[] = {
        {"thermal", ThermalPalette(), "Thermal", false},
        {"grayscale", GrayscalePalette(), "Grayscale", false},
        {"halves rounded up", rounded, "", true},
        {"pseudo before a custom equal to it", PseudoPalette(), "Pseudo", false},
        {"the lower of two equal customs", twin, "First", false},
    };
    for (const Case& c : cases) {
        test::FileSpec spec;
        spec.palette = c.stored;
        writeFile(test::compose(spec));
        auto reader = com::make<Reader>();
        ASSERT_TRUE(load(*reader)) << c.what;
        EXPECT_EQ(reader->Coloring()->text(), QString::fromLatin1(c.coloring)) << c.what;
        vb::Bool imported = vb::False;
        reader->GetImportedScale(imported);
        EXPECT_EQ(bool(imported), c.imported) << c.what;
        // Whatever name was found, the colours in use must be those stored in the file.
        EXPECT_EQ(test::paletteOf(*reader), c.stored) << c.what;
    }

    // Choosing again: no scale by that name falls back to the imported colours, or to Pseudo.
    test::FileSpec spec;
    spec.palette = rounded;
    writeFile(test::compose(spec));
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    // The lower-case spelling still finds Grayscale, so names are looked up without regard to
    // case.
    reader->Coloring()->setValue(QStringLiteral("grayscale"));
    EXPECT_EQ(test::paletteOf(*reader), GrayscalePalette());
    // The imported colours are kept even after another scale was chosen, so an unknown name brings
    // them back with an empty name.
    reader->Coloring()->setValue(QStringLiteral("nosuch"));
    EXPECT_EQ(reader->Coloring()->text(), QString());
    EXPECT_EQ(test::paletteOf(*reader), rounded);
    reader->Coloring()->setValue(QStringLiteral("second"));
    EXPECT_EQ(test::paletteOf(*reader), twin);

    // This file's palette is a known one, so the same Reader must forget the colours imported
    // before. With none to return to, an empty name ends at Pseudo.
    spec.palette = GrayscalePalette();
    writeFile(test::compose(spec));
    ASSERT_TRUE(load(*reader));
    reader->Coloring()->setValue(QString());
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Pseudo"));
    EXPECT_EQ(test::paletteOf(*reader), PseudoPalette());
}

// Storing turns an imported palette into a custom scale. The name comes from the module context,
// not from an argument.
TEST_F(ReaderTest, AnImportedScaleIsStoredUnderItsNewName)
{
    Palette imported{};
    for (int i = 0; i < 13; ++i)
        imported[size_t(i)] = int32_t(gdi::RGB(200, i, 255 - i));
    test::FileSpec spec;
    spec.palette = imported;
    writeFile(test::compose(spec));
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    thisModule().context().NewScaleName.clear();
    // Without a name nothing can be stored, and the call reports false.
    EXPECT_FALSE(bool(reader->StoreImportedScale()));

    thisModule().context().NewScaleName = QStringLiteral("Red-2");
    EXPECT_TRUE(bool(reader->StoreImportedScale()));
    DWORD type = 0;
    // The colours are stored twice: as a named value under the machine's key, and as the unnamed
    // value of a key of its own under the current user.
    EXPECT_EQ(Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").readBytes(u"Red-2", &type),
              ScaleBytes(imported));
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(Key::open(HKEY_CURRENT_USER, u"Software\\Velmora\\CSMan\\Custom\\Red-2").readBytes(u"", &type),
              ScaleBytes(imported));
    // Three bytes per colour in the order red, green, blue: entry 0 is 200, 0, 255 and entry 1 is
    // 200, 1, 254.
    EXPECT_EQ(ScaleBytes(imported).left(6), QByteArray("\xC8\x00\xFF\xC8\x01\xFE", 6));
    int32_t count = 0;
    reader->GetCustomScaleCount(count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(reader->CustomScaleName(0), QStringLiteral("Red-2"));
    vb::Bool flag = vb::True;
    reader->GetImportedScale(flag);
    EXPECT_FALSE(bool(flag));
    // Storing clears the imported flag but does not select the new scale: the name stays empty and
    // the colours stay as they were.
    EXPECT_EQ(reader->Coloring()->text(), QString());
    EXPECT_EQ(test::paletteOf(*reader), imported);

    // Another file, saved as the same name in capitals: one entry under the old spelling.
    Palette again = imported;
    // One changed colour keeps this palette from matching the stored Red-2, so it counts as
    // imported again.
    again[0] = int32_t(gdi::RGB(1, 2, 3));
    spec.palette = again;
    writeFile(test::compose(spec));
    ASSERT_TRUE(load(*reader));
    thisModule().context().NewScaleName = QStringLiteral("RED-2");
    EXPECT_TRUE(bool(reader->StoreImportedScale()));
    reader->GetCustomScaleCount(count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(reader->CustomScaleName(0), QStringLiteral("Red-2"));
    Key scales = Key::open(HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    EXPECT_EQ(scales.valueNames(), QStringList{QStringLiteral("Red-2")});
    EXPECT_EQ(scales.readBytes(u"Red-2"), ScaleBytes(again));
    // Choosing the scale has to give the new colours, which shows that the Reader's own list was
    // updated along with the registry.
    reader->Coloring()->setValue(QStringLiteral("red-2"));
    EXPECT_EQ(test::paletteOf(*reader), again);
}

// What the Reader tells about itself before any file is loaded. The refusal test relies on the
// application id being 2 when it composes a file with 3.
TEST_F(ReaderTest, Identity)
{
    auto reader = com::make<Reader>();
    EXPECT_EQ(reader->AppID(), 2);
    EXPECT_EQ(reader->Description(),
              QStringLiteral("Sorvik 2006 Inspection of Circumferential Butt Joints from Both Sides"));
    EXPECT_EQ(reader->LargeIcon()->widthPixels(), 32);
    EXPECT_EQ(reader->SmallIcon()->widthPixels(), 16);
    EXPECT_EQ(reader->InchFactorString(), QString());
    EXPECT_EQ(thisModule().context().PulseWidthLabels[107], QStringLiteral("65 nS"));
}

} // namespace
} // namespace tmpl
