// The transverse data file: the bytes the Inspector writes (version words 3
// and 14), what the Reader reads back of it, the files it refuses (damaged
// ones, another module's) and the older layouts it still reads.
#include "fakes.h"
#include <module.h>
#include "datafilefixture.h"
#include "filebuilder.h"
#include "halvern.h"
#include "module_halvern.h"

#include <datafile.h>

#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace halvern06 {
namespace {

using tmpl::test::Patched;
using tmpl::test::SingleBytes;
using tmpl::test::Word32;

const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000001.t06");
// Bad files get a name of their own, so a Reader that still reports kFile has kept the earlier
// file.
const QString kDamaged = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000002.t06");

// The defaults are this module's own header values. A test that changes the length of the contents
// passes them through here, so that the header fits again and only the intended difference is left
// to judge.
QByteArray reheaded(QByteArray b, int16_t version = 3, int32_t appId = 14, const char* signature = tmpl::kSignature)
{
    return tmpl::test::Reheaded(std::move(b), version, appId, signature);
}

// Where the records of a file with empty texts but the date ("5-Mar-2024") lie.
constexpr int kAirBrnUS = 26, kHeatAffectedZone = 156, kRespectAngle = 162, kPalette = 170, kImageLength = 234;

class TransverseFile : public tmpl::test::DataFileTest<Inspector> {
protected:
    TransverseFile() : DataFileTest(halvernModule(), kFile, kDamaged)
    {
        // Each of the 51 entries holds its own index, so a shifted or swapped entry shows up at
        // once.
        for (int i = 0; i <= 50; ++i)
            pr(i) = float(i);
    }
    ~TransverseFile() override
    {
        // The module outlives the fixture, so a hook set during a test must not reach the next
        // one.
        halvernModule().showPostProcessing = nullptr;
    }
    QByteArray save(const vb::Array<uint8_t>& image = {}) { return saveAs(kFile, image, {}); }
};

TEST_F(TransverseFile, TheBytesOfASmallFile)
{
    const QByteArray b = save();
    // The size adds up from the offsets: the palette's 13 colours run from 170 to 222, 12 more
    // bytes reach 234, the two block lengths reach 242, and 51 values of 4 bytes end at 446.
    ASSERT_EQ(b.size(), 446);
    // 0x01BE is 446, the size asserted just above.
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xBE\x01\x00\x00", 4));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xBD\x01\x0E\x00", 4)) << "3 and 14 under the mask";
    EXPECT_EQ(b.mid(20, 10), QByteArray("\x02\x00mm\x00\x00\x02\x2B\x07\x3D", 10));
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(b.mid(44 + 4 * i, 4), QByteArray(4, '\0')) << "empty text " << i;
    // Respect angle 10 and probe width 14 are the defaults of a first start; nothing in this test
    // sets them.
    EXPECT_EQ(b.mid(kRespectAngle, 8), SingleBytes(10) + SingleBytes(14)) << "the last two records before the palette";
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + kPalette + 4 * i), tmpl::PseudoPalette()[size_t(i)]);
    EXPECT_EQ(b.mid(222, 12), QByteArray("\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0F\x00", 12));
    EXPECT_EQ(b.mid(kImageLength, 8), QByteArray(8, '\0')) << "no image bytes, second length 0";
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(b.mid(242 + 4 * i, 4), SingleBytes(float(i))) << i;

    EXPECT_EQ(save().mid(4), b.mid(4)) << "a second save differs only in the random number";
}

