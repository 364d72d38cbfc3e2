// The expert data file: the bytes the Inspector writes (version words 2 and
// 7, two blocks), what the Reader reads back into its window, the files it
// refuses, the older layout without AirBrnUS and the palettes and units as
// the file has them.
#include "fakes.h"
#include <module.h>
#include "datafilefixture.h"
#include "filebuilder.h"
#include "calden.h"
#include "frmback_calden.h"
#include "module_calden.h"
#include "ppform_calden.h"

#include <datafile.h>
#include <outside/brantle06/classes.h>
#include <outside/drossel/classes.h>
#include <outside/gastrow/classes.h>
#include <outside/hollin/classes.h>
#include <palettes.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/commoncontrols.h>
#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace calden06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::SingleBytes;
using tmpl::test::Word32;

const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\EX000001.t06");
const QString kOther = QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\EX000002.t06");

// The defaults 2 and 7 are the version words the expert's own files carry, so a case names only
// the word or stamp in which it departs from them. Bytes that were cut out or had their unit
// changed pass through here before they are written.
QByteArray reheaded(QByteArray b, int16_t version = 2, int32_t appId = 7, const char* signature = tmpl::kSignature)
{
    return tmpl::test::Reheaded(std::move(b), version, appId, signature);
}

// Where the records of a file with empty texts but the date ("5-Mar-2024") lie.
constexpr int kAirBrnUS = 26, kProbeAngle = 124, kPalette = 152, kImageLength = 232, kDefectLength = 239;

class ExpertFile : public tmpl::test::DataFileTest<Inspector> {
protected:
    ExpertFile() : DataFileTest(caldenModule(), kFile, kOther) {}
    // The module object is shared by the tests, so the two hooks that decide which window follows
    // a load or a start are put back here; a test that changed one would otherwise change the
    // next.
    ~ExpertFile() override
    {
        UseExpertPostProcessing(caldenModule());
        caldenModule().showWizard = ShowWizard;
    }
    QByteArray save(const QString& name = kFile) { return saveAs(name, image, defect); }
    // The answer comes back through the argument, which starts as False, so a Reader that leaves
    // it alone counts as not imported.
    static bool imported(const tmpl::Reader& reader)
    {
        vb::Bool flag = vb::False;
        reader.GetImportedScale(flag);
        return bool(flag);
    }
    // The array must have the bounds 0 to 12 before the call. The copy into a Palette lets the
    // tests compare all 13 colours with ==.
    static tmpl::Palette paletteOf(const tmpl::Reader& reader)
    {
        vb::Array<int32_t> c;
        c.redim(0, 12);
        reader.GetPalette(c);
        tmpl::Palette p{};
        for (int i = 0; i <= 12; ++i)
            p[size_t(i)] = c(i);
        return p;
    }

    // The blocks differ in length and content, so an exchange of the two would show. The total of
    // 449 bytes and the defect offset depend on these sizes.
    vb::Array<uint8_t> image = vb::Array<uint8_t>::of({1, 2, 3});
    vb::Array<uint8_t> defect = vb::Array<uint8_t>::of({0xAA, 0xBB});
};

