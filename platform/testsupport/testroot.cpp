#include "testsupport/testroot.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace testsupport {

TempRoot::TempRoot()
{
    hadPrevious_ = qEnvironmentVariableIsSet("SORVIK_ROOT");
    if (hadPrevious_)
        previous_ = qgetenv("SORVIK_ROOT");
    dir_.setAutoRemove(!qEnvironmentVariableIsSet("SORVIK_KEEP_TEST_ROOT"));
    qputenv("SORVIK_ROOT", QFile::encodeName(dir_.path()));
}

TempRoot::~TempRoot()
{
    if (hadPrevious_)
        qputenv("SORVIK_ROOT", previous_);
    else
        qunsetenv("SORVIK_ROOT");
}

} // namespace testsupport