TEST_F(TransverseFile, DamagedFilesAndOtherModulesFilesAreRefusedAndTheEarlierFileStays)
{
    // A width other than the default 14 and a short image let the checks below tell a Reader that
    // kept its file from one that was cleared or set back to defaults.
    inspector->ProbeWidth()->setValue(12.5f);
    const QByteArray good = save(vb::Array<uint8_t>::of({'a', 'b', 'c'}));
    // The second block's length follows the first length and its three bytes: 234 + 4 + 3 = 241.
    const int secondLength = kImageLength + 4 + 3;
    ASSERT_EQ(good.mid(kImageLength, 4), Word32(3));

    auto reader = com::make<Reader>();
    // The good file is loaded first to give the Reader something to lose. The window list is
    // emptied afterwards, so that any entry at the end would come from a refused file.
    ASSERT_TRUE(load(*reader));
    windows.clear();

    // Each row breaks one thing. Compare the first row with the one adding "xy": the first leaves
    // the header as it was, while the other gets a new header and has to be refused for the bytes
    // left over after the last value.
    const std::pair<const char*, QByteArray> refused[] = {
        {"a byte appended", good + "x"},
        {"a byte cut", good.chopped(1)},
        {"another signature", reheaded(good, 3, 14, "SRVK2007")},
        {"the template's version word", reheaded(good, 3, 2)},
        {"the long-weld version word", reheaded(good, 3, 3)},
        {"a text past the end", Patched(good, 20, QByteArray("\x30\x75", 2))},
        {"image length 0x7FFFFFF0", Patched(good, kImageLength, Word32(0x7FFFFFF0))},
        {"a second block past the end", Patched(good, secondLength, Word32(300))},
        {"bytes after the last value", reheaded(good + "xy")},
        {"the template's file", tmpl::test::compose(tmpl::test::FileSpec{})},
        {"a long-weld file", [] {
             tmpl::test::FileSpec s;
             s.appId = 3;
             return tmpl::test::compose(s);
         }()},
    };
    for (const auto& [what, bytes] : refused) {
        writeFile(bytes, kDamaged);
        EXPECT_FALSE(load(*reader, kDamaged)) << what;
        EXPECT_EQ(halvernModule().context().LangLibrary, 0) << what;
        EXPECT_EQ(reader->FileName(), kFile) << what;
        EXPECT_EQ(reader->ProbeWidth()->single(), 12.5f) << what;
        EXPECT_EQ(reader->imageData(), QByteArray("abc")) << what;
    }
    const QString missing = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\missing.t06");
    EXPECT_FALSE(load(*reader, missing));
    // Trying to load a file that does not exist must not create it.
    EXPECT_FALSE(QFile::exists(sys::hostPath(missing)));
    EXPECT_EQ(reader->FileName(), kFile);
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());

    // The template's Reader does not take this module's file.
    tmpl::Module quolan(tmpl::templateIdentity());
    // The template's Reader gets a module with the template's identity, so it judges the file by
    // that module's number and not by 14.
    auto templateReader = com::make<tmpl::Reader>(quolan);
    writeFile(good);
    EXPECT_FALSE(load(*templateReader));
}

TEST_F(TransverseFile, OlderFormsAndTheSecondBlock)
{
    // 0.05 differs from the default 0.033, which shows below whether the value came from the file
    // or was filled in for version 1.
    inspector->AirBrnUS()->setValue(0.05f);
    inspector->HeatAffectedZone()->setValue(5.0f);
    inspector->ProbeWidth()->setValue(12.5f);
    const QByteArray current = save();
    // Swaps the 4-byte 5.0 for a 2-byte integer 5, which shortens the file by two bytes. This has
    // to happen before AirBrnUS is removed for version 1, because that removal moves the zone from
    // 156 to 152.
    const QByteArray shortZone =
        QByteArray(current).replace(kHeatAffectedZone, 4, QByteArray("\x05\x00", 2));
    auto reader = com::make<Reader>();

    // Version 1: no AirBrnUS record, the date straight after the unit.
    writeFile(reheaded(QByteArray(shortZone).remove(kAirBrnUS, 4), 1));
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->AirBrnUS()->single(), 0.033f);
    EXPECT_EQ(reader->Date()->text(), QStringLiteral("5-Mar-2024"));
    EXPECT_EQ(reader->HeatAffectedZone()->Value(), vb::Variant(int16_t(5))) << "in 2 bytes up to version 2";
    EXPECT_EQ(reader->ProbeWidth()->single(), 12.5f);

    // Version 2: AirBrnUS stored, the heat-affected zone still in 2 bytes.
    writeFile(reheaded(shortZone, 2));
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->AirBrnUS()->single(), 0.05f);
    EXPECT_EQ(reader->HeatAffectedZone()->Value(), vb::Variant(int16_t(5)));
    EXPECT_EQ(reader->RespectAngle()->single(), 10.0f);

    // The older signature; a second block is read and kept.
    QByteArray withSecond = current;
    // The image is empty, so the second length sits at 238, right after the first, and the block's
    // bytes go in at 242.
    withSecond.replace(kImageLength + 4, 4, Word32(3)).insert(kImageLength + 8, "DEF");
    writeFile(reheaded(withSecond, 3, 14, tmpl::kOlderSignature));
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->HeatAffectedZone()->Value(), vb::Variant(5.0f));
    EXPECT_EQ(reader->defectData(), QByteArray("DEF"));
    float last = 0;
    // The last entry is read because it comes out right only if everything before it, the inserted
    // block included, was read at its proper length.
    reader->GetPRParam(50, last);
    EXPECT_EQ(last, 50.0f);
}

