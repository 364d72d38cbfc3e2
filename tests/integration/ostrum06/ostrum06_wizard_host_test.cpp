// The combined flat wizard as the host shell starts it, through registration
// only, on the simulated boards: each method's road from the object page
// through the instrument's panel, the probe page and the set-up page (no
// curvature column) to the location monitor; Exit ends the module.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QFileInfo>

namespace {

class Ostrum06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Ostrum06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Ostrum06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006", "Lornet"}),
                  "");
    }
    Ostrum06WizardHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey); }

    static constexpr const char16_t* kKey = u"Software\\Sorvik2006\\Ostrum";

    static bool visible(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        return c && c->Visible();
    }

    // The method stored before the start; the road to the location monitor and Exit.
    void walk(const char* method)
    {
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, kKey);
        stored.writeString(u"InspMethod", QString::fromLatin1(method));
        stored.writeString(u"ProbeName", QStringLiteral("FL-1"));

        sorvikhost::HostShell shell;
        ASSERT_TRUE(shell.start(QStringLiteral("Ostrum06")));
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
        // Gate A is off: the panel stays with the warning.
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        EXPECT_EQ(panel(), large);
        // Gate A's page (F7 three times), its switch row (F2), on.
        for (int i = 0; i < 3; ++i)
            fkey(*large, 7);
        fkey(*large, 2);
        key(*large, forms::vbKeyUp);
        fkey(*large, 8);
        page = shown(QStringLiteral("Probe"));
        ASSERT_NE(page, nullptr) << "the probe page";
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Setup"));
        ASSERT_NE(page, nullptr) << "the set-up page";
        forms::test::advance(300); // the method's set-up
        EXPECT_FALSE(visible(*page, "Picture3")) << "no curvature";
        EXPECT_EQ(visible(*page, "pctSkipVal"), method == QLatin1String("1"));
        fkey(*page, 8);
        if (method == QLatin1String("1")) {
            page = shown(QStringLiteral("Coupling Monitor"));
            ASSERT_NE(page, nullptr) << "the coupling step";
            fkey(*page, 8);
        }
        page = shown(QStringLiteral("Probe Location Monitor"));
        ASSERT_NE(page, nullptr) << "the location step";
        fkey(*page, 4);
        forms::test::advance(20);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module()) << "Exit ended the module";
        EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"InspMethod").value_or(""),
                  QString::fromLatin1(method));
    }
};

TEST_F(Ostrum06WizardHost, PulseEchoGoesThroughTheCouplingMonitor)
{
    walk("1");
}

TEST_F(Ostrum06WizardHost, AttenuationGoesStraightToTheLocationMonitor)
{
    walk("2");
}

} // namespace
