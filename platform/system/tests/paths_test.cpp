/*
 * Checks the mapping between Windows paths and host paths, and the folders built on it. Drive C:
 * is a folder of the data root, drive Z: is the host's whole file system, and other drives or
 * network shares lead nowhere. A Windows path is first brought to a normal form, then its parts
 * are matched without regard to case against what exists on the host. The tests that touch files
 * work in a temporary data root, so the operator's own data stays out of it.
 */
#include "system/folders.h"
#include "system/paths.h"
#include "testsupport/hostfiles.h"
#include "testsupport/testroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only the function it stands in and needs that function to return void;
// the calling test carries on.
void touch(const QString& hostFile) { ASSERT_TRUE(testsupport::writeHostFile(hostFile, "x")); }

} // namespace

TEST(Paths, NormalForm)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"c:\\a\\b\\", "C:\\a\\b"},
        {"C:/a//b/./c", "C:\\a\\b\\c"},
        {"C:\\a\\..\\..\\..\\b", "C:\\b"}, // ".." stops at the drive root
        {"\\Results\\x.t06", "C:\\Results\\x.t06"},
        {"x.dat", "C:\\x.dat"},
        {"C:", "C:\\"},
        {"z:\\usr\\lib", "Z:\\usr\\lib"},
        {"/usr/lib", "Z:\\usr\\lib"},
        {"D:\\x", ""},
        {"\\\\server\\share\\x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sys::normalPath(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(Paths, ExistingComponentsMatchWithoutCase)
{
    testsupport::TempRoot root;
    const QString c = sys::driveCFolder();
    touch(c + QStringLiteral("/Sorvik 2006 Results/Quolan/Probe.PR1"));

    // The answer carries the spelling found on the disk, not the one asked for, since the host
    // tells upper and lower case apart.
    EXPECT_EQ(sys::hostPath(QStringLiteral("c:\\SORVIK 2006 results\\quolan\\probe.pr1")),
              c + QStringLiteral("/Sorvik 2006 Results/Quolan/Probe.PR1"));
    // A new file lands in the existing folder, named as given.
    EXPECT_EQ(sys::hostPath(QStringLiteral("C:\\sorvik 2006 RESULTS\\QUOLAN\\New.pr1")),
              c + QStringLiteral("/Sorvik 2006 Results/Quolan/New.pr1"));
    // Below a missing folder everything is kept as given.
    EXPECT_EQ(sys::hostPath(QStringLiteral("C:\\sorvik 2006 results\\Other\\Sub\\f.txt")),
              c + QStringLiteral("/Sorvik 2006 Results/Other/Sub/f.txt"));
    // ".." cannot leave drive C:.
    EXPECT_EQ(sys::hostPath(QStringLiteral("C:\\..\\..\\settings.ini")), c + QStringLiteral("/settings.ini"));
}

TEST(Paths, ExactSpellingWinsOverAnotherCase)
{
    testsupport::TempRoot root;
    const QString c = sys::driveCFolder();
    // Two names that differ only in case can coexist on the host. The folder is still matched
    // loosely (D finds d), but a file spelled exactly as asked goes before its twin.
    touch(c + QStringLiteral("/d/File.txt"));
    touch(c + QStringLiteral("/d/file.txt"));
    EXPECT_EQ(sys::hostPath(QStringLiteral("C:\\D\\file.txt")), c + QStringLiteral("/d/file.txt"));
    EXPECT_EQ(sys::hostPath(QStringLiteral("C:\\D\\File.txt")), c + QStringLiteral("/d/File.txt"));
}

TEST(Paths, HostAndWindowsFormsRoundTrip)
{
    testsupport::TempRoot root;
    const QString c = sys::driveCFolder();
    QDir().mkpath(c + QStringLiteral("/Windows/System32"));
    EXPECT_EQ(sys::windowsPath(c), QStringLiteral("C:\\"));
    EXPECT_EQ(sys::windowsPath(c + QStringLiteral("/Windows/System32")), QStringLiteral("C:\\Windows\\System32"));
    EXPECT_EQ(sys::windowsPath(QStringLiteral("/usr/lib")), QStringLiteral("Z:\\usr\\lib"));
    EXPECT_EQ(sys::windowsPath(QStringLiteral("/")), QStringLiteral("Z:\\"));
    EXPECT_EQ(sys::hostPath(QStringLiteral("Z:\\")), QStringLiteral("/"));
    EXPECT_EQ(sys::hostPath(sys::systemFolder()), c + QStringLiteral("/Windows/System32"));
    // A sibling folder whose name starts like drive C: is not on it.
    EXPECT_EQ(sys::windowsPath(c + QStringLiteral("x/y")).left(3), QStringLiteral("Z:\\"));
}

TEST(Folders, TempFileNamesAreFreshEmptyFiles)
{
    testsupport::TempRoot root;
    // Only the first three letters of the prefix are used, so SRVK gives names that start with
    // SRV.
    const QString a = sys::tempFileName(sys::tempFolder(), QStringLiteral("SRVK"));
    const QString b = sys::tempFileName(sys::tempFolder(), QStringLiteral("SRVK"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QStringLiteral("C:\\Windows\\Temp\\SRV"))) << a.toStdString();
    EXPECT_TRUE(a.endsWith(QStringLiteral(".tmp")));
    // The file is created along with the name; that keeps a second call from handing out the same
    // one.
    const QFileInfo fi(sys::hostPath(a));
    EXPECT_TRUE(fi.exists());
    EXPECT_EQ(fi.size(), 0);
    // There is no drive D:, so no file can be made and the name comes back empty.
    EXPECT_EQ(sys::tempFileName(QStringLiteral("D:\\"), QStringLiteral("x")), QString());
}

TEST(Folders, LibraryFolderIsTheHostFolderOnZ)
{
    // Any address inside a library will do to find its folder; this function lives in
    // libsorvik_system.so, which the last check looks for there.
    const QString folder = sys::libraryFolder(reinterpret_cast<const void*>(&sys::systemFolder));
    ASSERT_TRUE(folder.startsWith(QStringLiteral("Z:\\"))) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(sys::hostPath(folder) + QStringLiteral("/libsorvik_system.so")));
}
