// The TOFD module started from the host shell as the operator starts it, on
// the simulated boards: the object page, F8 on to the instrument's panel,
// the panel refusing the probe step with its warning until the display is
// switched to RF, and F4 ending the module.
#include "testsupport/buildfiles.h"
#include "hostfixture.h"

#include <system/setup.h>

#include <QFileInfo>

namespace {

class Pesko06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_EQ(testsupport::registerLibraries(QFileInfo(testsupport::builtLibrary(u"Pesko06.so")).absolutePath(),
                                                 {"Pesko06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                                  "Kestle35", "Brantle06", "Hollin", "Chimet"}),
                  "");
    }
};

TEST_F(Pesko06Host, ThePanelRefusesTheProbeStepUntilTheDisplayIsRf)
{
    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Pesko06")));
    forms::test::advance(100);
    forms::Form* obj = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(obj, nullptr) << "the object page is shown";

    fkey(*obj, 8);
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    fkey(*data, 8);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "F8 opens the instrument's large panel";

    for (size_t refused = 1; refused <= 2; ++refused) {
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        ASSERT_EQ(harness.boxes().shown().size(), refused) << "the warning, each time";
        EXPECT_EQ(harness.boxes().shown().back().title, QStringLiteral("Sorvik 2006"));
        EXPECT_EQ(panel(), large) << "the panel stays";
    }

    // The display row (F4) of the receiver's page (F7 twice), stepped up to RF.
    fkey(*large, 7);
    fkey(*large, 7);
    fkey(*large, 4);
    for (int i = 0; i < 3; ++i)
        key(*large, forms::vbKeyUp);
    fkey(*large, 8);
    EXPECT_EQ(harness.boxes().shown().size(), 2u) << "no warning in RF";
    // The module has no probe page yet: the panel stays open in RF too.
    ASSERT_EQ(panel(), large);

    auto* close = qobject_cast<forms::CommandButton*>(large->controlNamed(QStringLiteral("CmdExit")));
    ASSERT_NE(close, nullptr);
    close->click();
    QCoreApplication::processEvents();
    data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr) << "closing the panel returns to the inspection data";
    fkey(*data, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    EXPECT_TRUE(shell.window().Visible());
}

} // namespace
