#include "system/release.h"
#include "system/wholefile.h"
#include "testsupport/hostfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

qsizetype openDescriptors() { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); }

} // namespace

// A file removed or replaced with its freeing left to the worker: its name is
// gone (or is the new file's) at once, what still held it reads the old
// bytes, and once the worker is done no descriptor of it stays open.
TEST(Release, NamesGoAtOnceAndTheHeldFilesAreClosedLater)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scan.tmp"));
    ASSERT_TRUE(testsupport::writeHostFile(file, "the old scan"));
    const qsizetype before = openDescriptors();

    const int held = sys::holdFile(file);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(sys::writeWholeFile(file, QByteArray("the new scan, longer")));
    EXPECT_TRUE(testsupport::readHostFile(file) == "the new scan, longer");
    char old[12] = {};
    EXPECT_EQ(::pread(held, old, sizeof old, 0), ssize_t(sizeof old));
    EXPECT_EQ(QByteArray(old, sizeof old), QByteArray("the old scan"));
    sys::releaseLater(held);

    EXPECT_TRUE(sys::removeLater(file));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(sys::removeLater(file));
    sys::waitForReleases();
    EXPECT_EQ(openDescriptors(), before);

    // Nothing to hold: no file, a folder.
    EXPECT_EQ(sys::holdFile(file), -1);
    EXPECT_EQ(sys::holdFile(dir.path()), -1);
    EXPECT_EQ(sys::holdFile(QString()), -1);
    sys::releaseLater(-1);
    sys::waitForReleases();
    EXPECT_EQ(openDescriptors(), before);
}
