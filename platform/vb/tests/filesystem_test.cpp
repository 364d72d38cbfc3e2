/*
 * Runs VB file commands on real host files named by Windows paths, after a table check of the name
 * patterns on their own. The disk tests set up files and folders, run a command, then compare the
 * names that listing collects or the error number from errorOf. Steps within a test build on what
 * earlier steps left on disk, so their order matters. Dir also keeps its place between calls,
 * which is why listing reads to the end before returning.
 */
#include <vb/files.h>
#include <vb/filesystem.h>

#include <system/folders.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/testroot.h>

#include "errorof.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace vb;

namespace {


// A fatal assertion leaves only this helper, so the calling test runs on after a failed write.
void touch(const QString& windowsPath, const QByteArray& bytes = "x")
{
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(windowsPath), bytes));
}

// Only the first call takes the pattern; calls without arguments go on with that listing until an
// empty name ends it. The loop must stop there, because one more call raises
// errInvalidProcedureCall.
QStringList listing(const QString& pattern, int attributes = vbNormal)
{
    QStringList names;
    for (QString n = Dir(pattern, attributes); !n.isEmpty(); n = Dir())
        names << n;
    return names;
}

} // namespace

TEST(FilePattern, MatchesAsTheFileSystemDoes)
{
    // "?" needs a character in the middle of a name, so "ac" fails "a?c". ".*" also accepts a name
    // with no dot at all, while "*." accepts only such names. An extension is compared whole:
    // "pr1x" is not "pr1".
    struct Case { const char* name; const char* pattern; bool match; } cases[] = {
        {"VR010200.lng", "VR??02??.lng", true},
        {"vr0a02ff.LNG", "VR??02??.lng", true},
        {"VR015500.lng", "VR??02??.lng", false},
        {"VR0102.lng", "VR??02??.lng", true}, // "?" before a dot may match nothing
        {"VR010200.dll", "VR??02??.lng", false},
        {"MWB45.pr1", "*.pr1", true},
        {"MWB45.pr1x", "*.pr1", false},
        {"a.b.pr1", "*.pr1", true},
        {"noext", "*.*", true},
        {"x", "x.*", true},
        {"x.y", "x.*", true},
        {"plain", "*.", true},
        {"with.dot", "*.", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a+b(1).t06", "a+b(1).t06", true},
        {"MX000002.t06", "mx000002.T06", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFilePattern(QString::fromLatin1(c.name), QString::fromLatin1(c.pattern)), c.match)
            << c.name << " ~ " << c.pattern;
}

TEST(Dir, ListsSortedWithoutCaseAndByAttributes)
{
    testsupport::TempRoot root;
    const QString folder = sys::systemFolder() + QStringLiteral("\\Varnel2006\\");
    // The mixed letter case tests the sort order, and the leading dot makes the last file a hidden
    // one.
    for (const char* n : {"VR010201.lng", "vr010200.LNG", "VR015500.lng", "VR0102.txt", ".VR019902.lng"})
        touch(folder + QString::fromLatin1(n));
    // A folder whose name fits the file pattern, so only the attributes can keep it out of a
    // listing.
    QDir().mkpath(sys::hostPath(folder) + QStringLiteral("/VR990299.lng"));

    // Sorting by character code would put "VR010201.lng" first, as "V" comes before "v". The
    // folder is left out without vbDirectory.
    EXPECT_EQ(listing(QStringLiteral("c:\\WINDOWS\\system32\\varnel2006\\VR??02??.lng")),
              (QStringList{"vr010200.LNG", "VR010201.lng"}));
    EXPECT_EQ(listing(folder + QStringLiteral("VR??02??.lng"), vbDirectory),
              (QStringList{"vr010200.LNG", "VR010201.lng", "VR990299.lng"}));
    // vbDirectory adds folders to the plain files instead of replacing them. The dot file still
    // needs vbHidden.
    EXPECT_EQ(listing(folder + QStringLiteral("*"), vbDirectory),
              (QStringList{".", "..", "VR0102.txt", "vr010200.LNG", "VR010201.lng", "VR015500.lng", "VR990299.lng"}));
    EXPECT_EQ(listing(folder + QStringLiteral("*02??.lng"), vbHidden),
              (QStringList{".VR019902.lng", "vr010200.LNG", "VR010201.lng"}));
    // A path ending in a backslash lists the files of that folder, as "*" would.
    EXPECT_EQ(listing(folder), (QStringList{"VR0102.txt", "vr010200.LNG", "VR010201.lng", "VR015500.lng"}));
    // The name comes back in its stored letter case, not as the pattern spells it.
    EXPECT_EQ(listing(folder + QStringLiteral("VR015500.LNG")), QStringList{"VR015500.lng"});
    // A missing folder gives an empty name, whereas the missing drive below raises an error.
    EXPECT_EQ(Dir(QStringLiteral("C:\\Nowhere\\*.*")), QString());
    EXPECT_EQ(errorOf([] { Dir(); }), errInvalidProcedureCall); // the listing has ended
    EXPECT_EQ(errorOf([] { Dir(QStringLiteral("Q:\\*.*")); }), errBadFileNameOrNumber);
}

TEST(FileSystem, KillMkDirRmDirAndSizes)
{
    testsupport::TempRoot root;
    // MkDir makes one level only, so the parent has to exist first.
    EXPECT_EQ(errorOf([] { MkDir(QStringLiteral("C:\\Results\\Quolan")); }), errPathNotFound);
    MkDir(QStringLiteral("C:\\Results"));
    // The parent is found whatever its letter case. The check below would fail on a case-sensitive
    // host if a second folder "RESULTS" were made.
    MkDir(QStringLiteral("c:\\RESULTS\\Quolan"));
    EXPECT_TRUE(QFileInfo(sys::driveCFolder() + QStringLiteral("/Results/Quolan")).isDir());
    EXPECT_EQ(errorOf([] { MkDir(QStringLiteral("C:\\results")); }), errPathFileAccess);

    touch(QStringLiteral("C:\\Results\\Quolan\\QU000001.t06"), "12345");
    touch(QStringLiteral("C:\\Results\\Quolan\\QU000002.t06"), "1");
    touch(QStringLiteral("C:\\Results\\Quolan\\keep.txt"));
    EXPECT_EQ(FileLen(QStringLiteral("C:\\results\\quolan\\qu000001.T06")), 5);
    {
        // Past 4 GiB (sparse): the size is not cut to 32 bits.
        QFile big(sys::hostPath(QStringLiteral("C:\\Results\\Quolan\\QU000002.t06")));
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        // Cut to 32 bits, this size would read as 3. The enclosing block closes the file before
        // FileLen looks at it.
        ASSERT_TRUE(big.resize((qint64(1) << 32) + 3));
    }
    EXPECT_EQ(FileLen(QStringLiteral("C:\\Results\\Quolan\\QU000002.t06")), (int64_t(1) << 32) + 3);
    EXPECT_EQ(errorOf([] { FileLen(QStringLiteral("C:\\Results\\none")); }), errFileNotFound);
    const QDateTime written = QFileInfo(sys::hostPath(QStringLiteral("C:\\Results\\Quolan\\QU000001.t06"))).lastModified();
    // The host time goes through Date and back too, so precision lost in that conversion is lost
    // on both sides.
    EXPECT_EQ(FileDateTime(QStringLiteral("C:\\Results\\Quolan\\QU000001.t06")).toDateTime(),
              Date::fromDateTime(written).toDateTime());
    EXPECT_EQ(errorOf([] { FileDateTime(QStringLiteral("C:\\Results\\none")); }), errFileNotFound);

    // A folder that still holds files is refused, and they must survive for the Kill below.
    EXPECT_EQ(errorOf([] { RmDir(QStringLiteral("C:\\Results\\Quolan")); }), errPathFileAccess);
    Kill(QStringLiteral("C:\\RESULTS\\QUOLAN\\*.T06"));
    EXPECT_EQ(listing(QStringLiteral("C:\\Results\\Quolan\\*.*")), QStringList{"keep.txt"});
    // Kill treats a pattern without matches as an error, unlike Dir.
    EXPECT_EQ(errorOf([] { Kill(QStringLiteral("C:\\Results\\Quolan\\*.t06")); }), errFileNotFound);
    Kill(QStringLiteral("C:\\Results\\Quolan\\Keep.TXT"));
    RmDir(QStringLiteral("C:\\results\\quolan"));
    EXPECT_FALSE(QFileInfo::exists(sys::driveCFolder() + QStringLiteral("/Results/Quolan")));
    EXPECT_EQ(errorOf([] { RmDir(QStringLiteral("C:\\Results\\Quolan")); }), errPathNotFound);
}

TEST(FileSystem, NameRenamesAndMoves)
{
    testsupport::TempRoot root;
    touch(QStringLiteral("C:\\Data\\probe.pr1"), "p");
    touch(QStringLiteral("C:\\Data\\other.pr1"), "o");
    // Name does not create the target folder, as the errPathNotFound case below shows.
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Archive")));

    // The target is compared without case. None of these three refusals may move probe.pr1, which
    // the later steps rename.
    EXPECT_EQ(errorOf([] { Name(QStringLiteral("C:\\Data\\probe.pr1"), QStringLiteral("C:\\data\\OTHER.PR1")); }),
              errFileAlreadyExists);
    EXPECT_EQ(errorOf([] { Name(QStringLiteral("C:\\Data\\none.pr1"), QStringLiteral("C:\\Data\\x.pr1")); }),
              errFileNotFound);
    EXPECT_EQ(errorOf([] { Name(QStringLiteral("C:\\Data\\probe.pr1"), QStringLiteral("C:\\No\\x.pr1")); }),
              errPathNotFound);

    // Here the target "exists" only as the source itself, so it must not count as already taken.
    Name(QStringLiteral("C:\\data\\PROBE.pr1"), QStringLiteral("C:\\Data\\Probe.PR1")); // letter case only
    EXPECT_EQ(listing(QStringLiteral("C:\\Data\\*.pr1")), (QStringList{"other.pr1", "Probe.PR1"}));
    Name(QStringLiteral("C:\\Data\\Probe.PR1"), QStringLiteral("c:\\archive\\MWB45.pr1"));
    EXPECT_EQ(listing(QStringLiteral("C:\\Archive\\*.*")), QStringList{"MWB45.pr1"});

    // Even a file opened just for reading blocks a rename. Close then frees number 1 for later
    // use.
    Open(QStringLiteral("C:\\Data\\other.pr1"), OpenMode::Binary, 1, 0, Access::Read);
    EXPECT_EQ(errorOf([] { Name(QStringLiteral("C:\\Data\\other.pr1"), QStringLiteral("C:\\Data\\x.pr1")); }),
              errPathFileAccess);
    Close(1);
}
