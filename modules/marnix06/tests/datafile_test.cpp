// The long-weld data file: the bytes the Inspector writes (version words 3
// and 3), the files the Reader refuses (another module's, damaged ones) and
// the older layouts it still reads.
#include <module.h>
#include <vb/block.h>
#include "filebuilder.h"
#include "marnix.h"
#include "module_marnix.h"

#include <datafile.h>
#include <inspector.h>
#include <reader.h>

#include <forms/testing.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace marnix06 {
namespace {

using tmpl::Inspector;
using tmpl::Reader;

const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\LW000001.t06");

// Gives v in the byte order of the file, low byte first, so that a test can compare or replace a
// 32-bit field in place.
QByteArray word32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Holds a started Inspector with a fixed date and two tiny blocks, three image bytes and two
// defect bytes, so that the offsets in a saved file can be counted by hand. The module is shared
// between tests, so what the constructor changes in it the destructor puts back.
class LongWeldFile : public ::testing::Test {
protected:
    LongWeldFile()
    {
        // Settings left by an earlier test could change the unit or other start values, so they go
        // before the Inspector starts.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        marnixModule().resetContext();
        // No wizard: only the data file is of interest here.
        previousWizard = std::exchange(marnixModule().showWizard, nullptr);
        // Stands in for the post-processing window: a load that gets as far as opening it leaves
        // its file title in windows, and a refused one leaves nothing.
        marnixModule().showPostProcessing = [this](Reader& r) {
            windows << r.fileTitle();
            return true;
        };
        inspector = com::make<Inspector>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("11-Jan-2024"));
        image = vb::Array<uint8_t>::of({1, 2, 3});
        defect = vb::Array<uint8_t>::of({4, 5});
        // Indexes 0 to 50 make 51 floats, which take up the last 204 bytes of the file.
        pr.redim(0, 50);
        QFile::remove(sys::hostPath(kFile));
    }
    ~LongWeldFile() override
    {
        marnixModule().showWizard = previousWizard;
        marnixModule().showPostProcessing = nullptr;
        marnixModule().resetContext();
    }
    QByteArray save()
    {
        inspector->SaveDataFile(kFile, image, 3, defect, 2, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(kFile));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }
    static void writeFile(const QByteArray& bytes)
    {
        testsupport::keepFuzzSeed(bytes);
        ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), bytes));
    }
    static bool load(Reader& reader, QString name = kFile) { return bool(reader.LoadFromFile(name)); }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::function<void(Inspector&)> previousWizard;
    com::Ref<Inspector> inspector;
    vb::Array<uint8_t> image, defect;
    vb::Array<float> pr;
    QStringList windows;
};

TEST_F(LongWeldFile, TheBytesOfASmallFile)
{
    const QByteArray b = save();
    ASSERT_EQ(b.size(), 448);
    // The length of the whole file: 0x1C0 is 448.
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xC0\x01\x00\x00", 4));
    // The mask is the file length: 0x00030003 XOR 0x1C0 gives 0x000301C3, stored low byte first.
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xC3\x01\x03\x00", 4)) << "3 and 3 under the mask";
    // A text is a 16-bit length, its characters and here two zero bytes; the last four bytes are
    // the float 0.033.
    EXPECT_EQ(b.mid(20, 10), QByteArray("\x02\x00mm\x00\x00\x02\x2B\x07\x3D", 10));
    EXPECT_EQ(b.mid(30, 15), QByteArray("\x0B\x00" "11-Jan-2024" "\x00\x00", 15));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(qFromLittleEndian<int32_t>(b.constData() + 167 + 4 * i), tmpl::PseudoPalette()[size_t(i)]) << i;
    // Each block follows its 32-bit length: 4 + 3 bytes of image and 4 + 2 of defect data, from
    // offset 231 up to 244.
    EXPECT_EQ(b.mid(231, 13), QByteArray("\x03\x00\x00\x00\x01\x02\x03\x02\x00\x00\x00\x04\x05", 13));
    EXPECT_EQ(b.mid(244), QByteArray(204, '\0'));

    // The first four bytes are left out of the comparison because they hold that random number.
    EXPECT_EQ(save().mid(4), b.mid(4)) << "a second save differs only in the random number";
}

