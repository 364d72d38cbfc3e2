// Laying out a data root: folders, language libraries, settings, and the
// program folder with links to the build and the operator's data.
#include "testsupport/buildfiles.h"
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
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Wrapped in a void function because ASSERT_TRUE returns from it; a failed write is reported, but
// the calling test goes on.
void write(const QString& file, const QByteArray& content) { ASSERT_TRUE(testsupport::writeHostFile(file, content)); }

QByteArray read(const QString& file) { return testsupport::readHostFile(file); }

} // namespace

// Lays out the same root twice: the first run has to create everything, the second may only renew
// the files that come from the sources. A last run with no sources at all has to report it.
TEST(SetupRoot, FreshRootGetsFoldersLibrariesAndSettings)
{
    testsupport::TempRoot root;
    QTemporaryDir sources;
    write(sources.filePath(QStringLiteral("Varnel/VR005500.lng")), "99\t00\n");
    write(sources.filePath(QStringLiteral("Varnel2006/VR000200.lng")), "1\tx\n");

    // Compared with an empty list rather than tested with isEmpty(), so a failure prints the
    // problems themselves.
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
    // The sources have no file of this name, so the second run has to leave it in place.
    write(sys32 + QStringLiteral("/Varnel/VR005501.lng"), "99\t01\n");
    // Differs from the defaults, so a second run that wrote the settings file afresh would show up
    // below.
    write(sys::settingsFile(), "[System]\nCodePage=1251\n");
    EXPECT_EQ(sys::layOutDataRoot(sources.path()), QStringList());
    EXPECT_EQ(read(sys32 + QStringLiteral("/Varnel/VR005500.lng")), QByteArray("99\t00\n100\tEnglish\n"));
    EXPECT_EQ(read(sys32 + QStringLiteral("/Varnel/VR005501.lng")), QByteArray("99\t01\n"));
    EXPECT_EQ(read(sys::settingsFile()), QByteArray("[System]\nCodePage=1251\n"));

    EXPECT_FALSE(sys::layOutDataRoot(sources.filePath(QStringLiteral("missing"))).isEmpty());
}

