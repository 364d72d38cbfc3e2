// The window manager's close (its close request, as a close button or Alt+F4
// gives it) on a wizard page, the on-line imaging window and the
// post-processing window of three modules, started from the host shell:
// each leaves as its own Exit does, the module ends and the host shows its
// list again; no background is left alone. Under the desktop suite the close
// goes through the window manager (_NET_CLOSE_WINDOW); on the offscreen
// platform the window's own close stands in for it.
#include "tests/integration/hostfixture.h"
#include "tests/integration/storedinspection.h"
#include "tests/integration/desktop/xwindow.h"
#include "signals.h"
#include <testsupport/hostfiles.h>

#include <forms/form.h>
#include <forms/msgbox.h>
#include <forms/testing.h>

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QMetaObject>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

bool onDesktop() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Asks the window manager to close the window, as its close button does.
void closeByWindowManager(QWidget& window)
{
    if (!onDesktop()) {
        window.close();
        return;
    }
    ASSERT_TRUE(desktoptest::requestClose(window));
}

// Real time for the display and the window manager, the virtual clock for
// the wizard's timers, until done() or 3 s.
bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        forms::test::advance(10);
        QThread::msleep(2);
    }
    return done();
}

struct Module {
    const char* library;
    const char* word;
    int32_t appId;
};

class WindowManagerClose : public hosttest::HostFixture, public ::testing::WithParamInterface<Module> {
protected:
    static void SetUpTestSuite()
    {
        installAsTheRunScriptDoes(u"Quolan06.so", {"Quolan06", "Marnix06", "Brisel06", "Dravik36", "Pirel35",
                                                   "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin",
                                                   "Chimet", "Corvex2006", "Ruddick", "Gastrow", "ReportPrinter"});
    }
    WindowManagerClose()
    {
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006");
        QObject::connect(&shell, &sorvikhost::HostShell::moduleReleased, &shell, [this] { ++released; });
    }

    static forms::Form* shownInheriting(const char* className)
    {
        for (forms::Form* f : forms::Forms())
            if (f->inherits(className) && f->isLoaded() && f->window()->isVisible()) {
                testsupport::waitUntilPainted(f->window());
                return f;
            }
        return nullptr;
    }
    // The wizard walked on through its controller's own answers (each
    // step's Next, the large window's special button) to the on-line window.
    static forms::Form* walkToImaging()
    {
        for (int i = 0; i < 20; ++i) {
            if (forms::Form* imaging = shownInheriting("tmpl::InspForm"))
                return imaging;
            forms::Form* back = shownInheriting("tmpl::frmBack");
            if (!back)
                return nullptr;
            QMetaObject::invokeMethod(back, "m_appNotifier_NextStep");
            forms::DoEvents();
            QMetaObject::invokeMethod(back, "myNotify_Notification", Q_ARG(int16_t, int16_t(101)));
            runUntil([] { return shownInheriting("tmpl::WizardPage") != nullptr; });
        }
        return shownInheriting("tmpl::InspForm");
    }
    // The window closed by the window manager: the module ends and the host
    // shows its list with the module's Start button; no window of the
    // module is left on the screen.
    void expectClosingEndsTheModule(forms::Form& window, const char* what)
    {
        SCOPED_TRACE(what);
        const QString module = QString::fromLatin1(GetParam().library);
        testsupport::waitUntilPainted(window.window());
        if (const char* dir = std::getenv("SORVIK_GRAB_DIR"))
            forms::test::saveGrab(window, QDir(QString::fromLocal8Bit(dir))
                                              .filePath(module + u'-' + QString::fromLatin1(what) + QStringLiteral(".png")));
        ASSERT_NO_FATAL_FAILURE(closeByWindowManager(*window.window()));
        EXPECT_TRUE(runUntil([&] { return released > 0; })) << "the module did not end";
        EXPECT_FALSE(shell.module());
        EXPECT_EQ(shownInheriting("tmpl::frmBack"), nullptr) << "the wizard's background is left";
        EXPECT_EQ(shownInheriting("tmpl::WizardPage"), nullptr);
        EXPECT_EQ(shownInheriting("tmpl::PPWindow"), nullptr);
        expectStartButtonShown(shell, module);
    }

    forms::test::Harness harness;
    sorvikhost::HostShell shell;
    int released = 0;
};

