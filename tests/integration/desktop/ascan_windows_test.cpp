// The small A-scan window of the TOFD and the floor-map on-line windows, on a
// real display under a window manager: what the screen shows at its place is
// the A-scan window itself, when the on-line window has come, after the
// operator's mouse has pressed its buttons (Start, the map), through the ticks
// of a recording and after a save.
#include "xwindow.h"

#include <tests/integration/hostfixture.h>
#include <tests/integration/modulewalk.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/testing.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>

namespace {

using desktoptest::mouseClick;

const modulewalk::ModuleWalk& walkOf(const char* library)
{
    for (const modulewalk::ModuleWalk& m : modulewalk::kModules)
        if (QByteArray(m.library) == library)
            return m;
    std::abort();
}

class AScanWindowsOnTheDesktop : public hosttest::HostFixture, protected modulewalk::WizardWalk {
protected:
    static void SetUpTestSuite()
    {
        if (!desktoptest::onX11())
            return;
        installAsTheRunScriptDoes(u"Pesko06.so",
                                  {"Pesko06", "Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                   "Kestle35", "Brantle06", "Hollin", "Chimet", "Corvex2006", "Baskel2005", "Tolvar",
                                   "Orwen", "Quillon", "Gastrow", "ReportPrinter"});
    }
    void SetUp() override
    {
        if (!desktoptest::onX11())
            GTEST_SKIP() << "a real display under a window manager only (the desktop suite)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed (tools/deps installs it)";
    }
    static void settle(int ms = 100) { hosttest::HostFixture::settle(ms); }

    // The instrument's small A-scan window while it is shown.
    static forms::Form* aScanWindow()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded() && f->window()->isVisible() && f->controlNamed(QStringLiteral("Pirel35")))
                return f;
        return nullptr;
    }

    // The module from the host's list to its on-line window, as a technician
    // walks it; the window, or nullptr.
    forms::Form* onLineWindow(sorvikhost::HostShell& shell, const char* library)
    {
        const modulewalk::ModuleWalk& m = walkOf(library);
        QDir().mkpath(sys::hostPath(sys::moduleFolder(QString::fromLatin1(library)) + QStringLiteral("\\prb")));
        modulewalk::store(m.stored);
        if (!shell.start(QString::fromLatin1(library)))
            return nullptr;
        settle();
        walkTheWizard(m);
        forms::Form* online = front();
        return online && QByteArray(online->metaObject()->className()).endsWith("::InspForm") ? online : nullptr;
    }

    // What the screen shows where the A-scan window stands is the window
    // itself: at least 90 % of its pixels (a few may differ where its trace
    // moved between the two looks). Waits a little for the window manager.
    ::testing::AssertionResult aScanInSight(forms::Form& online, const char* when)
    {
        forms::Form* small = aScanWindow();
        if (!small)
            return ::testing::AssertionFailure() << when << ": no A-scan window";
        const QRect placed = small->window()->geometry();
        if (!placed.intersects(online.window()->geometry()))
            return ::testing::AssertionFailure() << when << ": the A-scan window is not over the on-line window";
        double share = 0;
        QImage screen;
        QElapsedTimer waited;
        waited.start();
        do {
            desktoptest::runEvents(30);
            const QImage own = small->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
            int same = 0, all = 0;
            for (int y = 0; y < own.height(); y += 2)
                for (int x = 0; x < own.width(); x += 2, ++all)
                    same += screen.pixel(placed.x() + x, placed.y() + y) == own.pixel(x, y) ? 1 : 0;
            share = all > 0 ? double(same) / all : 0;
        } while (share < 0.9 && waited.elapsed() < 3000);
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            screen.save(QDir(QString::fromLocal8Bit(dir))
                            .filePath(QStringLiteral("ascan-%1-%2.png").arg(QLatin1String(current), QLatin1String(when))));
        if (share < 0.9)
            return ::testing::AssertionFailure() << when << ": the screen shows only " << int(share * 100)
                                                 << " % of the A-scan window at its place";
        return ::testing::AssertionSuccess();
    }

    // The module walked to its on-line window, which has come up with the
    // A-scan window in sight; nullptr where the walk did not reach it.
    forms::Form* onLineWindowInSight(sorvikhost::HostShell& shell, const char* library)
    {
        current = library;
        forms::Form* online = onLineWindow(shell, library);
        if (!online || !desktoptest::waitUntilViewable(online->window()))
            return nullptr;
        EXPECT_TRUE(aScanInSight(*online, "shown"));
        return online;
    }

    // The probe walked along the weld in three stretches, the screen looked at after each.
    void expectInSightWhileTheProbeMoves(forms::Form& online)
    {
        for (int i = 0; i < 3; ++i) {
            for (float l = 100; l <= 130; l += 10)
                moveProbe(110, l + 40 * i);
            const QByteArray when = "tick" + QByteArray::number(i + 1);
            EXPECT_TRUE(aScanInSight(online, when.constData()));
        }
    }

    // F12 on the window, the save dialog's offered name taken.
    void save(forms::Form& online)
    {
        harness.whenModal([](forms::Form& dialog) { forms::test::click(*dialog.controlNamed(QStringLiteral("cmdOK"))); });
        forms::test::pressKey(online, forms::vbKeyF1 + 11);
        settle();
        EXPECT_EQ(harness.modalPending(), 0u) << "F12 showed the save dialog";
    }

    const char* current = "";
};

TEST_F(AScanWindowsOnTheDesktop, TheTofdViewKeepsItsAScanWindowInSightFromStartToTheSavedScan)
{
    sorvikhost::HostShell shell;
    forms::Form* view = onLineWindowInSight(shell, "Pesko06");
    ASSERT_NE(view, nullptr) << "the walk reached the on-line view";
    // The walk's F8 on the view started a recording: Escape stops it.
    if (view->controlNamed(QStringLiteral("CmdStop"))->Visible()) {
        forms::test::pressKey(*view, forms::vbKeyEscape);
        settle();
    }
    ASSERT_TRUE(view->controlNamed(QStringLiteral("cmdStart"))->Visible());

    ASSERT_TRUE(mouseClick(view->controlNamed(QStringLiteral("cmdStart"))->widget()));
    settle();
    ASSERT_TRUE(view->controlNamed(QStringLiteral("CmdStop"))->Visible()) << "the click on Start started a recording";
    EXPECT_TRUE(aScanInSight(*view, "started"));
    expectInSightWhileTheProbeMoves(*view);
    ASSERT_TRUE(mouseClick(view->controlNamed(QStringLiteral("CmdStop"))->widget()));
    settle();
    ASSERT_TRUE(view->controlNamed(QStringLiteral("cmdStart"))->Visible()) << "the click on Stop ended it";
    EXPECT_TRUE(aScanInSight(*view, "stopped"));
    save(*view);
    EXPECT_TRUE(aScanInSight(*view, "saved"));
}

TEST_F(AScanWindowsOnTheDesktop, TheFloorMapKeepsItsAScanWindowInSightWhileItRecordsAndAfterASave)
{
    sorvikhost::HostShell shell;
    forms::Form* online = onLineWindowInSight(shell, "Nerrin06");
    ASSERT_NE(online, nullptr) << "the walk reached the on-line window";

    // The operator's click on the map raises the window under the pointer.
    ASSERT_TRUE(mouseClick(online->controlNamed(QStringLiteral("Tolvar1"))->widget()));
    settle();
    EXPECT_TRUE(aScanInSight(*online, "clicked"));
    expectInSightWhileTheProbeMoves(*online);
    save(*online);
    EXPECT_TRUE(aScanInSight(*online, "saved"));
}

} // namespace
