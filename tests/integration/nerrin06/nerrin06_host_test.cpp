// The floor-map module started from the host shell as the operator starts it, on the simulated boards: listed with
// its title, the instrument's panel first, its special key on to the set-up page, the comments typed on the
// on-screen keyboard's box, the zero line set on the location monitor from the simulated probe, the swivel monitor,
// and F4 ending the module with its parameters kept.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <tests/integration/hostfixture.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace {

class Nerrin06Host : public hosttest::HostFixture {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(sys::layOutDataRoot(testsupport::languageFolder()).isEmpty());
        ASSERT_TRUE(sys::layOutProgramFolder(QFileInfo(testsupport::builtLibrary(u"Nerrin06.so")).absolutePath())
                        .isEmpty());
        ASSERT_EQ(testsupport::registerInstalledLibraries({"Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel",
                                                           "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
                                                           "Corvex2006", "Tolvar"}),
                  "");
    }
    Nerrin06Host() { reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin"); }

    static void click(forms::Form& page, const char* name)
    {
        forms::Control* c = page.controlNamed(QString::fromLatin1(name));
        ASSERT_NE(c, nullptr) << name;
        c->TrySetFocus();
        forms::test::click(*c);
        QCoreApplication::processEvents();
    }
    static void moveProbe(com::IUnknown& probe, float x, float l)
    {
        const vb::Variant at[] = {x, l};
        com::invoke(&probe, u"MoveTo", com::CallKind::Method, at);
    }
    static void grab(forms::Form& page, const char* name)
    {
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::grab(page).save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
};

TEST_F(Nerrin06Host, TheModuleIsListedWithItsTitle)
{
    sorvikhost::HostShell shell;
    const sorvikhost::ModuleEntry* floorMap = nullptr;
    for (const sorvikhost::ModuleEntry& m : shell.modules())
        if (m.name == u"Nerrin06")
            floorMap = &m;
    ASSERT_NE(floorMap, nullptr);
    EXPECT_EQ(floorMap->title, QStringLiteral("Nerrin"));
    EXPECT_EQ(floorMap->description, QStringLiteral("Sorvik 2006 Nerrin"));
    EXPECT_EQ(floorMap->readerProgId, QStringLiteral("Nerrin06.Reader"));
    EXPECT_FALSE(floorMap->icon.isNull());
}

TEST_F(Nerrin06Host, ThePanelTheSetUpWithCommentsTheZeroLineAndTheSwivelMonitor)
{
    auto probe = com::createInstance<com::IUnknown>(QStringLiteral("Corvex2006.Probe"));
    ASSERT_TRUE(probe);
    moveProbe(*probe, 100, 900);

    sorvikhost::HostShell shell;
    ASSERT_TRUE(shell.start(QStringLiteral("Nerrin06")));
    forms::test::advance(100);
    forms::Form* large = panel();
    ASSERT_NE(large, nullptr) << "the instrument's panel first";
    fkey(*large, 8);
    forms::Form* page = shown(QStringLiteral("Inspection Setup"));
    ASSERT_NE(page, nullptr) << "the panel's special key leads to the set-up page";
    EXPECT_EQ(panel(), nullptr);

    harness.whenModal([&](forms::Form& comments) {
        EXPECT_EQ(comments.Caption(), QStringLiteral("Comments"));
        EXPECT_FALSE(page->window()->isVisible()) << "the set-up page is hidden meanwhile";
        click(comments, "EditBox1");
        forms::test::typeText(comments, QStringLiteral("Floor 3, bay 2"));
        grab(comments, "nerrin06-comments.png");
        click(comments, "CmdButton3");
    });
    click(*page, "CmdButton1");
    EXPECT_EQ(harness.modalPending(), 0u);
    ASSERT_EQ(shown(QStringLiteral("Inspection Setup")), page) << "the page back";
    grab(*page, "nerrin06-setup.png");
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Location Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the location monitor";
    forms::test::advance(60);
    click(*page, "CmdButton1");
    moveProbe(*probe, 100, 1150);
    forms::test::advance(60);
    grab(*page, "nerrin06-location.png");
    fkey(*page, 8);

    page = shown(QStringLiteral("Probe Sviweling Monitor"));
    ASSERT_NE(page, nullptr) << "F8 goes on to the swivel monitor";
    click(*page, "CmdButton1");
    forms::test::advance(60);
    grab(*page, "nerrin06-swivel.png");
    float zero = 0;
    vb::Variant args[] = {0.0f};
    com::invokeByRef(com::qobjectOf(shell.module().get()), u"GetLZero", com::CallKind::Method, args);
    zero = vb::CSng(args[0]);
    EXPECT_NEAR(zero, 900, 1) << "the zero line set on the location monitor";

    fkey(*page, 4);
    forms::test::advance(20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shell.module()) << "F4 ends the module and the host releases it";
    const reg::Key key = reg::Key::open(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Nerrin");
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(key.readString(u"SviwCheck"), QStringLiteral("1"));
    EXPECT_FALSE(key.readString(u"Comments")) << "comments are never kept";
    EXPECT_FALSE(key.readString(u"Date"));
}

} // namespace
