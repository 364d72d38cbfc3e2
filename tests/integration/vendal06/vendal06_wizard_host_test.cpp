// The combined C-scan wizard as the host shell starts it, through
// registration only, on the simulated boards: both method roads from the
// object page through the instrument's panel, the probe page and the set-up
// page with its colour-scale panel to the last monitor before the on-line
// window, and back; Exit ends the module.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <registry/key.h>
#include <system/folders.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFileInfo>

namespace {

class Vendal06WizardHost : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Vendal06.so")).absolutePath()).isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Vendal06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                          "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                          "Corvex2006", "Lornet"}),
                  "");
    }
    Vendal06WizardHost() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kKey); }

    static constexpr const char16_t* kKey = u"Software\\Sorvik2006\\Vendal";

    // The method stored before the start and a probe name the probe page takes.
    static void store(const char* method)
    {
        reg::Key stored = reg::Key::create(reg::HKEY_LOCAL_MACHINE, kKey);
        stored.writeString(u"InspMethod", QString::fromLatin1(method));
        stored.writeString(u"ProbeName", QStringLiteral("CS-1"));
    }
    // From the object page through the panel to the set-up page.
    forms::Form* toSetup(sorvikhost::HostShell& shell)
    {
        EXPECT_TRUE(shell.start(QStringLiteral("Vendal06")));
        forms::test::advance(100);
        QCoreApplication::processEvents();
        forms::Form* page = shown(QStringLiteral("Describe the Object Under Test..."));
        EXPECT_NE(page, nullptr) << "the object page";
        if (!page)
            return nullptr;
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Data"));
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        fkey(*page, 8);
        forms::Form* large = panel();
        EXPECT_NE(large, nullptr) << "the instrument's large panel";
        if (!large)
            return nullptr;
        // Gate A is off: the panel stays with the warning.
        harness.boxes().answer(forms::vbOK);
        fkey(*large, 8);
        EXPECT_EQ(harness.boxes().shown().size(), 1u);
        EXPECT_EQ(harness.boxes().shown().back().prompt, QStringLiteral("Gate A is not set up properly"));
        EXPECT_EQ(panel(), large);
        // Gate A's page (F7 three times), its switch row (F2), on.
        for (int i = 0; i < 3; ++i)
            fkey(*large, 7);
        fkey(*large, 2);
        key(*large, forms::vbKeyUp);
        fkey(*large, 8);
        EXPECT_EQ(harness.boxes().shown().size(), 1u) << "no warning with the gate on";
        page = shown(QStringLiteral("Probe"));
        EXPECT_NE(page, nullptr) << "the probe page";
        if (!page)
            return nullptr;
        fkey(*page, 8);
        page = shown(QStringLiteral("Inspection Setup"));
        EXPECT_NE(page, nullptr) << "the set-up page";
        if (page)
            forms::test::advance(300); // the method's set-up
        return page;
    }
    // The colour-scale panel shown inside the page.
    static bool hasScalePanel(forms::Form& page)
    {
        for (QWidget* w : page.window()->findChildren<QWidget*>())
            if (QString::fromLatin1(w->metaObject()->className()).contains(u"ScalePanel") && w->isVisible())
                return true;
        return false;
    }
    static bool visible(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        return c && c->Visible();
    }
    void exitFrom(sorvikhost::HostShell& shell, forms::Form& page)
    {
        fkey(page, 4);
        forms::test::advance(20);
        QCoreApplication::processEvents();
        EXPECT_FALSE(shell.module()) << "Exit ended the module";
    }
};

TEST_F(Vendal06WizardHost, PulseEchoGoesThroughTheCouplingMonitorToTheLocationMonitor)
{
    store("1");
    sorvikhost::HostShell shell;
    forms::Form* page = toSetup(shell);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(hasScalePanel(*page));
    EXPECT_TRUE(visible(*page, "pctSkipVal")) << "pulse echo shows the region depth";
    fkey(*page, 8);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "the coupling step";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "the location step";
    key(*page, forms::vbKeyEscape);
    page = shown(QStringLiteral("Coupling Monitor"));
    ASSERT_NE(page, nullptr) << "back to the coupling step";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    exitFrom(shell, *page);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"InspMethod").value_or(""),
              QStringLiteral("1"));
}

TEST_F(Vendal06WizardHost, AttenuationHidesTheDepthColumnAndGoesStraightToTheLocationMonitor)
{
    store("1");
    sorvikhost::HostShell shell;
    forms::Form* page = toSetup(shell);
    ASSERT_NE(page, nullptr);
    auto* atten = qobject_cast<forms::OptionButton*>(page->controlNamed(QStringLiteral("optAtten")));
    ASSERT_NE(atten, nullptr);
    atten->setValue(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(visible(*page, "pctSkipVal"));
    EXPECT_FALSE(visible(*page, "pctWTVal"));
    EXPECT_TRUE(hasScalePanel(*page));
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "attenuation has no coupling step";
    key(*page, forms::vbKeyEscape);
    page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "back to the set-up page";
    forms::test::advance(300);
    EXPECT_FALSE(visible(*page, "pctSkipVal")) << "the method was kept";
    fkey(*page, 8);
    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr);
    exitFrom(shell, *page);
    EXPECT_EQ(reg::Key::open(reg::HKEY_LOCAL_MACHINE, kKey).readString(u"InspMethod").value_or(""),
              QStringLiteral("2"));
}

} // namespace