TEST_F(TransverseFile, EveryValueComesBack)
{
    tmpl::test::FakeEditBox box;
    // 204 is the Windows Russian character set. The charset has to come back together with the
    // text, or the Cyrillic name could not be shown correctly.
    box.type(QStringLiteral("Петров"), 204);
    inspector->InspectorParam()->SetTextValue(&box);
    tmpl::test::SetDistinctValues(*inspector, halvernIdentity().fileRecords + halvernIdentity().fileTailRecords);
    // The file holds the colours, not this name, so the name set here has to be a palette the
    // Reader can recognise again.
    inspector->Coloring()->setValue(QStringLiteral("Thermal"));
    // The factor makes the entries differ from those the fixture filled in.
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i) * 1.5f;
    // Zero and high bytes show that the image is carried as raw data, neither cut at a zero nor
    // converted as text.
    save(vb::Array<uint8_t>::of({0, 1, 2, 250, 255}));

    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(windows, QStringList{QStringLiteral("HV000001.t06")});
    for (const QString& name : halvernIdentity().fileRecords + halvernIdentity().fileTailRecords) {
        EXPECT_EQ(reader->param(name)->Value(), inspector->param(name)->Value()) << name.toStdString();
        EXPECT_EQ(reader->param(name)->TextCharset(), inspector->param(name)->TextCharset()) << name.toStdString();
    }
    EXPECT_EQ(reader->InspectorParam()->text(), QStringLiteral("Петров"));
    EXPECT_EQ(reader->InspectorParam()->TextCharset(), 204);
    EXPECT_EQ(reader->Coloring()->text(), QStringLiteral("Thermal"));
    // Starts at the opposite of the expected answer, so the call has to write it; v below starts
    // at -1 for the same reason.
    vb::Bool imported = vb::True;
    reader->GetImportedScale(imported);
    EXPECT_EQ(imported, vb::False);
    EXPECT_EQ(reader->imageData(), QByteArray("\x00\x01\x02\xFA\xFF", 5));
    for (int16_t i = 0; i <= 50; ++i) {
        float v = -1;
        reader->GetPRParam(i, v);
        EXPECT_EQ(v, float(i) * 1.5f);
    }
    // The Inspector has both of these parameters, but the Reader returns null for them, so code
    // working on a Reader must not expect them.
    EXPECT_EQ(reader->MicDia(), nullptr);
    EXPECT_EQ(reader->Norm2Dac(), nullptr);
}

TEST_F(TransverseFile, UnitsAndPalettesAsTheFileHasThem)
{
    const QByteArray mm = save();
    auto reader = com::make<Reader>();
    struct Case {
        const char* unit;
        const char* taken;
        float factor;
    };
    // Only the exact lower-case "in" counts as inches; "IN" and "cm" are both taken as millimetres
    // with factor 1. All the units have two letters, so the records after them stay in place.
    for (const Case& c : {Case{"in", "in", 25.4f}, Case{"IN", "mm", 1.0f}, Case{"cm", "mm", 1.0f}}) {
        writeFile(reheaded(QByteArray(mm).replace(22, 2, c.unit)));
        ASSERT_TRUE(load(*reader)) << c.unit;
        EXPECT_EQ(reader->param(u"MeasUnit")->text(), QString::fromLatin1(c.taken)) << c.unit;
        EXPECT_EQ(reader->InchFactorString(), QString::fromLatin1(c.taken)) << c.unit;
        EXPECT_EQ(reader->InchFactor(), c.factor) << c.unit;
    }

    // Changes the third of the 13 colours, at 170 + 8. One differing colour is enough for the
    // scale to lose its name and count as imported.
    writeFile(Patched(mm, kPalette + 8, Word32(0x123456)));
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->Coloring()->text(), QString());
    vb::Bool imported = vb::False;
    reader->GetImportedScale(imported);
    EXPECT_EQ(imported, vb::True);
}

TEST_F(TransverseFile, AFailedSaveKeepsTheOldFile)
{
    writeFile("the old scan");
    // The stated length must match the block. The save has to fail without touching what is
    // already on disk, so an existing scan survives.
    EXPECT_THROW(inspector->SaveDataFile(kFile, vb::Array<uint8_t>::of({1, 2, 3}), 4, {}, 0, pr), com::Error)
        << "4 bytes of a 3-byte block";
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
}

} // namespace
} // namespace halvern06
