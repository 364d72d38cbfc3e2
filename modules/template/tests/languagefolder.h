#pragma once
// A module's fixture for tests that put language libraries of their own into
// the system folder's language folder: the folder is taken away after each
// test and the data root laid out again with the build's libraries.
#include "testsupport/buildfiles.h"

#include <module1.h>

#include <system/paths.h>
#include <system/setup.h>

#include <QDir>
#include <QString>

namespace tmpl::test {

template <class ModuleTest>
class WithLanguageFolder : public ModuleTest {
protected:
    static QString folder() { return sys::hostPath(GetSystemFolder() + QStringLiteral("Varnel2006")); }
    ~WithLanguageFolder() override
    {
        QDir(folder()).removeRecursively();
        sys::layOutDataRoot(testsupport::languageFolder());
    }
};

} // namespace tmpl::test
