// One case of the exit table, a process of its own: a module started as a
// host or a script starts it, walked to one of its windows, then ended one
// way, the process left to finish by itself.
//   exit_case MODULE page|online|pp script|wm|xcut|term [FILE]
// script: a script host ran the module's Start (or its Reader's LoadFromFile)
//         and ends without closing anything, as the script host's main ends.
// wm:     the host shell's windows are closed by the window manager, one
//         after the other, until the host ends; where only windows without a
//         close box are left (they turn the close down), the run ends there
//         as a session ends (exit code 4).
// xcut:   the connection to the X server is cut under the running host.
// term:   the host gets a TERM, as kill gives it: it ends as its Exit does,
//         with nobody to answer (an unsaved scan is saved), with status 0.
// Prints "reached" once the window stands.
#include "hostshell.h"
#include "hostwindow.h"
#include "signals.h"
#include "tests/integration/desktop/xwindow.h"
#include "tests/integration/modulewalk.h"

#include <com/scripthost.h>
#include <forms/msgbox.h>
#include <forms/testing.h>
#include <system/clock.h>
#include <system/folders.h>
#include <system/paths.h>

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Answers each box as a technician taking the offered way does: Yes where
// it is asked, else its default; a modal dialog takes what it offers.
class Answers : public forms::MessageResponder {
public:
    int messageBox(const forms::MessageBoxRequest& request) override
    {
        const auto buttons = request.buttons();
        return std::find(buttons.begin(), buttons.end(), forms::vbYes) != buttons.end() ? forms::vbYes
                                                                                         : request.defaultAnswer();
    }
    std::optional<QString> inputBox(const forms::MessageBoxRequest&) override { return std::nullopt; }
};

class Walker : public modulewalk::WizardWalk {
public:
    using WizardWalk::front;
    using WizardWalk::moveProbe;
    using WizardWalk::settle;
    using WizardWalk::walkTheWizard;
};

const modulewalk::ModuleWalk* walkOf(const QString& library)
{
    for (const modulewalk::ModuleWalk& m : modulewalk::kModules)
        if (library == QLatin1String(m.library))
            return &m;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fputs("usage: exit_case MODULE page|online|pp script|wm|xcut|term [FILE]\n", stderr);
        return 2;
    }
    const QString library = args[1], window = args[2], ending = args[3], file = args.value(4);
    const modulewalk::ModuleWalk* m = walkOf(library);
    if (!m)
        return 2;
    const auto previousBoxes = forms::setMessageResponder(std::make_shared<Answers>());
    forms::setModalHandler([](forms::Form& f) {
        if (forms::Control* ok = f.controlNamed(QStringLiteral("cmdOK")); ok && f.controlNamed(QStringLiteral("edt1152")))
            forms::test::click(*ok);
        if (f.isLoaded() && f.window()->isVisible())
            f.Hide();
    });
    QDir().mkpath(sys::hostPath(sys::moduleFolder(library) + QStringLiteral("\\prb")));
    modulewalk::store(m->stored);

    // The walk on the virtual clock; the ending on the real one.
    std::optional<sys::ScopedVirtualClock> clock(std::in_place);
    Walker walker;
    auto reach = [&] {
        walker.settle();
        if (window == u"online") {
            walker.walkTheWizard(*m);
            for (float l = 100; l <= 130; l += 10)
                walker.moveProbe(110, l);
        }
        walker.settle();
        std::printf("reached %s\n", walker.front() ? walker.front()->metaObject()->className() : "nothing");
        std::fflush(stdout);
        clock.reset();
    };

    if (ending == u"script") {
        com::ScriptHost host;
        const QString script =
            window == u"pp"
                ? QStringLiteral("var reader = CreateObject('%1.Reader'); reader.LoadFromFile('%2');")
                      .arg(library, QString(file).replace(u'\\', QStringLiteral("\\\\")))
                : QStringLiteral("var inspector = CreateObject('%1.Inspector');"
                                 "inspector.ExNotifier = CreateObject('SorvikHost.Notifier');"
                                 "inspector.HKMan = CreateObject('Chimet.HotKeySource');"
                                 "inspector.Start();")
                      .arg(library);
        if (!host.run(script, QStringLiteral("exit_case.js"))) {
            std::fprintf(stderr, "%s\n", qPrintable(host.errorText()));
            host.releaseObjects();
            return 3;
        }
        reach();
        // As the script host's main ends.
        host.releaseObjects();
        return 0;
    }

    sorvikhost::HostShell shell;
    shell.showProbe();
    if (window == u"pp" ? !shell.open(file) : !shell.start(library))
        return 3;
    reach();
    QTimer closer;
    if (ending == u"wm") {
        // Every window the host shows closed in turn, the front one first and
        // the host's list last; a window that stays after three requests (one
        // without a close box ignores them) is passed over.
        QObject::connect(&closer, &QTimer::timeout, [&shell] {
            static QHash<QWidget*, int> asked;
            QWidget* list = shell.window().window();
            const QList<QWidget*> windows = QApplication::topLevelWidgets();
            QWidget* next = nullptr;
            for (auto it = windows.rbegin(); it != windows.rend() && !next; ++it)
                if (*it != list && (*it)->isVisible() && asked.value(*it) < 3 &&
                    (*it)->windowType() != Qt::ToolTip && (*it)->windowType() != Qt::Popup &&
                    !((*it)->windowFlags() & Qt::BypassWindowManagerHint))
                    next = *it;
            if (!next && list->isVisible())
                next = list;
            if (!next) {
                // Only windows that turned the close down are left: a window
                // without a close box may (the run then ends as a session
                // ends, 4); one with a close box may not (5).
                int code = 4;
                for (QWidget* w : windows)
                    if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) {
                        const bool closeBox = w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
                        std::fprintf(stderr, "left: '%s'%s\n", qPrintable(w->windowTitle()),
                                     closeBox ? " with a close box" : "");
                        if (closeBox)
                            code = 5;
                    }
                QCoreApplication::exit(code);
                return;
            }
            ++asked[next];
            desktoptest::requestClose(*next);
        });
        closer.start(150);
    } else if (ending == u"term") {
        QObject::connect(&shell, &sorvikhost::HostShell::ends, &app, [](int status) { QCoreApplication::exit(status); });
        sorvikhost::endOnSignals(shell);
        QTimer::singleShot(50, [] { ::kill(::getpid(), SIGTERM); });
    } else if (ending == u"xcut") {
        QTimer::singleShot(50, [] { ::shutdown(xcb_get_file_descriptor(desktoptest::xConnection()), SHUT_RDWR); });
    }
    return app.exec();
}
