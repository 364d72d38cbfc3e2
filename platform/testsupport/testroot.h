#pragma once
// A temporary data root for one test executable (or one test). Removed when
// the object goes away unless SORVIK_KEEP_TEST_ROOT is set.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

} // namespace testsupport