// Goes through the life of a program folder: a first lay-out, edits on both sides, a second
// lay-out, and at last the loss of the build. Libraries are links and follow the build; data files
// are copies and belong to the operator once they are there.
TEST(SetupRoot, ProgramFolderLinksTheBuildAndKeepsWhatTheOperatorWrote)
{
    testsupport::TempRoot root;
    QTemporaryDir build;
    write(build.filePath(QStringLiteral("Alpha.so")), "alpha");
    // The lib prefix marks a library that is no component, so it gets no link.
    write(build.filePath(QStringLiteral("libsorvik_platform.so")), "platform");
    write(build.filePath(QStringLiteral("DGS/dgstable.dat")), "table");
    write(build.filePath(QStringLiteral("DGS/B4S.dgs")), "probe");
    // What runs registered from the build folder left beside the libraries.
    write(build.filePath(QStringLiteral("prb/P1.pr1")), QByteArray(256, 'p'));
    // Left by a run, like the probe file above: neither may be taken for data that ships with the
    // build.
    write(build.filePath(QStringLiteral("Results.t06")), "data");

    EXPECT_EQ(sys::layOutProgramFolder(build.path()), QStringList());
    const QString program = sys::hostPath(sys::programFolder());
    const QFileInfo alpha(program + QStringLiteral("/Alpha.so"));
    EXPECT_TRUE(alpha.isSymLink());
    // The link holds the full path into the build folder, so it works from wherever the program
    // folder lies.
    EXPECT_EQ(alpha.symLinkTarget(), build.filePath(QStringLiteral("Alpha.so")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/libsorvik_platform.so"))) << "not a component library";
    EXPECT_EQ(read(program + QStringLiteral("/DGS/dgstable.dat")), QByteArray("table"));
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("/DGS/dgstable.dat")).isSymLink()) << "data is copied";
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/prb"))) << "a run's probe files are no data of the build";
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/Results.t06")));

    // The operator edits a table and adds probe files; the build changes.
    write(program + QStringLiteral("/DGS/dgstable.dat"), "operator's table");
    write(program + QStringLiteral("/prb/probe1.prb"), "probe");
    // Both sides have now changed the same table. The program folder has the file already, so its
    // version wins and "table 2" is not copied; the new MWB45.dgs has no counterpart and is.
    write(build.filePath(QStringLiteral("DGS/dgstable.dat")), "table 2");
    write(build.filePath(QStringLiteral("DGS/MWB45.dgs")), "new probe");
    // Leaves the link from the first lay-out pointing at nothing.
    ASSERT_TRUE(QFile::remove(build.filePath(QStringLiteral("Alpha.so"))));
    write(build.filePath(QStringLiteral("Beta.so")), "beta");
    EXPECT_EQ(sys::layOutProgramFolder(build.path()), QStringList());
    EXPECT_EQ(read(program + QStringLiteral("/DGS/dgstable.dat")), QByteArray("operator's table"));
    EXPECT_EQ(read(program + QStringLiteral("/prb/probe1.prb")), QByteArray("probe"));
    EXPECT_EQ(read(program + QStringLiteral("/DGS/MWB45.dgs")), QByteArray("new probe"));
    // isSymLink() is also true for a link whose target is gone, so this shows the link itself was
    // removed; exists() would be false either way.
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("/Alpha.so")).isSymLink()) << "a link to nothing goes";
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/Beta.so")).isSymLink());

    // The whole build goes (rm -rf build): the operator's files stay.
    build.remove();
    // The missing library folder is reported as a problem, yet nothing in the program folder is
    // lost. Had the table been linked instead of copied, it would have gone with the build.
    EXPECT_FALSE(sys::layOutProgramFolder(build.path()).isEmpty());
    EXPECT_EQ(read(program + QStringLiteral("/DGS/dgstable.dat")), QByteArray("operator's table"));
}

