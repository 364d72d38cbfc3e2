// sorvik-host: the host shell. Lists the registered modules and starts one,
// or opens a stored inspection in the module that takes it.
//   sorvik-host [--start <Module>] [--open <file>]
// A file may be given as a host path or as a Windows path (C:\...).
#include "hostshell.h"
#include "hostwindow.h"
#include "signals.h"

#include <system/paths.h>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QString startModule, openFile;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--start") && i + 1 < args.size())
            startModule = args[++i];
        else if (args[i] == QLatin1String("--open") && i + 1 < args.size())
            openFile = args[++i];
        else {
            std::fprintf(stderr, "usage: sorvik-host [--start <Module>] [--open <file>]\n");
            return 2;
        }
    }
    if (!openFile.isEmpty() && openFile.startsWith(u'/'))
        openFile = sys::windowsPath(QFileInfo(openFile).absoluteFilePath());

    sorvikhost::HostShell shell;
    QObject::connect(&shell, &sorvikhost::HostShell::ends, &app, [](int status) { QCoreApplication::exit(status); });
    sorvikhost::endOnSignals(shell);
    std::printf("sorvik-host: %zu module(s)\n", shell.modules().size());
    for (const auto& m : shell.modules())
        std::printf("  %s: %s\n", qPrintable(m.name), qPrintable(m.title));
    std::fflush(stdout);
    // The simulated probe's window, for moving the probe while a module measures.
    shell.showProbe();
    QTimer::singleShot(0, &app, [&] {
        if (!startModule.isEmpty())
            shell.start(startModule);
        else if (!openFile.isEmpty())
            shell.open(openFile);
        else
            shell.showList();
        if (!shell.module())
            shell.showList();
    });
    return app.exec();
}
