// sorvik-setup-root <repository> [<library folder>]: lays out the data root
// ($SORVIK_ROOT) for a run, with the language libraries of the repository's
// lang/ folder, and its program folder with links to the component libraries
// of the library folder (default: the lib/ folder beside this program's bin/)
// and copies of the data kept beside them, the machine's registered owner
// in the registry, and the simulated specimen the simulated boards show
// where settings.ini names none yet.
#include "system/dataroot.h"
#include "system/folders.h"
#include "system/paths.h"
#include "system/setup.h"
#include "registry/owner.h"
#include "ports/simulation.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString repo = args.size() > 1 ? args[1] : QDir::currentPath();
    const QString libraries =
        args.size() > 2 ? args[2] : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib"));
    QStringList problems = sys::layOutDataRoot(QDir(repo).filePath(QStringLiteral("lang")));
    problems += sys::layOutProgramFolder(QDir(libraries).absolutePath());
    if (const QString p = reg::ensureRegisteredOwner(); !p.isEmpty())
        problems << p;
    if (const QString p = ports::installDefaultSpecimen(); !p.isEmpty())
        problems << p;
    for (const QString& p : problems)
        std::fprintf(stderr, "sorvik-setup-root: %s\n", qPrintable(p));
    if (problems.isEmpty())
        std::printf("sorvik-setup-root: data root %s ready, program folder %s\n", qPrintable(sys::dataRoot()),
                    qPrintable(sys::hostPath(sys::programFolder())));
    return problems.isEmpty() ? 0 : 1;
}
