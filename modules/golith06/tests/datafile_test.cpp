// The planar data file: the bytes the Inspector writes (version words 2 and
// 1), what the Reader reads back of it, the files it refuses (damaged ones,
// other modules'), the older layout, the units and the palettes it derives.
#include "fakes.h"
#include <module.h>
#include "datafilefixture.h"
#include "filebuilder.h"
#include "golith06.h"
#include "module_golith.h"

#include <datafile.h>

#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace golith06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::SingleBytes;
using tmpl::test::Word32;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Planar");
const QString kFile = kFolder + QStringLiteral("\\Q2000001.t06");
const QString kOther = kFolder + QStringLiteral("\\Q2000002.t06");

// The defaults are this module's own head, version 2 and module 1, so a test names only the field
// it wants different.
QByteArray reheaded(QByteArray b, int16_t version = 2, int32_t appId = 1, const char* signature = tmpl::kSignature)
{
    return tmpl::test::Reheaded(std::move(b), version, appId, signature);
}

// Where the records of a file with empty texts but the date ("5-Mar-2024") lie.
constexpr int kAirBrnUS = 26, kBase = 146, kPalette = 152, kTail = 204, kImageLength = 220, kDefectLength = 224,
              kValues = 228;

// Thirteen shades of blue, the blue part being the third byte of a colour. The last is 20 * 12 =
// 240, which still fits that byte.
tmpl::Palette blueScale()
{
    tmpl::Palette blue{};
    for (int i = 0; i < 13; ++i)
        blue[size_t(i)] = 20 * i << 16;
    return blue;
}

class PlanarFile : public tmpl::test::DataFileTest<Inspector> {
protected:
    PlanarFile() : DataFileTest(golithModule(), kFile, kOther)
    {
        // Each of the 51 values equals its index, so a shifted or swapped one shows up in the
        // file.
        for (int i = 0; i <= 50; ++i)
            pr(i) = float(i);
    }
    ~PlanarFile() override
    {
        // The module object is shared between tests, so a callback set in one must not reach the
        // next.
        golithModule().showPostProcessing = nullptr;
    }
    // Saves under kFile and returns the bytes written; by default there is neither image nor
    // defect data.
    QByteArray save(const vb::Array<uint8_t>& image = {}, const vb::Array<uint8_t>& defect = {})
    {
        return saveAs(kFile, image, defect);
    }
};

TEST_F(PlanarFile, TheBytesOfASmallFile)
{
    const QByteArray b = save();
    // The values start at 228 and there are 51 of 4 bytes: 228 + 204 = 432.
    ASSERT_EQ(b.size(), 432);
    // The file's own length, low byte first: 0x01B0 is 432.
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xB0\x01\x00\x00", 4));
    // Set against the length 0x000001B0, the low word 0x01B2 differs by 2 and the high word 0x0001
    // by 1.
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB2\x01\x01\x00", 4)) << "2 and 1 under the mask";
    // A text is a 16-bit length, its characters and two more bytes, so "mm" takes 6 bytes and an
    // empty text 4.
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    // The single-precision number 0.033, the value the Reader also reports for a file of the older
    // layout.
    EXPECT_EQ(b.mid(kAirBrnUS, 4), QByteArray("\x02\x2B\x07\x3D", 4));
    // Ten characters plus 4 bytes make 14, so the empty texts begin at 30 + 14 = 44.
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(b.mid(44 + 4 * i, 4), QByteArray(4, '\0')) << "empty text " << i;
    // Twenty empty texts of 4 bytes end at 44 + 80 = 124. 0x2D is an angle of 45.
    EXPECT_EQ(b.mid(124, 2), QByteArray("\x2D\x00", 2)) << "the probe angle first of the numbers";
    // A 4-byte number and a 2-byte one, so the palette follows at 146 + 6 = 152.
    EXPECT_EQ(b.mid(kBase, 6), SingleBytes(220) + QByteArray("\x02\x00", 2)) << "the base, then the skips";
    EXPECT_EQ(b.mid(kPalette + 4, 4), QByteArray("\x00\x00\x80\x00", 4));
    // Thirteen colours of 4 bytes take 52, which leads to the tail at 204.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + kPalette + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    // Eight 16-bit numbers; the ones that are not zero are AlarmStatus with 1 and SviwThreshold
    // with 15.
    EXPECT_EQ(b.mid(kTail, 16), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0F\x00\x00\x00", 16))
        << "Root, AboveWeld, MultiEcho, NoiseLevel, AlarmStatus, SviwCheck, SviwThreshold, HasActiveDac";
    // Both lengths are 0, so no data lies between them or after them and the values follow
    // directly at 228.
    EXPECT_EQ(b.mid(kImageLength, 8), QByteArray(8, '\0'));
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(b.mid(kValues + 4 * i, 4), SingleBytes(float(i))) << i;

    // Skips the first 4 bytes, where the random number lies.
    EXPECT_EQ(save().mid(4), b.mid(4)) << "a second save differs only in the random number";
}

TEST_F(PlanarFile, AFailedSaveKeepsTheOldFile)
{
    const QByteArray old = save();
    EXPECT_THROW(inspector->SaveDataFile(kFile, vb::Array<uint8_t>::of({1, 2, 3}), 4, {}, 0, pr), com::Error)
        << "4 bytes of a 3-byte block";
    // Compares the whole file with its random number, so even a rewrite with the same content
    // would be noticed.
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), old);
    // Root writes into any folder.
    if (geteuid() != 0) {
        const QString host = sys::hostPath(kFolder);
        // Takes away the right to write but keeps the one to enter the folder, so the file in it
        // can still be reached.
        QFile::setPermissions(host, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(save(vb::Array<uint8_t>::of({9})), com::Error) << "a read-only folder";
        // Given back before the comparison, so that later writes and the clean-up find a folder
        // they can use.
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), old);
    }
}

