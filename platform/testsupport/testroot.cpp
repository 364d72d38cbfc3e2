/*
 * Points SORVIK_ROOT at a folder for the life of a TempRoot, then puts the earlier state back.
 */
#include "testsupport/testroot.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

namespace testsupport {

TempRoot::TempRoot()
{
    // Kept apart from the bytes because a variable set to nothing must come back set, not be
    // removed.
    hadPrevious_ = qEnvironmentVariableIsSet("SORVIK_ROOT");
    if (hadPrevious_)
        previous_ = qgetenv("SORVIK_ROOT");
    path_ = qEnvironmentVariable("SORVIK_TEST_ROOT");
    if (path_.isEmpty()) {
      dir_.emplace();
      dir_->setAutoRemove(!qEnvironmentVariableIsSet("SORVIK_KEEP_TEST_ROOT"));
      path_ = dir_->path();
    }
    qputenv("SORVIK_ROOT", QFile::encodeName(path_));
}

TempRoot::~TempRoot()
{
    if (hadPrevious_)
        qputenv("SORVIK_ROOT", previous_);
    else
        qunsetenv("SORVIK_ROOT");
}

} // namespace testsupport