TEST_F(LongWeldFile, ItsOwnFileComesBackAndOthersAreRefused)
{
    inspector->JobNo()->setValue(QStringLiteral("LW-7"));
    inspector->WeldThick()->setValue(12.5f);
    inspector->HeatAffectedZone()->setValue(4.25f);
    const QByteArray good = save();
    const int32_t L = int32_t(good.size());
    auto patched = [&](int offset, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    // Low half 3, high half 2, masked with this file's own length, so that the version is the one
    // thing wrong with it.
    const QByteArray template_ = patched(16, word32((3 | (2 << 16)) ^ L));
    // Counted back from the end, because the job number makes the front part longer: 204 bytes of
    // floats, 2 of defect data, its 4-byte length, 3 of image data and its 4-byte length. The
    // check below proves that the offset hits the image length.
    const int blockAt = L - 204 - 2 - 4 - 3 - 4;
    ASSERT_EQ(good.mid(blockAt, 4), word32(3));

    auto reader = com::make<Reader>();
    writeFile(good);
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->AppID(), 3);
    EXPECT_EQ(reader->JobNo()->text(), QStringLiteral("LW-7"));
    EXPECT_EQ(reader->WeldThick()->single(), 12.5f);
    EXPECT_EQ(reader->HeatAffectedZone()->single(), 4.25f);
    EXPECT_EQ(reader->imageData(), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(reader->defectData(), QByteArray("\x04\x05"));
    EXPECT_EQ(windows, QStringList{QStringLiteral("LW000001.t06")});
    windows.clear();

    // Each entry spoils one thing in the good file. The text length at offset 20 becomes 0x7530,
    // which is 30000, or 0xFFFF, which is -1 as a signed 16-bit number.
    const std::pair<const char*, QByteArray> refused[] = {
        {"length one off", good + "x"},
        {"the template's version word", template_},
        {"a text past the end", patched(20, QByteArray("\x30\x75", 2))},
        {"a negative text length", patched(20, QByteArray("\xFF\xFF", 2))},
        {"block length -1", patched(blockAt, word32(-1))},
        {"block length 2^31 - 1", patched(blockAt, word32(0x7FFFFFFF))},
    };
    // Catches message boxes, so the test can check further down that a refusal shows none.
    auto boxes = std::make_shared<forms::test::MessageBoxes>();
    const auto previous = forms::setMessageResponder(boxes);
    for (const auto& [what, bytes] : refused) {
        writeFile(bytes);
        EXPECT_FALSE(load(*reader)) << what;
        EXPECT_EQ(marnixModule().context().LangLibrary, 0) << what;
    }
    const QString missing = QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\missing.t06");
    EXPECT_FALSE(load(*reader, missing));
    // Trying to load a missing file must not create it.
    EXPECT_FALSE(QFile::exists(sys::hostPath(missing)));
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_TRUE(boxes->shown().empty());
    forms::setMessageResponder(previous);

    // The template's own Reader takes the file with its version word, and only that one.
    tmpl::Module quolan(tmpl::templateIdentity());
    auto templateReader = com::make<Reader>(quolan);
    writeFile(good);
    EXPECT_FALSE(load(*templateReader));
    writeFile(template_);
    EXPECT_TRUE(load(*templateReader));
}

// A version 1 file holds the heat-affected zone as a 16-bit integer, and the Variant keeps that
// type. In the second file the unit in capitals is not taken for inches: it reads as mm with a
// factor of 1.
TEST_F(LongWeldFile, OlderLayoutsAndUnits)
{
    tmpl::test::FileSpec v1;
    v1.appId = 3;
    v1.version = 1;
    v1.heatAffectedZone = 5;
    writeFile(tmpl::test::compose(v1));
    auto reader = com::make<Reader>();
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->AirBrnUS()->single(), 0.033f);
    EXPECT_EQ(reader->Date()->text(), QStringLiteral("1-Jan-2026"));
    EXPECT_EQ(reader->HeatAffectedZone()->Value(), vb::Variant(int16_t(5))) << "in 2 bytes";
    EXPECT_EQ(reader->HasActiveDac()->integer(), 1);
    EXPECT_EQ(reader->SviwThreshold()->integer(), 12);

    tmpl::test::FileSpec capitals;
    capitals.appId = 3;
    capitals.measUnit = "IN";
    writeFile(tmpl::test::compose(capitals));
    ASSERT_TRUE(load(*reader));
    EXPECT_EQ(reader->param(u"MeasUnit")->text(), QStringLiteral("mm"));
    EXPECT_EQ(reader->InchFactorString(), QStringLiteral("mm"));
    EXPECT_EQ(reader->InchFactor(), 1.0f);
}

TEST_F(LongWeldFile, AFailedSaveKeepsTheOldFile)
{
    // Any bytes do for the old file, since they are just compared after the save has thrown.
    writeFile("the old scan");
    EXPECT_THROW(inspector->SaveDataFile(kFile, image, 4, defect, 2, pr), com::Error) << "4 bytes of a 3-byte block";
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
}

} // namespace
} // namespace marnix06