TEST_P(WindowManagerClose, TheFirstPageLeavesAsItsExit)
{
    ASSERT_TRUE(shell.start(QString::fromLatin1(GetParam().library)));
    ASSERT_TRUE(runUntil([] { return shownInheriting("tmpl::WizardPage") != nullptr; }));
    expectClosingEndsTheModule(*shownInheriting("tmpl::WizardPage"), "page");
}

TEST_P(WindowManagerClose, TheOnLineWindowLeavesAsItsExit)
{
    ASSERT_TRUE(shell.start(QString::fromLatin1(GetParam().library)));
    ASSERT_TRUE(runUntil([] { return shownInheriting("tmpl::WizardPage") != nullptr; }));
    forms::Form* imaging = walkToImaging();
    ASSERT_NE(imaging, nullptr) << "the on-line window did not come";
    expectClosingEndsTheModule(*imaging, "online");
}

// The inspection files under the results folder, on disk.
std::set<QString> storedScans()
{
    std::set<QString> found;
    QDirIterator it(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\")), {QStringLiteral("*.t06")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.insert(it.next());
    return found;
}

// A TERM while the on-line window records a scan nobody saved: the host ends
// as its Exit does, with status 0, and the scan is on disk under a name of
// its own in the module's results folder, whole (the module's Reader takes it).
TEST_P(WindowManagerClose, ATermSavesTheUnsavedScanAndEndsTheHost)
{
    const Module m = GetParam();
    ASSERT_TRUE(shell.start(QString::fromLatin1(m.library)));
    ASSERT_TRUE(runUntil([] { return shownInheriting("tmpl::WizardPage") != nullptr; }));
    ASSERT_NE(walkToImaging(), nullptr) << "the on-line window did not come";
    // The probe goes along the weld while the window records.
    for (int i = 0; i < 12; ++i) {
        const vb::Variant to[] = {float(10 + i), float(100 + 10 * i)};
        com::invoke(com::qobjectOf(shell.probe()), u"MoveTo", com::CallKind::Method, to);
        runUntil([start = QDateTime::currentMSecsSinceEpoch()] {
            return QDateTime::currentMSecsSinceEpoch() - start > 60;
        });
    }
    const std::set<QString> before = storedScans();
    std::optional<int> status;
    QObject::connect(&shell, &sorvikhost::HostShell::ends, &shell, [&](int s) { status = s; });
    sorvikhost::endOnSignals(shell);
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(runUntil([&] { return status.has_value(); })) << "the host did not end";
    forms::setNobodyToAnswer(false);
    EXPECT_EQ(status.value_or(-1), 0);
    EXPECT_FALSE(shell.module());
    EXPECT_EQ(shownInheriting("tmpl::WizardPage"), nullptr);
    std::set<QString> saved;
    for (const QString& f : storedScans())
        if (!before.count(f))
            saved.insert(f);
    ASSERT_EQ(saved.size(), 1u) << "the scan was not saved";
    const QString file = *saved.begin();
    EXPECT_TRUE(file.contains(QStringLiteral("/%1/").arg(QString::fromLatin1(m.word)), Qt::CaseInsensitive))
        << file.toStdString();
    EXPECT_TRUE(hosttest::readerTakes((std::string(m.library) + ".Reader").c_str(), sys::windowsPath(file)))
        << file.toStdString();
}

// On the desktop, the question the window manager's close of an on-line window
// with an unsaved scan asks stands over that window, whatever window was
// active before; No keeps the window.
TEST_P(WindowManagerClose, TheQuestionOfAnUnsavedScanStandsOverItsWindow)
{
    if (!onDesktop())
        GTEST_SKIP() << "a real box needs the X server";
    ASSERT_TRUE(shell.start(QString::fromLatin1(GetParam().library)));
    ASSERT_TRUE(runUntil([] { return shownInheriting("tmpl::WizardPage") != nullptr; }));
    forms::Form* imaging = walkToImaging();
    ASSERT_NE(imaging, nullptr) << "the on-line window did not come";
    for (int i = 0; i < 12; ++i) {
        const vb::Variant to[] = {float(10 + i), float(100 + 10 * i)};
        com::invoke(com::qobjectOf(shell.probe()), u"MoveTo", com::CallKind::Method, to);
        runUntil([start = QDateTime::currentMSecsSinceEpoch()] {
            return QDateTime::currentMSecsSinceEpoch() - start > 60;
        });
    }
    // The probe's window was the active one, as after moving the probe with it.
    if (forms::Form* probe = hosttest::probeWindowShown())
        probe->window()->activateWindow();
    QRect box, window = imaging->window()->frameGeometry();
    QWidget* owner = nullptr;
    // The real box (no test's answers): looked at, then answered No.
    const auto answers = forms::setMessageResponder(nullptr);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && desktoptest::viewableAndManaged(m)) {
                box = m->frameGeometry();
                owner = m->parentWidget();
                for (QAbstractButton* b : m->buttons())
                    if (b->text().remove(u'&') == QLatin1String("No"))
                        b->click();
            }
    });
    poll.start(50);
    ASSERT_NO_FATAL_FAILURE(closeByWindowManager(*imaging->window()));
    runUntil([&] { return !box.isNull() && QApplication::activeModalWidget() == nullptr; });
    poll.stop();
    forms::setMessageResponder(answers);
    ASSERT_FALSE(box.isNull()) << "no question came";
    EXPECT_EQ(owner, imaging->window());
    EXPECT_TRUE(window.contains(box.center())) << "the box stands apart from its window";
    EXPECT_TRUE(shell.module()) << "No keeps the window";
    EXPECT_TRUE(imaging->isLoaded() && imaging->window()->isVisible());
}

