#pragma once
// Component libraries registered as a host finds them: <folder>/<name>.so for
// each name, from the build's lib/ or a program folder linking to it.
// Header only, so that only the programs that register libraries link the
// component model.
#include <com/create.h>
#include <system/folders.h>
#include <system/paths.h>

#include <QFileInfo>
#include <QLatin1String>
#include <QString>
#include <initializer_list>
#include <string>

namespace testsupport {

// Registers every library named, going on past a failure; the names of those
// that failed, separated by spaces (empty when all were registered).
inline std::string registerLibraries(const QString& folder, std::initializer_list<const char*> names)
{
    std::string failed;
    for (const char* name : names)
        if (com::registerLibrary(folder + u'/' + QLatin1String(name) + QStringLiteral(".so")) != com::S_OK)
            failed += (failed.empty() ? "" : " ") + std::string(name);
    return failed;
}

// The same from the data root's program folder as it is laid out: a module
// from its own folder there, every other library from the top.
inline std::string registerInstalledLibraries(std::initializer_list<const char*> names)
{
    std::string failed;
    for (const char* name : names) {
        const QString file = QLatin1String(name) + QStringLiteral(".so");
        QString path = sys::hostPath(sys::moduleFolder(QLatin1String(name))) + u'/' + file;
        if (!QFileInfo::exists(path))
            path = sys::hostPath(sys::programFolder()) + u'/' + file;
        if (com::registerLibrary(path) != com::S_OK)
            failed += (failed.empty() ? "" : " ") + std::string(name);
    }
    return failed;
}

} // namespace testsupport
