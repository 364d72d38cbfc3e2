// sorvik-regsvr [-u] LIBRARY... | [-u] --all FOLDER | [-u] --program-folder
// Registers (or with -u unregisters) component libraries in the registry of
// the data root. --all takes every shared library of FOLDER that is a
// component library; --program-folder those of the data root's program
// folder and of the module folders in it (sorvik-setup-root lays them out),
// so that each is its library's App.Path.
#include "com/create.h"

#include <system/folders.h>
#include <system/paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>

namespace {

bool isComponentLibrary(const QString& path)
{
    QLibrary library(path);
    return library.load() && library.resolve("DllRegisterServer") && library.resolve("DllGetClassObject");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool unregister = args.removeAll(QStringLiteral("-u")) > 0;
    QStringList libraries;
    auto takeFolder = [&](const QDir& dir) {
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name))
            if (isComponentLibrary(f.absoluteFilePath()))
                libraries.append(f.absoluteFilePath());
    };
    if (args == QStringList{QStringLiteral("--program-folder")}) {
        // The program folder and the modules' folders in it.
        const QDir program(sys::hostPath(sys::programFolder()));
        takeFolder(program);
        for (const QString& sub : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            takeFolder(QDir(program.filePath(sub)));
    } else if (!args.isEmpty() && args.first() == QLatin1String("--all")) {
        if (args.size() != 2) {
            std::fputs("usage: regsvr [-u] --all FOLDER\n", stderr);
            return 2;
        }
        takeFolder(QDir(args[1]));
    } else {
        for (const QString& a : args)
            libraries.append(QFileInfo(a).absoluteFilePath());
    }
    if (libraries.isEmpty() && args.isEmpty()) {
        std::fputs("usage: regsvr [-u] LIBRARY... | [-u] --all FOLDER | [-u] --program-folder\n", stderr);
        return 2;
    }
    int failures = 0;
    for (const QString& path : libraries) {
        QString error;
        const com::HRESULT hr = com::registerLibrary(path, unregister, &error);
        if (com::failed(hr)) {
            ++failures;
            std::fprintf(stderr, "regsvr: %s: 0x%08X %s %s\n", qPrintable(path), unsigned(hr),
                         qPrintable(com::describeHResult(hr)), qPrintable(error));
        } else {
            std::printf("%s %s\n", unregister ? "unregistered" : "registered", qPrintable(path));
        }
    }
    return failures ? 1 : 0;
}
