// The planar module as the host shell finds and starts it: listed with its
// title, description and icon; started on the simulated boards, the object
// page, F8 on to the inspection data and the instrument's panel, its special
// button on to the probe page, and F4 ending the module.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <forms/controls.h>
#include <system/setup.h>

#include <QFileInfo>

namespace {

class Golith06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_EQ(testsupport::registerLibraries(QFileInfo(testsupport::builtLibrary(u"Golith06.so")).absolutePath(),
                                                 {"Golith06", "Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                  "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006"}),
                  "");
    }
};

TEST_F(Golith06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* planar = nullptr;
    for (const sorvikhost::ModuleEntry& m : shell.modules())
        if (m.name == u"Golith06")
            planar = &m;
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->title, QStringLiteral("Q2-TARVEN"));
    EXPECT_EQ(planar->description, QStringLiteral("Sorvik Inspection of Planar Butt Joints"));
    EXPECT_EQ(planar->readerProgId, QStringLiteral("Golith06.Reader"));
    EXPECT_FALSE(planar->icon.isNull());
}

TEST_F(Golith06Host, TheWizardRunsToTheProbePageAndF4EndsIt)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Golith06")));
    EXPECT_FALSE(shell.window().Visible()) << "the list is hidden while the module runs";
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";
    fkey(*obj, 8);
    forms::test::advance(100);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    fkey(*data, 8);
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";

    auto* special = qobject_cast<forms::CommandButton*>(large->controlNamed(QStringLiteral("CmdTbs")));
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->Enabled());
    special->click();
    QCoreApplication::processEvents();
    forms::Form* probe = shown(QStringLiteral("Probe"));
    ASSERT_NE(probe, nullptr) << "the special button goes on to the probe page";
    EXPECT_EQ(panel(), nullptr);

    fkey(*probe, 4);
    forms::test::advance(100);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible()) << "the list returns";
}

} // namespace
