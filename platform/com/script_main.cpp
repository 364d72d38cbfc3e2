// sorvik-com-script [FILE.js]: runs a script, or an interactive prompt when
// no file is given.
#include "com/scripthost.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))) {
        std::fputs("usage: com-script [FILE.js]\n", stderr);
        return 2;
    }
    com::ScriptHost host;
    if (args.size() == 1) {
        QFile file(args[0]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "com-script: cannot read %s\n", qPrintable(args[0]));
            return 2;
        }
        const bool ok = host.run(QString::fromUtf8(file.readAll()), args[0]);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(host.errorText()));
        host.releaseObjects();
        return ok ? 0 : 1;
    }
    const bool interactive = isatty(STDIN_FILENO);
    QTextStream in(stdin);
    for (;;) {
        if (interactive) {
            std::fputs("> ", stdout);
            std::fflush(stdout);
        }
        QString line;
        if (!in.readLineInto(&line))
            break;
        bool ok = true;
        const QString result = host.evaluate(line, &ok);
        if (!result.isEmpty())
            std::fprintf(ok ? stdout : stderr, "%s\n", qPrintable(result));
        std::fflush(stdout);
    }
    host.releaseObjects();
    return 0;
}
