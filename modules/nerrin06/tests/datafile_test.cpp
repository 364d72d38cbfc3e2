// The floor-map data file: the bytes the Inspector writes around the block the map control left in the file, the
// head's length and version words, and the Reader taking the block back.
#include "nerrin.h"

#include <datafile.h>

#include <com/create.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace nerrin06 {
namespace {

const QString kFolder = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin");
const QString kFile = kFolder + QStringLiteral("\\NR000001.t06");

int32_t at32(const QByteArray& b, qsizetype offset) { return qFromLittleEndian<int32_t>(b.constData() + offset); }

class FloorMapFile : public ::testing::Test {
protected:
    FloorMapFile()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
        nerrinModule().resetContext();
        inspector = com::make<Inspector>();
        inspector->Start();
        inspector->Date()->setValue(QStringLiteral("5-Mar-2024"));
        pr.redim(0, 50);
        QDir(sys::hostPath(kFolder)).removeRecursively();
        QDir().mkpath(sys::hostPath(kFolder));
    }
    ~FloorMapFile() override { nerrinModule().resetContext(); }

    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::Ref<Inspector> inspector;
    vb::Array<float> pr;
};

TEST_F(FloorMapFile, TheBlockTheControlLeftEndsTheFileAfterTheRecordsAndValues)
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(kFile), "ABCDE"));
    inspector->SaveMapFile(kFile, pr);
    const QByteArray b = testsupport::readHostFile(sys::hostPath(kFile));
    ASSERT_EQ(b.size(), 433);
    EXPECT_EQ(at32(b, 4), 433);
    EXPECT_EQ(at32(b, 16), 590259) << "(2 | 9 << 16) XOR L";
    EXPECT_EQ(b.mid(20, 6), QByteArray("\x02\x00mm\x00\x00", 6));
    EXPECT_EQ(at32(b, 424), 5);
    EXPECT_EQ(b.mid(428), QByteArray("ABCDE"));
    // The eight 16-bit records after the palette: MicPosition 1, ..., AlarmStatus 1, ..., the swivel limits 30 and 0.
    EXPECT_EQ(b.mid(204, 16), QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x1E\x00\x00\x00", 16));
    EXPECT_EQ(inspector->SaveDir(), kFolder + u'\\');

    auto reader = com::make<Reader>();
    QString name = kFile;
    ASSERT_TRUE(bool(reader->LoadFromFile(name)));
    EXPECT_EQ(reader->imageData(), QByteArray("ABCDE"));
    EXPECT_EQ(vb::CLng(reader->TolvarSwivelLimit()->Value()), 30);
}

TEST_F(FloorMapFile, TheIdentityAndParameters)
{
    EXPECT_EQ(inspector->AppID(), 9);
    EXPECT_EQ(inspector->Title(), QStringLiteral("Nerrin"));
    EXPECT_EQ(inspector->Description(), QStringLiteral("Sorvik 2006 Nerrin"));
    EXPECT_EQ(nerrinIdentity().params.size(), 41u);
    EXPECT_EQ(vb::CLng(inspector->MicPosition()->Value()), 1);
    EXPECT_EQ(vb::CLng(inspector->TolvarSwivelLimit()->Value()), 30);
}

} // namespace
} // namespace nerrin06