TEST_F(PlanarFile, EveryValueComesBack)
{
    tmpl::test::FakeEditBox box;
    // 204 is the Windows character set for Russian. Cyrillic text shows that the set is stored
    // along with the characters.
    box.type(QStringLiteral("Петров"), 204);
    inspector->InspectorParam()->SetTextValue(&box);
    const QStringList records = golithIdentity().fileRecords + golithIdentity().fileTailRecords;
    // Different values in the records make an exchange of two of them visible.
    tmpl::test::SetDistinctValues(*inspector, records);
    inspector->Coloring()->setValue(QStringLiteral("Thermal"));
    // Multiples of 1.5 are exact in single precision, so they can be compared for equality.
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 1.5f;
    // Zero bytes within both blocks show that the stored length ends them, not a terminator; 250,
    // 255 and 128 cover bytes above 127.
    save(vb::Array<uint8_t>::of({0, 1, 2, 250, 255}), vb::Array<uint8_t>::of({7, 0, 128}));

    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    // The window is given the file name without its folder.
    EXPECT_EQ(windows, QStringList{QStringLiteral("Q2000001.t06")});
    for (const QString& name : records) {
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
        EXPECT_EQ(reader->param(name)->TextCharset(), inspector->param(name)->TextCharset()) << name.toStdString();
    }
    EXPECT_EQ(reader->Couplant()->ParamName(), QStringLiteral("Couplant"));
    EXPECT_EQ(reader->Couplant()->text(), inspector->Couplant()->text());
    EXPECT_EQ(reader->InspectorParam()->text(), QStringLiteral("Петров"));
    EXPECT_EQ(reader->InspectorParam()->TextCharset(), 204);
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Thermal"));
    EXPECT_EQ(reader->imageData(), QByteArray("\x00\x01\x02\xFA\xFF", 5));
    EXPECT_EQ(reader->defectData(), QByteArray("\x07\x00\x80", 3));
    for (int16_t i = 0; i <= 50; ++i) {
        // Starts at a value that no entry has, so a call that fills in nothing fails the
        // comparison.
        float v = -1;
        reader->GetPRParam(i, v);
        EXPECT_EQ(v, float(i) * 1.5f);
    }
    float v = 0;
    // The nearest indexes on either side of 0 to 50. Error 9 is Visual Basic's "Subscript out of
    // range".
    for (int16_t outside : {int16_t(-1), int16_t(51)}) {
        try {
            reader->GetPRParam(outside, v);
            ADD_FAILURE() << outside;
        } catch (const com::Error& e) {
            EXPECT_EQ(e.number(), 9) << outside;
        }
    }
    // Parameters this module does not have come back as null and raise no error.
    EXPECT_EQ(reader->MicDia(), nullptr);
    EXPECT_EQ(reader->Norm2Dac(), nullptr);
}