// A framed form without a control box tells the window manager: a title and a
// border, no window menu, no close, minimise or maximise box, and of the
// functions only a move where the form moves (none where it does not).
TEST(FormWithoutControlBox, TellsTheWindowManagerItHasNoCloseBox)
{
    if (!onDesktop())
        GTEST_SKIP() << "the hints are the X server's";
    class Plain : public forms::Form {
    protected:
        void design() override
        {
            setCaption(QStringLiteral("No control box"));
            setBorderStyle(forms::vbFixedSingle);
            setControlBox(false);
            Move(1200, 1200, 4800, 2400);
        }
    };
    constexpr uint32_t kFunctions = 1, kDecorations = 2;
    constexpr uint32_t kClose = 32, kMove = 4, kResize = 2, kMinimise = 8, kMaximise = 16;
    constexpr uint32_t kTitle = 8, kMenu = 16, kDecorMinimise = 32, kDecorMaximise = 64;
    for (const bool moveable : {true, false}) {
        SCOPED_TRACE(moveable ? "moveable" : "not moveable");
        Plain f;
        f.Load();
        f.setMoveable(moveable);
        f.Show();
        ASSERT_TRUE(desktoptest::waitUntilViewable(f.window()));
        const std::vector<uint32_t> hints = desktoptest::motifHints(f.window());
        ASSERT_EQ(hints.size(), 5u);
        EXPECT_EQ(hints[0] & (kFunctions | kDecorations), kFunctions | kDecorations);
        EXPECT_EQ(hints[1] & (kClose | kMinimise | kMaximise | kResize), 0u);
        EXPECT_EQ((hints[1] & kMove) != 0, moveable);
        EXPECT_EQ(hints[2] & (kMenu | kDecorMinimise | kDecorMaximise), 0u);
        EXPECT_NE(hints[2] & kTitle, 0u);
        f.Unload();
    }
}

// The post-processing window over a stored inspection of the template's layout.
class PostProcessingClose : public WindowManagerClose {};

TEST_P(PostProcessingClose, TheWindowLeavesAsItsFileMenusExit)
{
    const Module m = GetParam();
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\%1\\closing.t06").arg(QString::fromLatin1(m.word));
    ASSERT_TRUE(testsupport::writeHostFile(sys::hostPath(file), testsupport::storedInspection(m.appId)));
    ASSERT_TRUE(shell.open(file));
    forms::Form* pp = nullptr;
    ASSERT_TRUE(runUntil([&] { return (pp = shownInheriting("tmpl::PPWindow")) != nullptr; }));
    expectClosingEndsTheModule(*pp, "pp");
}

INSTANTIATE_TEST_SUITE_P(ThreeModules, WindowManagerClose,
                         ::testing::Values(Module{"Quolan06", "Quolan", 2}, Module{"Marnix06", "Marnix", 3},
                                           Module{"Brisel06", "Brisel", 4}),
                         [](const auto& info) { return std::string(info.param.library); });
INSTANTIATE_TEST_SUITE_P(TwoModules, PostProcessingClose,
                         ::testing::Values(Module{"Quolan06", "Quolan", 2}, Module{"Marnix06", "Marnix", 3}),
                         [](const auto& info) { return std::string(info.param.library); });

} // namespace
