// The plate-crossing wizard as the host shell starts it, through
// registration only, on the simulated boards: with the operator's keys from
// the object page through the large panel, the probe and set-up pages and the
// coupling monitor to the location monitor, where the simulated probe fixes
// the weld, on to the swivel monitor, and back again to the object page.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFileInfo>

namespace {

class Brisel06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Brisel06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Brisel06", "Quolan06", "Dravik36", "Pirel35", "Graven",
                                                          "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                          "Chimet", "Corvex2006"}),
                  "");
    }
    Brisel06WizardHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel"); }

    static void press(forms::Form& page, const char* button)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(button));
        ASSERT_NE(c, nullptr) << button;
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }
    // Hot key 8 on the page with that title, which must then be gone.
    static forms::Form* onFrom(const char* title)
    {
        forms::Form* page = shown(QString::fromLatin1(title));
        EXPECT_NE(page, nullptr) << title;
        if (page)
            fkey(*page, 8);
        return page;
    }
};

TEST_F(Brisel06WizardHost, TheWizardRunsToTheSwivelMonitorAndBackAgain)
{
    QDir().mkpath(sys::hostPath(sys::moduleFolder(QStringLiteral("Brisel06")) + QStringLiteral("\\prb")));
    reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel");
    stored.writeString(u"ProbeName", QStringLiteral("PC-45"));
    stored.writeString(u"ScanIndex", QStringLiteral("4"));
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    const auto moveProbe = [&](float x, float l) {
        const vb::Variant at[] = {x, l};
        com::invoke(probe.get(), u"MoveTo", com::CallKind::Method, at);
        forms::test::advance(60);
        QCoreApplication::processEvents();
    };

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Brisel06")));
    forms::test::advance(100);
    QCoreApplication::processEvents();
    ASSERT_NE(onFrom("Describe the Object Under Test..."), nullptr);
    ASSERT_NE(onFrom("Inspection Data"), nullptr);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "the instrument's large panel";
    fkey(*large, 8);
    ASSERT_NE(onFrom("Probe"), nullptr);
    forms::Form* setup = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->controlNamed(QStringLiteral("pctWD")), nullptr) << "the module's page, without a diameter";
    ASSERT_NE(onFrom("Inspection Setup"), nullptr);
    EXPECT_TRUE(harness.boxes().shown().empty()) << "two skips of a 20 mm weld pass the check";
    ASSERT_NE(onFrom("Coupling Monitor"), nullptr);

    forms::Form* location = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(location, nullptr);
    press(*location, "btnNew");
    press(*location, "btnConfirm");
    moveProbe(60, 100);
    press(*location, "btnSetZero");
    moveProbe(87, 100);
    press(*location, "btnSetX1");
    moveProbe(133, 100);
    press(*location, "btnSetX2");
    EXPECT_TRUE(harness.boxes().shown().empty()) << "the weld position is fixed";
    ASSERT_NE(onFrom("Probe Location Monitor"), nullptr);
    forms::Form* swivel = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(swivel, nullptr);

    // Back with Escape to the probe page; Back there opens the large panel,
    // whose Close leads to the inspection data and Escape to the object page.
    for (const char* title : {"Probe Sviweling Monitor", "Probe Location Monitor", "Coupling Monitor",
                              "Inspection Setup", "Probe"}) {
        forms::Form* page = shown(QString::fromLatin1(title));
        ASSERT_NE(page, nullptr) << title;
        key(*page, forms::vbKeyEscape);
    }
    large = panel();
    ASSERT_NE(large, nullptr) << "Back from the probe page";
    press(*large, "CmdExit");
    forms::test::advance(100);
    QCoreApplication::processEvents();
    forms::Form* data = shown(QStringLiteral("Inspection Data"));
    ASSERT_NE(data, nullptr);
    key(*data, forms::vbKeyEscape);
    forms::Form* objects = shown(QStringLiteral("Describe the Object Under Test..."));
    ASSERT_NE(objects, nullptr);

    fkey(*objects, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "Exit ends the module";
    const reg::Key apps = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Apps");
    EXPECT_EQ(apps.readString(u"BRISEL06").value_or(""), QStringLiteral("0"));
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Brisel").readString(u"ScanIndex"),
              QStringLiteral("4"))
        << "the set-up page's values are saved at the end";
}

} // namespace
