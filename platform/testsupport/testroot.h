#pragma once
// A temporary data root for one test executable (or one test). Removed when
// the object goes away unless SORVIK_KEEP_TEST_ROOT is set. SORVIK_TEST_ROOT
// names a root to use instead, made and removed by whoever set it (a test
// that runs its executable again in a root it then reads).
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    QString path() const { return path_; }

  private:
    std::optional<QTemporaryDir> dir_;
    QString path_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

} // namespace testsupport
