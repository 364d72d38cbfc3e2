#pragma once
// A test's data root and program folder laid out as the run script lays them
// out beside a built library, and the libraries registered from there as a
// host finds them.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"

#include <system/setup.h>

#include <QFileInfo>
#include <QStringView>
#include <initializer_list>
#include <string>

namespace testsupport {

// Empty when all went well, else what failed: the data root, the program
// folder, or the names of the libraries that could not be registered.
inline std::string installAsTheRunScriptDoes(QStringView library, std::initializer_list<const char*> libraries)
{
    if (!sys::layOutDataRoot(languageFolder()).isEmpty())
        return "the data root";
    if (!sys::layOutProgramFolder(QFileInfo(builtLibrary(library)).absolutePath()).isEmpty())
        return "the program folder";
    return registerInstalledLibraries(libraries);
}

} // namespace testsupport
