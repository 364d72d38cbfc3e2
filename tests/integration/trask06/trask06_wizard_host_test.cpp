// The nozzle wizard as the host shell starts it, through registration only,
// on the simulated boards: the object page with the date of the day, the
// inspection data page, the instrument's large panel and its way back, and
// Exit ending the module with its parameters saved.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <forms/controls.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QFileInfo>

namespace {

class Trask06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Trask06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Trask06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006"}),
                  "");
    }
    Trask06WizardHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nozzle"); }
};

TEST_F(Trask06WizardHost, FromTheObjectPageToTheLargePanelAndBackToTheEnd)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Trask06")));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(page, nullptr) << "the object page";
    fkey(*page, 8);
    page = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(page, nullptr);
    fkey(*page, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "the instrument's large panel";
    EXPECT_EQ(shown(QStringLiteral("Inspection Data")), nullptr) << "no page under the panel";

    // Its close button goes back to the inspection data, whose Exit ends the module.
    auto* close = qobject_cast<forms::CommandButton*>(large->controlNamed(QStringLiteral("CmdExit")));
    ASSERT_NE(close, nullptr);
    close->click();
    QCoreApplication::processEvents();
    page = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(panel(), nullptr);
    fkey(*page, 4);
    forms::test::advance(120);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "Exit ended the module";
    const reg::Key saved = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nozzle");
    EXPECT_EQ(saved.readString(u"MeasUnit").value_or(""), QStringLiteral("mm"));
    EXPECT_EQ(saved.readString(u"AboveWeld").value_or(""), QStringLiteral("0"));
}

} // namespace
