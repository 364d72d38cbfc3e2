// The plate-crossing data file: the bytes the Inspector writes (version words
// 3 and 4, no pipe radius), saving over an older file and a save that fails,
// and the Readers that take it or refuse it.
#include <module.h>
#include <vb/block.h>
#include "brisel.h"

#include <datafile.h>
#include <inspector.h>
#include <palettes.h>
#include <reader.h>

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

namespace brisel06 {
namespace {

using tmpl::Inspector;
using tmpl::Reader;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel");
const QString kFile = kFolder + QStringLiteral("\\BR000001.t06");

// Reads a little-endian number whatever the machine's byte order. There is no range check: offset
// + 4 must not exceed the size, so a test should check the size first.
int32_t at32(const QByteArray& b, int offset)
{
    return qFromLittleEndian<int32_t>(b.constData() + offset);
}

// Gives each test cleared settings, a started Inspector and small known blocks of data. The
// module's two window hooks are replaced for the time of the test and restored in the destructor;
// windows counts the calls of the second.
class PlateCrossingFile : public ::testing::Test {
protected:
    PlateCrossingFile()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        tmpl::thisModule().resetContext();
        // No wizard and no window: only the file is of interest here.
        previousWizard = std::exchange(tmpl::thisModule().showWizard, nullptr);
        previousWindow = std::exchange(tmpl::thisModule().showPostProcessing, [this](Reader&) {
            ++windows;
            return true;
        });
        inspector = com::make<Inspector>();
        inspector->Start();
        // The date goes into the file, so it is fixed here to keep the expected bytes the same on
        // any day.
        inspector->Date()->setValue(QStringLiteral("1-Jan-2024"));
        image = vb::Array<uint8_t>::of({1, 2, 3});
        defect = vb::Array<uint8_t>::of({4, 5});
        // Both bounds are included, which makes 51 floats, or 204 bytes at the end of the file.
        pr.redim(0, 50);
        QFile::remove(sys::hostPath(kFile));
    }
    ~PlateCrossingFile() override
    {
        tmpl::thisModule().showWizard = previousWizard;
        tmpl::thisModule().showPostProcessing = previousWindow;
        tmpl::thisModule().resetContext();
    }
    QByteArray save(const QString& name = kFile)
    {
        inspector->SaveDataFile(name, image, int32_t(image.count()), defect, int32_t(defect.count()), pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(name));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }

    // Declared before the inspector so that it is destroyed after it: members go in reverse order.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    std::function<void(Inspector&)> previousWizard;
    std::function<bool(Reader&)> previousWindow;
    com::Ref<Inspector> inspector;
    vb::Array<uint8_t> image, defect;
    vb::Array<float> pr;
    int windows = 0;
};

TEST_F(PlateCrossingFile, TheBytesOfASmallFile)
{
    const QByteArray b = save();
    // The parts add up: 226 bytes before the blocks, 4 + 3 for the image, 4 + 2 for the defects
    // and 51 * 4 = 204 for the floats make 443.
    ASSERT_EQ(b.size(), 443);
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xBB\x01\x00\x00", 4));
    QByteArray signature(8, '\0');
    // The signature is masked with the four little-endian bytes of the file size, used twice over.
    // 443 is BB 01 00 00, so the first byte, 'S' (53), is stored as 53 ^ BB = E8.
    for (int i = 0; i < 8; ++i)
        signature[i] = char(b[8 + i] ^ char((443 >> (8 * (i % 4))) & 0xFF));
    EXPECT_EQ(signature, QByteArray("SRVK2006"));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB8\x01\x04\x00", 4));
    EXPECT_EQ(at32(b, 16) ^ 443, 3 | (4 << 16)) << "3 and 4 under the mask";
    // A text is stored as a 16-bit length followed by its characters: 02 00 before "mm", and 0A 00
    // before the ten characters of the date.
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "1-Jan-2024" "\x00\x00", 14));
    EXPECT_EQ(b.mid(120, 4), QByteArray("\x00\x00\x00\x00", 4)) << "the probe's name, empty";
    // The angle takes two bytes (2D is 45) and the delay after it is a four-byte float, 4.4.
    EXPECT_EQ(b.mid(124, 2), QByteArray("\x2D\x00", 2)) << "the angle before the delay";
    EXPECT_EQ(b.mid(126, 4), QByteArray("\xCD\xCC\x8C\x40", 4));
    // X-value 13, SI 3, WT 20, WW 20, base 220, skip 2, WL 20, HAZ 0, DAC 0.
    EXPECT_EQ(qFromLittleEndian<float>(b.constData() + 138), 20.0f);
    // The floats follow the delay in steps of four: x-value at 130, SI 134, WT 138, WW 142 and
    // base 146. The skip takes only two bytes at 150, which puts WL at 152, HAZ at 156 and the
    // two-byte DAC flag at 160.
    EXPECT_EQ(qFromLittleEndian<float>(b.constData() + 146), 220.0f);
    EXPECT_EQ(b.mid(150, 2), QByteArray("\x02\x00", 2));
    EXPECT_EQ(qFromLittleEndian<float>(b.constData() + 152), 20.0f);
    // Thirteen colours of four bytes fill 162 to 213, so the next field starts at 214.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(at32(b, 162 + 4 * i), tmpl::PseudoPalette()[size_t(i)]) << i;
    EXPECT_EQ(b.mid(214, 12), QByteArray("\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0F\x00", 12));
    // Both blocks begin with a 32-bit count of their bytes, so the image takes 4 + 3 and the
    // defects 4 + 2.
    EXPECT_EQ(b.mid(226, 7), QByteArray("\x03\x00\x00\x00\x01\x02\x03", 7));
    EXPECT_EQ(b.mid(233, 6), QByteArray("\x02\x00\x00\x00\x04\x05", 6));
    EXPECT_EQ(b.mid(239), QByteArray(204, '\0'));

    EXPECT_EQ(save().mid(4), b.mid(4)) << "a second save differs only in the random number";
}

