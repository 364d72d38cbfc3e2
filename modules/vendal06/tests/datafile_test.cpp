// The combined C-scan data file: the bytes the Inspector writes (version
// words 3 and 11, the colour scale's mode, the offset word, the map control's
// data appended) and the saves that fail and keep the old file.
#include "fakes.h"
#include "filebuilder.h"
#include "frmback_vendal.h"
#include "module_vendal.h"
#include "vendal.h"

#include <datafile.h>

#include <controls/input/lornet/lornetctrl.h>
#include <outside/mapimaging/testing/mapwindow.h>
#include <outside/tarrant/classes.h>
#include <outside/tarrant/interface/tarrant.h>
#include <outside/tarrant/tarrantctrl.h>

#include <com/create.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/fuzzseeds.h>
#include <testsupport/hostfiles.h>
#include <vb/error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace vendal06 {
namespace {

using tmpl::test::SingleBytes;
using tmpl::test::Word32;

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal");
const QString kFile = kFolder + QStringLiteral("\\CU000001.t06");

// Reads four bytes as a little-endian number whatever the host's byte order. There is no range
// check, so the caller makes sure that offset + 4 lies within b.
int32_t at32(const QByteArray& b, qsizetype offset)
{
    return qFromLittleEndian<int32_t>(b.constData() + offset);
}

// A map control whose append fails by raising.
class RaisingControl : public QObject {
    Q_OBJECT

public:
    // SaveDataFile takes the control as a plain QObject, so the method has to be invokable through
    // the meta-object, and its name and signature must match those of the real map control.
    Q_INVOKABLE vb::Bool AppendDataToFile(QString& Path)
    {
        (void)Path;
        throw com::Error(vb::errPermissionDenied);
    }
};

// Hosts a real map control under the name Ostrum1. The control's class has to be registered before
// Load.
class TarrantWindow : public mapimaging::testing::MapWindow<tarrant::TarrantCtrl, tarrant::_Tarrant> {
public:
    TarrantWindow() : MapWindow(tarrant::kTarrantProgId, QStringLiteral("Ostrum1")) {}
};

// Gives each test an Inspector with default settings, an empty results folder and 51 pulser
// values, so the written bytes depend on nothing left by an earlier test. The bus is declared
// before the inspector and therefore outlives it.
class CombinedScanFile : public ::testing::Test {
protected:
    CombinedScanFile()
    {
        // The expected bytes contain default parameter values, so stored settings must be gone
        // before the context is reset and Start runs.
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        vendalModule().resetContext();
        // This hook belongs to the module, not to the fixture, so the destructor has to put
        // ShowWizard back for later tests.
        vendalModule().showWizard = nullptr; // Start opens no wizard here
        inspector = com::make<Inspector>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        inspector->RegionWidth()->setValue(60.0f);
        control.data.clear(); // appends nothing
        // Bounds 0 to 50 make 51 Singles, 204 bytes in the file. Elements 1 and 35 get values so
        // that a shift by one element would show.
        pr.redim(0, 50);
        pr(1) = 1;
        pr(35) = 10;
        // Removed before it is made again, because folderEntries is compared with exact lists and
        // a leftover file would break them.
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
    }
    ~CombinedScanFile() override
    {
        vendalModule().showWizard = ShowWizard;
        vendalModule().resetContext();
    }
    // Saves under the fixed name kFile, replacing the previous save, and returns what is on disk,
    // so a test can call it repeatedly and compare the results.
    QByteArray save(QObject* c)
    {
        inspector->SaveDataFile(kFile, c, pr);
        const QByteArray bytes = testsupport::readHostFile(sys::hostPath(kFile));
        testsupport::keepFuzzSeed(bytes);
        return bytes;
    }
    // Hidden entries are listed too, so a temporary file with a leading dot would not go
    // unnoticed.
    static QStringList folderEntries()
    {
        return QDir(sys::hostPath(kFolder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    tmpl::test::AppendingControl control;
    vb::Array<float> pr;
};

// The blocks lie end to end: 150 + 13 colours x 4 = 202, + 22 = 224, + 51 values x 4 = 428, + the
// 4-byte offset word = 432. A field added or widened moves every offset after it.
TEST_F(CombinedScanFile, TheBytesOfAFileWhoseControlAppendsNothing)
{
    const QByteArray b = save(&control);
    ASSERT_EQ(b.size(), 432);
    EXPECT_LT(uint32_t(at32(b, 0)), 1000000u) << "the random number";
    EXPECT_EQ(b.mid(4, 4), QByteArray("\xB0\x01\x00\x00", 4));
    EXPECT_EQ(tmpl::SignatureWord(tmpl::kSignature, 0) ^ 432, at32(b, 8));
    EXPECT_EQ(tmpl::SignatureWord(tmpl::kSignature, 1) ^ 432, at32(b, 12));
    // The two words form 0x000B0003, and XOR with the size 432 (0x1B0) gives 0x000B01B3. The mask
    // changes only the low word, so 11 stays readable.
    EXPECT_EQ(b.mid(16, 4), QByteArray("\xB3\x01\x0B\x00", 4)) << "3 and 11 under the mask";
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(b.mid(26, 4), QByteArray("\x02\x2B\x07\x3D", 4));
    // A text is a 16-bit length, its characters and two zero bytes: 2 + 10 + 2 = 14. The literal
    // is split because the 5 of the date would otherwise be read as part of the hex escape.
    EXPECT_EQ(b.mid(30, 14), QByteArray("\x0A\x00" "5-Mar-2024" "\x00\x00", 14));
    // An empty text still takes 4 bytes, its zero length and two zero bytes, hence 19 x 4 = 76.
    EXPECT_EQ(b.mid(44, 76), QByteArray(76, '\0')) << "19 empty texts";
    // ProbeAngle, ProbeDelay, ProbeXValue, ScanIndex, RegionThick, RegionWidth, Base, RegionDepth.
    EXPECT_EQ(b.mid(120, 30), QByteArray("\x2D\x00", 2) + SingleBytes(4.4f) + SingleBytes(13) + SingleBytes(3)
                                  + SingleBytes(20) + SingleBytes(60) + SingleBytes(220) + SingleBytes(2));
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(at32(b, 150 + 4 * i), tmpl::PseudoPalette()[size_t(i)]) << i;
    // Root, MultiEcho, NoiseLevel, AlarmStatus, PipeDiameter, InspMethod, ColorsNum, ColStart, ColInt, CSMode.
    EXPECT_EQ(b.mid(202, 22), QByteArray("\0\0\0\0\0\0\x01\x00", 8) + SingleBytes(200)
                                  + QByteArray("\x01\x00\xFF\x00\x01\x00\x01\x00\x00\x00", 10));
    // Element i lies at byte 4 x i of the block, so element 35 is at 140 here and at 364 in the
    // file.
    QByteArray values(204, '\0');
    values.replace(4, 4, SingleBytes(1));
    values.replace(4 * 35, 4, SingleBytes(10));
    EXPECT_EQ(b.mid(224, 204), values);
    EXPECT_EQ(at32(b, 428), 428) << "the offset word holds its own offset";
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
    EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("CU000001.t06")}) << "no temporary file stays";

    const QByteArray again = save(&control);
    // Equal length also shows that a save replaces the file instead of appending to it.
    EXPECT_EQ(again.mid(4), b.mid(4)) << "a second save differs at most in the random number";
}

// Bytes 222 and 223 are the last word before the pulser values. The scale is changed between saves
// of one Inspector, so the mode must be read at each save and not kept from Start.
TEST_F(CombinedScanFile, CSModeIsTheColourScalesModeWhenSaved)
{
    auto lornet = com::make<lornet::CLornetCtrl>();
    lornet->setColorMode(lornet::LornetPseudo2);
    vendalModule().vendal().Lornet1 = com::Ref<lornet::_DLornet>(lornet.get());
    EXPECT_EQ(save(&control).mid(222, 2), QByteArray("\x03\x00", 2));
    lornet->setColorMode(lornet::LornetGrayShadow);
    EXPECT_EQ(save(&control).mid(222, 2), QByteArray("\x07\x00", 2));
    lornet->setColorMode(lornet::LornetPseudo);
    // Detaches the local scale from the module, which outlives this test.
    vendalModule().vendal().Lornet1 = nullptr;
    EXPECT_EQ(save(&control).mid(222, 2), QByteArray("\x00\x00", 2)) << "no colour scale: 0";
}

// The reference block is what the control appends to an empty file. The saved file must be the 432
// fixed bytes plus that block, with the size word at offset 4 counting both.
TEST_F(CombinedScanFile, TheMapControlsOwnDataFollowTheOffsetWord)
{
    com::ClassRegistration registration(tarrant::kClasses[0]);
    TarrantWindow online, postProcessing;
    online.Load();
    postProcessing.Load();

    // What the control appends to a file of its own.
    const QString alone = kFolder + QStringLiteral("\\alone.bin");
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(alone), QByteArray()));
    QString path = alone;
    ASSERT_TRUE(bool(online.control->AppendDataToFile(path)));
    const QByteArray block = testsupport::readHostFile(sys::hostPath(alone));
    ASSERT_FALSE(block.isEmpty());
    QFile::remove(sys::hostPath(alone));