TEST_F(PlanarFile, DamagedFilesAndOtherModulesFilesAreRefusedAndTheEarlierFileStays)
{
    // A value to recognise the good file by: the loop below looks for it after each refused load.
    inspector->ProbeXValue()->setValue(12.5f);
    const QByteArray good = save(vb::Array<uint8_t>::of({'a', 'b', 'c'}));
    // The three image bytes move the defect length from 224 to 227.
    const int defectLength = kDefectLength + 3;
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    // Emptied after the good load, so the check after the loop proves that no refused file reached
    // the window title.
    windows.clear();

    // Each entry spoils one thing. The text length 0x7530 claims 30000 characters, far past the
    // end. A length of -1 would pass a test that only asks whether it is too large, and 0x7FFFFFFF
    // would overflow a signed 32-bit sum with the offset.
    const std::pair<const char*, QByteArray> refused[] = {
        {"a byte appended", good + "x"},
        {"layout 2 of the template's module", reheaded(good, 2, 2)},
        {"module 9", reheaded(good, 2, 9)},
        {"another signature", reheaded(good, 2, 1, "SRVK1999")},
        {"a text past the end", Patched(good, 20, QByteArray("\x30\x75", 2))},
        {"image length -1", Patched(good, kImageLength, Word32(-1))},
        {"image length 0x7FFFFFFF", Patched(good, kImageLength, Word32(0x7FFFFFFF))},
        {"defect length -1", Patched(good, defectLength, Word32(-1))},
        {"defect length 0x7FFFFFFF", Patched(good, defectLength, Word32(0x7FFFFFFF))},
        {"a template file", tmpl::test::compose(tmpl::test::FileSpec{})},
    };
    for (const auto& [what, bytes] : refused) {
        // Written beside the good file, so FileName() can tell which of the two the Reader holds.
        writeFile(bytes, kOther);
        EXPECT_FALSE(load(*reader, kOther)) << what;
        EXPECT_EQ(golithModule().context().LangLibrary, 0) << what;
        EXPECT_EQ(reader->FileName(), kFile) << what;
        EXPECT_EQ(reader->ProbeXValue()->single(), 12.5f) << what;
        EXPECT_EQ(reader->imageData(), QByteArray("abc")) << what;
    }
    const QString missing = kFolder + QStringLiteral("\\missing.t06");
    EXPECT_FALSE(load(*reader, missing));
    // Trying to load a file that does not exist must not create it.
    EXPECT_FALSE(QFile::exists(sys::hostPath(missing)));
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());

    // The template's Reader does not take this module's file.
    tmpl::Module quolan(tmpl::templateIdentity());
    // kFile still holds the good file, so the refusal is due to the module it belongs to, not to
    // damage.
    auto templateReader = com::make<tmpl::Reader>(quolan);
    EXPECT_FALSE(load(*templateReader));
}

TEST_F(PlanarFile, TheOlderLayoutUnitsAndTheStatusBarName)
{
    // Different from 0.033, so the result below cannot come from the Inspector's value.
    inspector->AirBrnUS()->setValue(0.05f);
    const QByteArray current = save();
    auto reader = com::make<Reader>();

    // Layout 1: no AirBrnUS record, the date straight after the unit.
    writeFile(reheaded(QByteArray(current).remove(kAirBrnUS, 4), 1));
    ASSERT_TRUE(load(*reader));
    // The record is not in this layout, so the Reader supplies its own default.
    EXPECT_EQ(reader->AirBrnUS()->single(), 0.033f);
    // A correct date shows that the records after the gap are read 4 bytes earlier.
    EXPECT_EQ(reader->Date()->text(), QStringLiteral("5-Mar-2024"));
    EXPECT_EQ(reader->Base()->single(), 220.0f);

    struct Case {
        const char* unit;
        const char* taken;
        float factor;
    };
    // The unit is matched with regard to case: "in" gives 25.4, while "IN" is taken as millimetres
    // with a factor of 1.
    for (const Case& c : {Case{"in", "in", 25.4f}, Case{"IN", "mm", 1.0f}}) {
        // Offset 22 lies just behind the length word at 20. Both units have two letters, so
        // nothing after them moves.
        writeFile(reheaded(QByteArray(current).replace(22, 2, c.unit)));
        ASSERT_TRUE(load(*reader)) << c.unit;
        EXPECT_EQ(reader->param(u"MeasUnit")->text(), QString::fromLatin1(c.taken)) << c.unit;
        EXPECT_EQ(reader->InchFactorString(), QString::fromLatin1(c.taken)) << c.unit;
        EXPECT_EQ(reader->InchFactor(), c.factor) << c.unit;
    }

    writeFile(current, QStringLiteral("Q2000002.t06"));
    windows.clear();
    ASSERT_TRUE(load(*reader, QStringLiteral("Q2000002.t06")));
    EXPECT_EQ(windows, QStringList{QStringLiteral("Q2000002.t06")}) << "a name without a backslash, whole";
    // Lies outside the folder of the other files, so it is removed here.
    QFile::remove(sys::hostPath(QStringLiteral("Q2000002.t06")));
}

