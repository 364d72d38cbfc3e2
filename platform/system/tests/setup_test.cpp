#include "system/folders.h"
#include "system/paths.h"
#include "system/settings.h"
#include "system/setup.h"
#include "testsupport/hostfiles.h"
#include "testsupport/testroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& file, const QByteArray& content) { ASSERT_TRUE(testsupport::writeHostFile(file, content)); }

QByteArray read(const QString& file) { return testsupport::readHostFile(file); }

} // namespace

TEST(SetupRoot, FreshRootGetsFoldersLibrariesAndSettings)
{
    testsupport::TempRoot root;
    QTemporaryDir sources;
    write(sources.filePath(QStringLiteral("Varnel/VR005500.lng")), "99\t00\n");
    write(sources.filePath(QStringLiteral("Varnel2006/VR000200.lng")), "1\tx\n");

    EXPECT_EQ(sys::layOutDataRoot(sources.path()), QStringList());
    const QString sys32 = sys::hostPath(sys::systemFolder());
    EXPECT_TRUE(QFileInfo(sys32).isDir());
    EXPECT_TRUE(QFileInfo(sys::hostPath(sys::tempFolder())).isDir());
    EXPECT_TRUE(QFileInfo(sys::driveCFolder() + QStringLiteral("/Sorvik 2006 Results")).isDir());
    EXPECT_EQ(read(sys32 + QStringLiteral("/Varnel/VR005500.lng")), QByteArray("99\t00\n"));
    EXPECT_EQ(read(sys32 + QStringLiteral("/Varnel2006/VR000200.lng")), QByteArray("1\tx\n"));
    EXPECT_TRUE(QFileInfo::exists(sys::settingsFile()));

    // Again: the repository's files are brought up to date, others stay.
    write(sources.filePath(QStringLiteral("Varnel/VR005500.lng")), "99\t00\n100\tEnglish\n");
    write(sys32 + QStringLiteral("/Varnel/VR005501.lng"), "99\t01\n");
    write(sys::settingsFile(), "[System]\nCodePage=1251\n");
    EXPECT_EQ(sys::layOutDataRoot(sources.path()), QStringList());
    EXPECT_EQ(read(sys32 + QStringLiteral("/Varnel/VR005500.lng")), QByteArray("99\t00\n100\tEnglish\n"));
    EXPECT_EQ(read(sys32 + QStringLiteral("/Varnel/VR005501.lng")), QByteArray("99\t01\n"));
    EXPECT_EQ(read(sys::settingsFile()), QByteArray("[System]\nCodePage=1251\n"));

    EXPECT_FALSE(sys::layOutDataRoot(sources.filePath(QStringLiteral("missing"))).isEmpty());
}
