// sorvik-setup-root <repository>: lays out the data root ($SORVIK_ROOT) for
// a run, with the language libraries of the repository's lang/ folder and
// the machine's registered owner in the registry.
#include "system/dataroot.h"
#include "system/setup.h"
#include "registry/owner.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString repo = args.size() > 1 ? args[1] : QDir::currentPath();
    QStringList problems = sys::layOutDataRoot(QDir(repo).filePath(QStringLiteral("lang")));
    if (const QString p = reg::ensureRegisteredOwner(); !p.isEmpty())
        problems << p;
    for (const QString& p : problems)
        std::fprintf(stderr, "sorvik-setup-root: %s\n", qPrintable(p));
    if (problems.isEmpty())
        std::printf("sorvik-setup-root: data root %s ready\n", qPrintable(sys::dataRoot()));
    return problems.isEmpty() ? 0 : 1;
}
