// The Inspector's inspection data file: its bytes, its head and a save that
// fails part-way.
#include "datafile.h"
#include "filebuilder.h"
#include "frmback.h"
#include "inspector.h"
#include "moduleclass.h"
#include "reader.h"

#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <vb/block.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace tmpl {
namespace {

using test::Int32At;

// Each test starts from clean settings, a started Inspector with a fixed date and no file under
// kName, so the bytes depend only on what the test sets.
class DataFile : public ::testing::Test {
protected:
    DataFile()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        thisModule().resetContext();
        thisModule().showWizard = nullptr; // no wizard: the Inspector only writes files here
        inspector = com::make<Inspector>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("17-Dec-2026"));
        // Indexes 0 to 50 make 51 floats, which fill the last 204 bytes of each file.
        pr.redim(0, 50);
        QFile::remove(host());
    }
    ~DataFile() override
    {
        thisModule().showWizard = ShowWizard;
        thisModule().resetContext();
    }
    void save(const QString& name = kName)
    {
        inspector->SaveDataFile(name, image, int32_t(image.count()), defect, int32_t(defect.count()), pr);
    }
    static QString host(const QString& name = kName) { return sys::hostPath(name); }
    static QByteArray bytes(const QString& name = kName) { return testsupport::readHostFile(host(name)); }

    static inline const QString kName = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000001.t06");
    // Declared above the Inspector, so the scripted bus is there before it starts and goes after
    // it.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    vb::Array<uint8_t> image, defect;
    vb::Array<float> pr;
};

TEST_F(DataFile, TheSmallestFileByteForByte)
{
    save();
    const QByteArray b = bytes();
    // The lists are empty here: 239 bytes up to the parameters plus 51 * 4 = 204 bytes of floats
    // make 443.
    ASSERT_EQ(b.size(), 443);
    EXPECT_EQ(Int32At(b, 4), 443);
    // The random number differs from save to save, so only its range is checked. Read as unsigned,
    // a negative one fails too.
    EXPECT_LT(uint32_t(Int32At(b, 0)), 1000000u);
    EXPECT_EQ(Int32At(b, 8) ^ 443, SignatureWord(kSignature, 0));
    QByteArray signature(8, '\0');
    // The signature is XORed with the file size, repeated every four bytes. 443 is 0x1BB, so the
    // bytes used are BB, 01, 00, 00 and then the same again.
    for (int i = 0; i < 8; ++i)
        signature[i] = char(b[8 + i] ^ char((443 >> (8 * (i % 4))) & 0xFF));
    EXPECT_EQ(signature, QByteArray("SRVK2006"));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB8\x01\x02\x00", 4));
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(26, 4), QByteArray("\x02\x2B\x07\x3D", 4));
    // Two bytes of length, 11, come before the date's text. The literal is split after the length
    // because the digits 17 would otherwise be read as part of the hex escape.
    EXPECT_EQ(b.mid(30, 15), QByteArray("\x0B\x00" "17-Dec-2026" "\x00\x00", 15));
    EXPECT_EQ(b.mid(167, 8), QByteArray("\x00\x00\x00\x00\x00\x00\x80\x00", 8));
    // Thirteen entries of four bytes reach from 167 up to 219, where the next block begins.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(Int32At(b, 167 + 4 * i), PseudoPalette()[size_t(i)]) << i;
    EXPECT_EQ(b.mid(219, 12), QByteArray("\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x0F\x00", 12));
    EXPECT_EQ(Int32At(b, 231), 0);
    EXPECT_EQ(Int32At(b, 235), 0);
    EXPECT_EQ(b.mid(239), QByteArray(204, '\0'));

}

TEST_F(DataFile, ASecondSaveDiffersOnlyInTheRandomNumberAndReplacesALongerFile)
{
    image = vb::Array<uint8_t>::of({1, 2, 3});
    defect = vb::Array<uint8_t>::of({9});
    pr(0) = 40.5f;
    pr(50) = 1;
    // The old file is longer than the new one, so a save that only wrote over its beginning would
    // leave a tail and miss the size of 447.
    ASSERT_TRUE(testsupport::writeHostFile(host(), QByteArray(5000, 'x')));
    save();
    const QByteArray first = bytes();
    ASSERT_EQ(first.size(), 443 + 4);
    // Each list is stored as a four-byte count followed by its bytes: 3 with 1, 2, 3, then 1 with
    // 9. These 12 bytes move the floats from 239 to 243.
    EXPECT_EQ(first.mid(231, 4 + 3 + 4 + 1), QByteArray("\x03\x00\x00\x00\x01\x02\x03\x01\x00\x00\x00\x09", 12));
    // 40.5 as a float is 0x42220000, lowest byte first.
    EXPECT_EQ(first.mid(243, 4), QByteArray("\x00\x00\x22\x42", 4));
    save();
    // The first four bytes hold the random number and are left out of the comparison.
    EXPECT_EQ(bytes().mid(4), first.mid(4));
}

TEST_F(DataFile, SaveDirFollowsTheFolderOfTheFileSaved)
{
    const QString other = QStringLiteral("C:\\Other Results\\QL000007.t06");
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Other Results")));
    save(other);
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Other Results\\"));
    EXPECT_EQ(bytes(other).size(), 443);
}

TEST_F(DataFile, AFailedSaveKeepsTheOldFileAndRaises)
{
    ASSERT_TRUE(testsupport::writeHostFile(host(), "the old scan"));
    image = vb::Array<uint8_t>::of({1, 2});
    try {
        // The count says 3 for a block of 2, so the save fails while it is putting the data
        // together.
        inspector->SaveDataFile(kName, image, 3, defect, 0, pr); // more bytes than the block holds
        ADD_FAILURE() << "the save did not fail";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
    EXPECT_EQ(bytes(), QByteArray("the old scan"));
    // SaveDir names the folder of the file even though the save failed.
    EXPECT_EQ(inspector->SaveDir(), QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\"));

    EXPECT_THROW(save(QStringLiteral("C:\\No Such Folder\\QL000001.t06")), com::Error);
}

} // namespace
} // namespace tmpl
