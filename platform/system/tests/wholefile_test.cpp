#include "system/wholefile.h"
#include "testsupport/hostfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A control's file written whole replaces what stood there, leaves no
// temporary beside it, and where it cannot be written the old file stays.
TEST(WholeFile, ReplacesTheFileWholeOrLeavesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scan.tmp"));
    ASSERT_TRUE(testsupport::writeHostFile(file, "an older and longer content"));
    QByteArray scan(3 * 1024 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < scan.size(); ++i)
        scan[i] = char(i * 31);
    ASSERT_TRUE(sys::writeWholeFile(file, scan));
    EXPECT_TRUE(testsupport::readHostFile(file) == scan);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("scan.tmp")});
    EXPECT_TRUE(QFile(file).permissions() & QFileDevice::ReadOther);

    EXPECT_FALSE(sys::writeWholeFile(dir.filePath(QStringLiteral("no such folder/scan.tmp")), scan));
    EXPECT_FALSE(sys::writeWholeFile(QString(), scan));
    // The target a folder: nothing replaces it, and no temporary stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    EXPECT_FALSE(sys::writeWholeFile(dir.filePath(QStringLiteral("taken")), scan));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("scan.tmp")});
    EXPECT_TRUE(testsupport::readHostFile(file) == scan);
}
