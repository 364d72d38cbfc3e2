// A host process that ends while a module's window is still open (the
// post-processing window, a wizard page, the on-line imaging window) exits
// cleanly, for the template's module and the long-weld module.
#include "module_e2e.h"
#include "tests/integration/storedinspection.h"
#include <testsupport/hostfiles.h>

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A stored inspection of the module, as a host hands it to the Reader.
QString storedInspection(int32_t appId, const QString& word)
{
    // The path is the host's own drive path, with one folder per word, so that the two modules' pp
    // cases do not write over each other's file.
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\%1\\exit.t06").arg(word);
    // A failed write answers an empty name; the probe then has no file to open.
    return testsupport::writeHostFile(sys::hostPath(file), testsupport::storedInspection(appId)) ? file : QString();
}

// The probe appends ".Reader" or ".Inspector" to library; appId and word matter to the pp window
// alone.
struct ExitCase {
    const char* library;
    int32_t appId;
    const char* word;
    const char* window;
};

class ModuleExit : public ::testing::TestWithParam<ExitCase> {
protected:
    // Registration comes first because the probe creates its objects by name and registers nothing
    // itself.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(module_e2e::registerModuleLibraries());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Marnix06"}), "");
    }
};

TEST_P(ModuleExit, TheHostEndsWithTheWindowOpenAndExitsCleanly)
{
    const ExitCase c = GetParam();
    const QString library = QString::fromLatin1(c.library);
    QStringList args{library, QString::fromLatin1(c.window)};
    if (args[1] == u"pp")
        args << storedInspection(c.appId, QString::fromLatin1(c.word));
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/module_exit_probe"), args);
    // A host that hangs on its way out fails here after 60 s.
    ASSERT_TRUE(probe.waitForFinished(60000)) << "the probe did not end";
    const QString out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(probe.readAllStandardError());
    // An expectation only, so the exit is still judged below. The probe flushes this line before
    // returning, so a crash at exit does not lose it.
    EXPECT_TRUE(out.startsWith(u"open: ")) << out.toStdString() << err.toStdString();
    // The status tells a crash from a return; the code below tells 0 from the probe's 2, no window
    // opened.
    ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit) << "crashed at exit:\n" << err.toStdString();
    EXPECT_EQ(probe.exitCode(), 0) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothModules, ModuleExit,
                         ::testing::Values(ExitCase{"Quolan06", 2, "Quolan", "pp"}, ExitCase{"Quolan06", 2, "Quolan", "wizard"},
                                           ExitCase{"Quolan06", 2, "Quolan", "online"},
                                           ExitCase{"Marnix06", 3, "Marnix", "pp"}, ExitCase{"Marnix06", 3, "Marnix", "wizard"},
                                           ExitCase{"Marnix06", 3, "Marnix", "online"}),
                         [](const auto& info) {
                             // Gives names such as Quolan06_pp, which must be unique and hold only
                             // letters, digits and underscores.
                             return std::string(info.param.library) + "_" + info.param.window;
                         });

} // namespace