TEST_F(PlanarFile, PalettesTheReaderDerivesAndStores)
{
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(u"Blue", tmpl::ScaleBytes(blueScale()));
    // A custom scale with the same colours as Pseudo, there to show that the built-in name wins.
    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan")
        .writeBytes(u"Twin", tmpl::ScaleBytes(tmpl::PseudoPalette()));
    const QByteArray pseudo = save();
    // Overwrites the 13 colours in place on a copy, so the length and all other records stay as
    // saved.
    auto withPalette = [&](const tmpl::Palette& p) {
        QByteArray b = pseudo;
        for (int i = 0; i < 13; ++i)
            b.replace(kPalette + 4 * i, 4, Word32(p[size_t(i)]));
        return b;
    };
    tmpl::Palette odd = tmpl::PseudoPalette();
    // One changed colour is enough to match no known scale.
    odd[3] = 0x123456;
    auto reader = com::make<Reader>();
    struct Case {
        const char* what;
        tmpl::Palette palette;
        const char* coloring;
        bool imported;
    };
    const Case cases[] = {
        {"pseudo, before a custom twin", tmpl::PseudoPalette(), "Pseudo", false},
        {"thermal", tmpl::ThermalPalette(), "Thermal", false},
        {"a custom scale here", blueScale(), "Blue", false},
        {"a scale not here", odd, "", true},
    };
    // The order matters: the odd palette comes last, and the checks after the loop need it to be
    // the file still loaded.
    for (const Case& c : cases) {
        writeFile(withPalette(c.palette));
        ASSERT_TRUE(load(*reader)) << c.what;
        EXPECT_EQ(reader->Coloring()->text(), QString::fromLatin1(c.coloring)) << c.what;
        vb::Bool imported = vb::False;
        reader->GetImportedScale(imported);
        EXPECT_EQ(bool(imported), c.imported) << c.what;
        EXPECT_EQ(tmpl::test::paletteOf(*reader), c.palette) << c.what;
    }

    // The imported file: a name of no scale keeps the imported colours.
    reader->Coloring()->setValue(QStringLiteral("GrayScale"));
    // A known name replaces the imported colours, so their return below is not just a palette left
    // unchanged.
    EXPECT_EQ(tmpl::test::paletteOf(*reader), tmpl::GrayscalePalette());
    reader->Coloring()->setValue(QStringLiteral("nosuch"));
    // The imported scale has no name here, hence the empty text.
    EXPECT_EQ(reader->Coloring()->text(), QString());
    EXPECT_EQ(tmpl::test::paletteOf(*reader), odd);

    // Stored over "Blue" in another case: its colours, the list as long.
    int32_t count = 0;
    // Taken before storing, to show later that "Blue" was replaced and no entry added.
    reader->GetCustomScaleCount(count);
    golithModule().context().NewScaleName.clear();
    // Without a name the scale is not stored.
    EXPECT_EQ(reader->StoreImportedScale(), vb::False);
    golithModule().context().NewScaleName = QStringLiteral("blue");
    EXPECT_EQ(reader->StoreImportedScale(), vb::True);
    int32_t after = 0;
    reader->GetCustomScaleCount(after);
    EXPECT_EQ(after, count);
    // The entry keeps its old spelling although the new name was given in small letters.
    EXPECT_EQ(reader->CustomScaleName(0), QStringLiteral("Blue"));
    // Opened in another spelling than it was created with; registry key names ignore case.
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMAN").readBytes(u"Blue"),
              std::optional<QByteArray>(tmpl::ScaleBytes(odd)));

    // A file without an imported scale: a name of no scale ends in Pseudo.
    writeFile(pseudo);
    // Loading this file drops the imported scale, so there are no imported colours left to fall
    // back on.
    ASSERT_TRUE(load(*reader));
    reader->Coloring()->setValue(QStringLiteral("nosuch"));
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Pseudo"));
    EXPECT_EQ(tmpl::test::paletteOf(*reader), tmpl::PseudoPalette());
}

} // namespace
} // namespace golith06