    const QByteArray b = save(online.control);
    EXPECT_EQ(b.size(), 432 + block.size());
    EXPECT_EQ(at32(b, 4), 432 + block.size());
    EXPECT_EQ(b.mid(432), block);
    QString name = kFile;
    // The block starts at byte 432 counted from 0, which is position 433 counted from 1.
    int32_t offset = 433;
    EXPECT_TRUE(bool(postProcessing.control->LoadFromFile(name, offset)));
    online.Unload();
    postProcessing.Unload();
}

// Nothing was saved before in this test, so the folder expected here is the one the Inspector has
// after Start.
TEST_F(CombinedScanFile, ANameWithoutABackslashKeepsSaveDir)
{
    const QString bare = QStringLiteral("bare.t06");
    inspector->SaveDataFile(bare, &control, pr);
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');
    QFile::remove(sys::hostPath(bare));
}

// Each failure must raise, leave the old bytes in place and add no entry to the folder. The cases
// share one folder, so each depends on the one before having left it unchanged.
TEST_F(CombinedScanFile, AFailedSaveKeepsTheOldFileAndRaises)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), "the old scan"));
    RaisingControl raising;
    control.answer = false;
    const std::pair<const char*, QObject*> failing[] = {{"the control answers False", &control},
                                                         {"the control raises", &raising}};
    for (const auto& [what, c] : failing) {
        EXPECT_THROW(inspector->SaveDataFile(kFile, c, pr), com::Error) << what;
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan")) << what;
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("CU000001.t06")}) << what;
    }

    // Root writes into any folder, so the read-only folder only shows the failure to others.
    control.answer = true;
    if (geteuid() != 0) {
        const QString host = sys::hostPath(kFolder);
        // The execute right stays so that the folder can still be entered; without the write right
        // no entry can be created or renamed in it.
        QFile::setPermissions(host, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(inspector->SaveDataFile(kFile, &control, pr), com::Error) << "a read-only folder";
        QFile::setPermissions(host, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("CU000001.t06")});
    }

    // An I/O failure of any user: a folder standing in the file's place.
    const QString other = kFolder + QStringLiteral("\\CU000002.t06");
    ASSERT_TRUE(QDir().mkpath(sys::hostPath(other)));
    EXPECT_THROW(inspector->SaveDataFile(other, &control, pr), com::Error) << "a folder of the file's name";
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("CU000001.t06"), QStringLiteral("CU000002.t06")}));
    EXPECT_TRUE(QFileInfo(sys::hostPath(other)).isDir());

    // The 51 values are indices 0 to 50.
    vb::Array<float> short50;
    // Bounds 0 to 49 hold 50 values, so reading index 50 is out of range. The error must come
    // before the old file is touched.
    short50.redim(0, 49);
    // Caught by hand because EXPECT_THROW would check the type of the error but not its number.
    try {
        inspector->SaveDataFile(kFile, &control, short50);
        ADD_FAILURE() << "50 values written";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.number(), vb::errSubscriptOutOfRange);
    }
    EXPECT_EQ(testsupport::readHostFile(sys::hostPath(kFile)), QByteArray("the old scan"));
}

} // namespace
} // namespace vendal06

#include "datafile_test.moc"