// A component takes the folder it was loaded from as its own path, so loading through the link
// must give the program folder, not the build folder the link leads to.
TEST(SetupRoot, ALibraryLoadedThroughTheProgramFolderHasItAsItsPath)
{
    testsupport::TempRoot root;
    const QString module = testsupport::builtFile(u"testlib/system/SystemProbe.so");
    // The folder that holds the built module serves as the library folder, so the module gets its
    // link like any component.
    ASSERT_EQ(sys::layOutProgramFolder(QFileInfo(module).absolutePath()), QStringList());
    const QString link = sys::hostPath(sys::programFolder()) + u'/' + QFileInfo(module).fileName();
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    void* handle = dlopen(QFile::encodeName(link).constData(), RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The address of a symbol defined in the module is enough to ask which library it belongs to.
    const void* anchor = dlsym(handle, "sorvikProbeAnchor");
    ASSERT_NE(anchor, nullptr);
    // Compared in lower case, since Windows paths that differ only in case name the same folder.
    EXPECT_EQ(sys::libraryFolder(anchor).toLower(), sys::programFolder().toLower());
    dlclose(handle);
}

// Each module the build lists gets a folder of its own, with the probe files
// of the program folder that have its record count, taken over once.
TEST(SetupRoot, ModulesGetFoldersOfTheirOwnAndTheProbesOfTheirRecordCount)
{
    testsupport::TempRoot root;
    QTemporaryDir build;
    write(build.filePath(QStringLiteral("Modula06.so")), "module");
    write(build.filePath(QStringLiteral("Tofdish06.so")), "other module");
    write(build.filePath(QStringLiteral("Instrumental36.so")), "instrument");
    write(build.filePath(QStringLiteral("DGS/dgstable.dat")), "table");
    // Each line names a library and the number of probe records it works with: 16 for Modula06, 13
    // for Tofdish06. Instrumental36 isn't listed, so it counts as an ordinary component.
    write(build.filePath(QStringLiteral("modules.lst")), "Modula06 16\nTofdish06 13\n");
    const QString program = sys::hostPath(sys::programFolder());
    // An earlier lay-out: every library at the top, one probe folder for all.
    ASSERT_TRUE(QDir().mkpath(program));
    // Now that the module has a folder of its own, this link has to go, or the library could still
    // be loaded with the shared folder as its path.
    ASSERT_TRUE(QFile::link(build.filePath(QStringLiteral("Modula06.so")), program + QStringLiteral("/Modula06.so")));
    // Records are 16 bytes long, so 256 bytes make 16 records and this file suits Modula06.
    write(program + QStringLiteral("/prb/Wide.pr1"), QByteArray(256, 'w'));
    // 13 * 16 = 208 bytes, or 13 records, which suits Tofdish06 only.
    write(program + QStringLiteral("/prb/Fmp.pr1"), QByteArray(13 * 16, 't'));
    // 244 bytes are 15.25 records; the count is rounded up, so the file still goes to Modula06.
    write(program + QStringLiteral("/prb/Part.pr1"), QByteArray(15 * 16 + 4, 'p')); // 16 records, the last one short

    EXPECT_EQ(sys::layOutProgramFolder(build.path()), QStringList());
    const QString modula = sys::hostPath(sys::moduleFolder(QStringLiteral("Modula06")));
    const QString tofdish = sys::hostPath(sys::moduleFolder(QStringLiteral("Tofdish06")));
    EXPECT_EQ(QFileInfo(modula + QStringLiteral("/Modula06.so")).symLinkTarget(),
              build.filePath(QStringLiteral("Modula06.so")));
    EXPECT_TRUE(QFileInfo(tofdish + QStringLiteral("/Tofdish06.so")).isSymLink());
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("/Modula06.so")).isSymLink()) << "the old link at the top goes";
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/Instrumental36.so")).isSymLink()) << "the rest stays at the top";
    EXPECT_EQ(read(program + QStringLiteral("/DGS/dgstable.dat")), QByteArray("table"));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/modules.lst"))) << "the list is no data";
    // Sorted by name, so the lists can be compared without depending on the order the file system
    // gives.
    auto probes = [](const QString& folder) {
        return QDir(folder + QStringLiteral("/prb")).entryList(QDir::Files, QDir::Name);
    };
    // Fmp.pr1 is missing here because its 13 records don't match the 16 of this module.
    EXPECT_EQ(probes(modula), (QStringList{QStringLiteral("Part.pr1"), QStringLiteral("Wide.pr1")}));
    EXPECT_EQ(probes(tofdish), QStringList{QStringLiteral("Fmp.pr1")});
    EXPECT_EQ(read(modula + QStringLiteral("/prb/Wide.pr1")), QByteArray(256, 'w'));

    // The operator changes and removes probes of a module: a second lay-out
    // copies nothing again and overwrites nothing.
    write(modula + QStringLiteral("/prb/Wide.pr1"), "operator's probe");
    // A removed probe must stay removed although the program folder still has it. What decides is
    // whether the module's prb folder exists, not whether each file does.
    ASSERT_TRUE(QFile::remove(modula + QStringLiteral("/prb/Part.pr1")));
    // With 256 bytes it would suit Modula06, but it arrives after that module's prb folder was
    // made and so isn't taken over.
    write(program + QStringLiteral("/prb/Late.pr1"), QByteArray(256, 'l'));
    EXPECT_EQ(sys::layOutProgramFolder(build.path()), QStringList());
    EXPECT_EQ(read(modula + QStringLiteral("/prb/Wide.pr1")), QByteArray("operator's probe"));
    EXPECT_EQ(probes(modula), QStringList{QStringLiteral("Wide.pr1")});
    // Probes are copied to the modules, not moved: the three from the start and the late one are
    // all still here.
    EXPECT_EQ(probes(program), (QStringList{QStringLiteral("Fmp.pr1"), QStringLiteral("Late.pr1"),
                                            QStringLiteral("Part.pr1"), QStringLiteral("Wide.pr1")}))
        << "the program folder's probes stay";
}