TEST_F(ExpertFile, TheBytesOfASmallFile)
{
    const QByteArray b = save();
    // 232 bytes up to the image length, 4 + 3 for the image, 4 + 2 for the defects and 204 at the
    // end make 449.
    ASSERT_EQ(b.size(), 449);
    EXPECT_EQ(b.mid(4, 4), Word32(449));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xC3\x01\x07\x00", 4)) << "2 and 7 under the mask";
    // Two length bytes, "mm", two zero bytes, then 0.033 as a little-endian single.
    EXPECT_EQ(b.mid(20, 10), QByteArray("\x02\x00mm\x00\x00\x02\x2B\x07\x3D", 10));
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    // Twenty empty texts of 4 bytes run from 44 to 124, where the probe angle begins.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(b.mid(44 + 4 * i, 4), QByteArray(4, '\0')) << "empty text " << i;
    EXPECT_EQ(b.mid(kProbeAngle, 2), QByteArray("\x2D\x00", 2));
    EXPECT_EQ(b.mid(kProbeAngle + 2, 4), SingleBytes(4.4f)) << "ProbeDelay after the angle";
    EXPECT_EQ(b.mid(kPalette - 6, 6), SingleBytes(220) + QByteArray("\x02\x00", 2)) << "Base, SkipNo";
    EXPECT_EQ(b.mid(kPalette, 8), QByteArray("\x00\x00\x00\x00\x00\x00\x80\x00", 8));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + kPalette + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    EXPECT_EQ(b.mid(204, 16), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0F\x00\x00\x00", 16))
        << "Root … HasActiveDac";
    EXPECT_EQ(b.mid(220, 12), QByteArray(12, '\0')) << "TopRoot, BottomRoot, BBWidth";
    EXPECT_EQ(b.mid(kImageLength, 7), Word32(3) + QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(b.mid(kDefectLength, 6), Word32(2) + QByteArray("\xAA\xBB", 2));
    // The tail is 51 singles of 4 bytes, the PR values 0 to 50, which are zero here.
    EXPECT_EQ(b.mid(245), QByteArray(204, '\0'));

    const QString elsewhere = QStringLiteral("C:\\Sorvik 2006 Results\\EX000009.t06");
    EXPECT_EQ(save(elsewhere).mid(4), b.mid(4)) << "a second save differs only in the random number";
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\"));
    // This name is neither of the two the fixture was given, so the test removes the file itself.
    QFile::remove(sys::hostPath(elsewhere));
}

TEST_F(ExpertFile, EveryValueComesBackIntoTheWindowsControl)
{
    tmpl::test::SetDistinctValues(*inspector, caldenIdentity().fileRecords + caldenIdentity().fileTailRecords);
    // Steps of 1.5 are exact in a single, so the last value can be compared for equality below: 50
    // x 1.5 = 75.
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 1.5f;
    save();
    // Declared before the harness and the reader, the registrations are destroyed after them, so
    // the classes stay registered as long as the window may use its controls.
    std::vector<com::ClassRegistration> registrations;
    for (const com::ClassEntry* e : {&drossel::kClasses[0], &gastrow::kClasses[0], &hollin::kClasses[0]})
        registrations.emplace_back(*e);
    for (const com::ClassEntry& e : brantle06::kClasses)
        registrations.emplace_back(e);
    forms::test::Harness harness;
    // With this hook set the load opens the real PPForm, which the cast below relies on.
    UseExpertPostProcessing(caldenModule());
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    for (const QString& name : caldenIdentity().fileRecords + caldenIdentity().fileTailRecords)
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
    float last = 0;
    reader->GetPRParam(50, last);
    EXPECT_EQ(last, 75.0f);
    // These two parameters have no object in this Reader, so a caller has to test for null before
    // using them.
    EXPECT_EQ(reader->MicDia(), nullptr);
    EXPECT_EQ(reader->Norm2Dac(), nullptr);

    auto* window = qobject_cast<PPForm*>(caldenModule().postProcessingWindow.get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->StatusBar1->SimpleText(), QStringLiteral("EX000001.t06"));
    const QString log = com::invoke(window->Fenwright1.get(), QStringLiteral("CallLog"), com::CallKind::Get).toString();
    EXPECT_TRUE(log.contains(u"LoadImageData 3")) << log.toStdString();
    EXPECT_TRUE(log.contains(u"LoadDefectData 2")) << log.toStdString();
    reader->CloseModule();
    EXPECT_FALSE(window->isLoaded());
}

TEST_F(ExpertFile, DamagedAndOtherModulesFilesAreRefused)
{
    // 5 instead of the 2 seen in the small file: after each refused load the reader must still
    // hold the value of the good one.
    inspector->SkipNo()->setValue(int16_t(5));
    const QByteArray good = save();
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    // The good load left its window in the list; emptied here, the list shows at the end whether a
    // refused file opened one.
    windows.clear();

    // Without the four bytes of AirBrnUS the date starts at 26 instead of 30. The copy is needed
    // because remove works in place and the cases below still use the good bytes.
    QByteArray versionOne = reheaded(QByteArray(good).remove(kAirBrnUS, 4), 1);
    // The appended and the cut file disagree with the stored length, 450 or 448 bytes against 449.
    // The patched ones keep their size, so the lengths inside must be checked: a text of 0x7530 =
    // 30000 bytes, or 300 defect bytes where 206 remain. 0x7FFFFFFF added to a position overflows
    // 32 bits, and -1 passes a check that looks at the upper end alone.
    const std::pair<const char*, QByteArray> refused[] = {
        {"a byte appended", good + "x"},
        {"a byte cut", good.chopped(1)},
        {"second word 1", reheaded(good, 2, 1)},
        {"second word 2", reheaded(good, 2, 2)},
        {"second word 3", reheaded(good, 2, 3)},
        {"second word 8", reheaded(good, 2, 8)},
        {"second word 14", reheaded(good, 2, 14)},
        {"another stamp", reheaded(good, 2, 7, "SRVK1999")},
        {"a text past the end", Patched(good, 20, QByteArray("\x30\x75", 2))},
        {"S1 0x7FFFFFFF", Patched(good, kImageLength, Word32(0x7FFFFFFF))},
        {"S1 -1", Patched(good, kImageLength, Word32(-1))},
        {"S2 past the end", Patched(good, kDefectLength, Word32(300))},
        {"the template's file", tmpl::test::compose(tmpl::test::FileSpec{})},
    };
    for (const auto& [what, bytes] : refused) {
        writeFile(bytes, kOther);
        EXPECT_FALSE(load(*reader, kOther)) << what;
        EXPECT_EQ(caldenModule().context().LangLibrary, 0) << what;
        EXPECT_EQ(reader->FileName(), kFile) << what;
        EXPECT_EQ(reader->SkipNo()->integer(), 5) << what;
    }
    EXPECT_FALSE(load(*reader, QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\missing.t06")));
    // A refusal is silent: the load answers false and shows neither a window nor a message box.
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());

    // First version word 1: no AirBrnUS record, the date straight after the unit.
    writeFile(versionOne, kOther);
    ASSERT_TRUE(load(*reader, kOther));
    EXPECT_EQ(reader->AirBrnUS()->single(), 0.033f);
    EXPECT_EQ(reader->Date()->text(), QStringLiteral("5-Mar-2024"));
    EXPECT_EQ(reader->defectData(), QByteArray("\xAA\xBB", 2));

    // An empty block is read as empty; the older stamp is taken.
    QByteArray empty = QByteArray(good).remove(kImageLength + 4, 3);
    // The defect length now follows the zero directly, at 236, so the defect bytes come out right
    // only if the reader moves on by no more than the length word.
    empty.replace(kImageLength, 4, Word32(0));
    writeFile(reheaded(empty, 2, 7, tmpl::kOlderSignature), kOther);
    ASSERT_TRUE(load(*reader, kOther));
    EXPECT_EQ(reader->imageData(), QByteArray());
    EXPECT_EQ(reader->defectData(), QByteArray("\xAA\xBB", 2));

    // The template's Reader does not take the expert's file.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto templateReader = com::make<tmpl::Reader>(quolan);
    EXPECT_FALSE(load(*templateReader, kFile));
}

TEST_F(ExpertFile, PalettesAndUnitsAsTheFileHasThem)
{
    const tmpl::Palette custom{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan").writeBytes(u"Sand",
                                                                                          tmpl::ScaleBytes(custom));
    auto reader = com::make<Reader>();
    // The name has to come back from the 13 colours: further down, a file saved under "Grayscale"
    // but holding other colours reads back as "Sand".
    for (const char* name : {"Pseudo", "Thermal", "Grayscale"}) {
        inspector->Coloring()->setValue(QString::fromLatin1(name));
        save();
        ASSERT_TRUE(load(*reader)) << name;
        EXPECT_EQ(reader->Coloring()->text(), QString::fromLatin1(name));
        EXPECT_FALSE(imported(*reader)) << name;
    }

    QByteArray sand = save();
    for (int i = 0; i < 13; ++i)
        sand.replace(kPalette + 4 * i, 4, Word32(custom[size_t(i)]));
    writeFile(sand);
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Sand"));

    // One changed colour is enough for no known palette to match. The name is then empty and the
    // file's own colours count as imported.
    writeFile(Patched(sand, kPalette, Word32(0x123456)));
    ASSERT_TRUE(load(*reader));
    const tmpl::Palette own = paletteOf(*reader);
    EXPECT_EQ(reader->Coloring()->text(), QString());
    EXPECT_TRUE(imported(*reader));
    EXPECT_EQ(own[0], 0x123456);
    // Setting a name switches the palette at once, and the empty name selects the colours from the
    // file, so the reader must keep them beside the named ones.
    reader->Coloring()->setValue(QStringLiteral("Thermal"));
    EXPECT_EQ(paletteOf(*reader), tmpl::ThermalPalette());
    reader->Coloring()->setValue(QString());
    EXPECT_EQ(paletteOf(*reader), own) << "the file's own colours again";

    struct Case {
        const char* unit;
        const char* taken;
        float factor;
    };
    const QByteArray mm = save();
    // The unit's letters lie at 22, behind the length word, and both replacements have two
    // letters, so no record moves. The comparison minds the case: "IN" is not taken as inches and
    // falls back to mm with the factor 1.
    for (const Case& c : {Case{"in", "in", 25.4f}, Case{"IN", "mm", 1.0f}}) {
        writeFile(reheaded(QByteArray(mm).replace(22, 2, c.unit)));
        ASSERT_TRUE(load(*reader)) << c.unit;
        EXPECT_EQ(reader->param(u"MeasUnit")->text(), QString::fromLatin1(c.taken)) << c.unit;
        EXPECT_EQ(reader->InchFactor(), c.factor) << c.unit;
    }
}

} // namespace
} // namespace calden06
