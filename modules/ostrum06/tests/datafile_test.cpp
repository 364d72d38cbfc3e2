// The combined flat data file: the bytes the Inspector writes (version words
// 3 and 8, no curvature record, the colour scale's mode, the offset word,
// the map control's data appended) and a failed append keeping the old file.
#include "fakes.h"
#include "filebuilder.h"
#include "frmback_vendal.h"
#include "module_ostrum.h"
#include "ostrum.h"

#include <modules/vendal06/interface/vendal06.h>

#include <datafile.h>
#include <palettes.h>

#include <controls/input/lornet/lornetctrl.h>

#include <com/create.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace ostrum06 {
namespace {

using tmpl::test::SingleBytes;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum");
const QString kFile = kFolder + QStringLiteral("\\FL000001.t06");

// Reads a little-endian word without a bounds check, so the tests assert the file's size before
// they call it.
int32_t at32(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<int32_t>(b.constData() + offset);
}

class FlatScanFile : public ::testing::Test {
protected:
    FlatScanFile()
    {
        // The stored settings go before the context is reset and Start runs, so that the inspector
        // begins with the defaults the byte checks expect, such as a base of 220.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        ostrumModule().resetContext();
        ostrumModule().showWizard = nullptr; // Start opens no wizard here
        inspector = com::make<Inspector>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        inspector->RegionWidth()->setValue(60.0f);
        control.data.clear(); // appends nothing
        // Indexes 0 to 50 make 51 values of 4 bytes, the 204 bytes checked at offset 220.
        pr.redim(0, 50);
        pr(1) = 1;
        pr(35) = 10;
        // Starts each test with an empty folder; the last test counts the files in it.
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
    }
    ~FlatScanFile() override
    {
        // The module is one object per thread and outlives the fixture, so the wizard hook changed
        // in the constructor is put back for later tests.
        ostrumModule().showWizard = vendal06::ShowWizard;
        ostrumModule().resetContext();
    }
    QByteArray save()
    {
        inspector->SaveDataFile(kFile, &control, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(kFile));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }

    // Declared before the inspector, so the scripted ports exist before it is made and are
    // destroyed after it.
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    tmpl::test::AppendingControl control;
    vb::Array<float> pr;
};

TEST_F(FlatScanFile, TheBytesOfAFileWhoseControlAppendsNothing)
{
    const QByteArray b = save();
    ASSERT_EQ(b.size(), 428);
    // The first word differs from save to save, so only its range can be checked.
    EXPECT_LT(uint32_t(at32(b, 0)), 1000000u) << "the random number";
    // 0x01AC is 428, the file's whole length, stored unmasked. The same number masks the signature
    // words and the version word that follow.
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xAC\x01\x00\x00", 4));
    EXPECT_EQ(tmpl::SignatureWord(tmpl::kSignature, 0) ^ 428, at32(b, 8));
    EXPECT_EQ(tmpl::SignatureWord(tmpl::kSignature, 1) ^ 428, at32(b, 12));
    // The low half is 428 ^ 3 = 0x01AF. The high half of the length is 0, so the 8 shows
    // unchanged.
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xAF\x01\x08\x00", 4)) << "3 and 8 under the mask";
    // A text takes a 16-bit length, its characters and two zero bytes: 2 + 2 + 2 = 6 for "mm", 2 +
    // 10 + 2 = 14 for the date, and 4 for an empty one.
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(26, 4), SingleBytes(0.033f));
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    EXPECT_EQ(b.mid(44, 76), QByteArray(76, '\0')) << "19 empty texts";
    // ProbeAngle, ProbeDelay, ProbeXValue, ScanIndex, RegionThick, RegionWidth, Base, RegionDepth.
    EXPECT_EQ(b.mid(120, 30), QByteArray("\x2D\x00", 2) + SingleBytes(4.4f) + SingleBytes(13) + SingleBytes(3)
                                  + SingleBytes(20) + SingleBytes(60) + SingleBytes(220) + SingleBytes(2));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(at32(b, 150 + 4 * i), tmpl::PseudoPalette()[size_t(i)]) << i;
    // Root, MultiEcho, NoiseLevel, AlarmStatus, InspMethod, ColorsNum, ColStart, ColInt, CSMode.
    EXPECT_EQ(b.mid(202, 18), QByteArray("\0\0\0\0\0\0\x01\x00\x01\x00\xFF\x00\x01\x00\x01\x00\x00\x00", 18));
    // Value n lies at 4 * n, so the 1 and the 10 set in the fixture land at 4 and 140, and the
    // other values stay 0.
    QByteArray values(204, '\0');
    values.replace(4, 4, SingleBytes(1));
    values.replace(4 * 35, 4, SingleBytes(10));
    EXPECT_EQ(b.mid(220, 204), values);
    EXPECT_EQ(at32(b, 424), 424) << "the offset word holds its own offset";
    // Saving also makes the file's folder the inspector's save folder, with a closing backslash.
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
}

TEST_F(FlatScanFile, TheHeadIsMaskedByTheWholeLength)
{
    // The filler brings the file to exactly 0x00012345 bytes, a length with both halves in use.
    // The version word then shows the mask in each half: 0x2345 ^ 3 = 0x2346 and 0x0001 ^ 8 =
    // 0x0009.
    control.data = QByteArray(0x00012345 - 428, 'x');
    const QByteArray b = save();
    ASSERT_EQ(b.size(), 0x00012345);
    EXPECT_EQ(b.mid(4, 4), QByteArray("\x45\x23\x01\x00", 4));
    EXPECT_EQ(b.mid(16, 4), QByteArray("\x46\x23\x09\x00", 4));
    EXPECT_EQ(at32(b, 424), 424) << "the control's data follow the offset word";
}

TEST_F(FlatScanFile, CSModeIsTheColourScalesModeWhenSaved)
{
    auto lornet = com::make<lornet::CLornetCtrl>();
    // The mode is the last word of the 18 bytes at 202, hence offset 218. Thermal is stored as 1
    // and the second pseudo mode as 3, read from the module's Lornet1 at each save.
    lornet->setColorMode(lornet::LornetThermal);
    ostrumModule().vendal().Lornet1 = com::Ref<lornet::_DLornet>(lornet.get());
    EXPECT_EQ(save().mid(218, 2), QByteArray("\x01\x00", 2));
    lornet->setColorMode(lornet::LornetPseudo2);
    EXPECT_EQ(save().mid(218, 2), QByteArray("\x03\x00", 2));
    ostrumModule().vendal().Lornet1 = nullptr;
    EXPECT_EQ(save().mid(218, 2), QByteArray("\x00\x00", 2)) << "no colour scale: 0";
}

TEST_F(FlatScanFile, AFailedAppendKeepsTheOldFileAndRaises)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), "the old scan"));
    // Makes the control report failure when asked to append, with an old file already in place
    // under the same name.
    control.answer = false;
    EXPECT_THROW(inspector->SaveDataFile(kFile, &control, pr), com::Error);
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
    // Hidden files are counted too, so a leftover temporary file would show even if it were
    // hidden.
    EXPECT_EQ(QDir(sys::hostPath(kFolder)).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file stays";
}

} // namespace
} // namespace ostrum06