TEST_F(PlateCrossingFile, SavingOverALongerFileLeavesExactlyTheNewOne)
{
    // The old file is far longer than 443 bytes, so a save that merely overwrote its start would
    // leave a tail and fail the size check.
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), QByteArray(5000, 'x')));
    pr(0) = 40.5f;
    const QByteArray b = save();
    EXPECT_EQ(b.size(), 443);
    EXPECT_EQ(at32(b, 4), 443);
    // 40.5 as a little-endian float. As pr(0) it stands first in the array at 239, right after the
    // defect block.
    EXPECT_EQ(b.mid(239, 4), QByteArray("\x00\x00\x22\x42", 4));
    EXPECT_EQ(QDir(sys::hostPath(kFolder)).entryList(QDir::Files), QStringList{QStringLiteral("BR000001.t06")})
        << "no temporary file stays";

    const QString other = QStringLiteral("C:\\Other Results\\BR000002.t06");
    ASSERT_TRUE(QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Other Results"))));
    save(other);
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Other Results\\"));
}

TEST_F(PlateCrossingFile, AFailedSaveKeepsTheOldFileAndRaises)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), "the old scan"));
    const QString host = sys::hostPath(kFolder);
    // Root writes into any folder: there the folder's permissions show nothing.
    if (geteuid() != 0) {
        QFile::setPermissions(host, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(save(), com::Error) << "a read-only folder";
        // Write permission has to return before the second half, whose save must fail because of
        // the count and not because of the folder.
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
    }
    try {
        inspector->SaveDataFile(kFile, image, 4, defect, 2, pr); // one byte more than the block holds
        ADD_FAILURE() << "the save did not fail";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
    EXPECT_EQ(QDir(host).entryList(QDir::Files), QStringList{QStringLiteral("BR000001.t06")});
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\') << "SaveDir moves only with a written file";
    EXPECT_THROW(save(QStringLiteral("C:\\No Such Folder\\BR000001.t06")), com::Error);
}

TEST_F(PlateCrossingFile, ItsReaderTakesItAndOtherModulesRefuseIt)
{
    inspector->JobNo()->setValue(QStringLiteral("PC-4"));
    inspector->WeldLength()->setValue(120.0f);
    inspector->HeatAffectedZone()->setValue(2.5f);
    // The last element of the array: reading back 7 shows that the floats were taken in up to the
    // end.
    pr(50) = 7;
    save();

    auto reader = com::make<Reader>();
    QString name = kFile;
    ASSERT_TRUE(reader->LoadFromFile(name));
    // Loading the file calls the module's post-processing hook once, which the fixture counts
    // instead of opening a window.
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(reader->JobNo()->text(), QStringLiteral("PC-4"));
    EXPECT_EQ(reader->Date()->text(), QStringLiteral("1-Jan-2024"));
    EXPECT_EQ(reader->WeldLength()->single(), 120.0f);
    EXPECT_EQ(reader->HeatAffectedZone()->single(), 2.5f);
    EXPECT_EQ(reader->imageData(), QByteArray("\x01\x02\x03"));
    EXPECT_EQ(reader->defectData(), QByteArray("\x04\x05"));
    float last = 0;
    reader->GetPRParam(50, last);
    EXPECT_EQ(last, 7.0f);

    // The template's own module has another number.
    tmpl::Module quolan(tmpl::templateIdentity());
    EXPECT_FALSE(com::make<Reader>(quolan)->LoadFromFile(name));
}

} // namespace
} // namespace brisel06
