// sorvik-com-script [FILE.js...]: runs the files in order in one context (a
// file of shared functions before the script that uses them), or an
// interactive prompt when no file is given.
#include "com/scripthost.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

// Exit codes: 0 for success or the end of the prompt's input, 1 for a script that failed, 2 for
// wrong usage or an unreadable file.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    for (const QString& a : args)
        if (a.startsWith(u'-')) {
            std::fputs("usage: com-script [FILE.js...]\n", stderr);
            return 2;
        }
    // Made after the QApplication and so destroyed before it.
    com::ScriptHost host;
    if (!args.isEmpty()) {
        bool ok = true;
        for (const QString& name : args) {
            QFile file(name);
            // Files are opened in turn, so the ones before an unreadable file have already run.
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "com-script: cannot read %s\n", qPrintable(name));
                host.releaseObjects();
                return 2;
            }
            ok = host.run(QString::fromUtf8(file.readAll()), name);
            if (!ok) {
                std::fprintf(stderr, "%s\n", qPrintable(host.errorText()));
                break;
            }
        }
        host.releaseObjects();
        return ok ? 0 : 1;
    }
    // With piped input no prompt is printed, so the output holds only what the lines produce.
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
        // The text is the result or the error; ok decides the stream, and a line without a value
        // prints nothing.
        const QString result = host.evaluate(line, &ok);
        if (!result.isEmpty())
            std::fprintf(ok ? stdout : stderr, "%s\n", qPrintable(result));
        std::fflush(stdout);
    }
    host.releaseObjects();
    return 0;
}
