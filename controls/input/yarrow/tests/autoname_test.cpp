/*
 * Checks NextFreeFileName on files made in a temporary data root: which number is free, how the
 * name is padded and which parts are refused. The root has to exist before a test touches a path.
 */
#include "autoname.h"
#include "touch.h"

#include <system/paths.h>
#include <testsupport/hostfiles.h>
#include <testsupport/testroot.h>

#include <QDir>
#include <gtest/gtest.h>

using yarrow::NextFreeFileName;

TEST(NextFreeFileName, TakesTheLowestNumberNoEntryUsesExactly)
{
    testsupport::TempRoot root;
    touch(QStringLiteral("C:\\Data\\MX000001.t06"));
    touch(QStringLiteral("C:\\Data\\mx000003.T06")); // the file system ignores case
    // Neither this longer name nor the one with the question mark may take number 2. A search by
    // pattern would count them and go on to 4.
    touch(QStringLiteral("C:\\Data\\MX000002.t06.bak"));
    touch(QStringLiteral("C:\\Data\\MX00000?.t06"));
    EXPECT_EQ(NextFreeFileName(QStringLiteral("C:\\Data"), QStringLiteral("MX"), QStringLiteral("t06")),
              QStringLiteral("C:\\Data\\MX000002.t06"));

    // A folder of that name takes the number as well.
    ASSERT_TRUE(QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Data\\MX000002.t06"))));
    // Numbers 1 to 3 are now taken. The final backslash of the folder must not be doubled in the
    // result.
    EXPECT_EQ(NextFreeFileName(QStringLiteral("C:\\Data\\"), QStringLiteral("MX"), QStringLiteral("t06")),
              QStringLiteral("C:\\Data\\MX000004.t06"));
}

TEST(NextFreeFileName, PadsTheBaseNameToEightCharacters)
{
    testsupport::TempRoot root;
    // MX leaves room for six digits and ABCDEFG for one. A prefix of eight or more characters
    // still gets its number, so the name grows past eight.
    struct Case {
        const char* folder;
        const char* prefix;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\Empty\\", "", "t06", "C:\\Empty\\00000001.t06"},
        {"C:\\Empty\\", "ABCDEFG", "par", "C:\\Empty\\ABCDEFG1.par"},
        {"C:\\Empty\\", "ABCDEFGH", "par", "C:\\Empty\\ABCDEFGH1.par"},
        {"C:\\Empty\\", "ABCDEFGHIJ", "par", "C:\\Empty\\ABCDEFGHIJ1.par"},
        {"C:\\Empty\\", "MX", "", "C:\\Empty\\MX000001."},
        {"C:\\Not there", "MX", "t06", "C:\\Not there\\MX000001.t06"},
        {"", "MX", "t06", "\\MX000001.t06"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextFreeFileName(QString::fromUtf8(c.folder), QString::fromUtf8(c.prefix), QString::fromUtf8(c.ext)),
                  QString::fromUtf8(c.expected))
            << c.prefix << "." << c.ext;
}

TEST(NextFreeFileName, RefusesPrefixesAndExtensionsThatAreNoPlainName)
{
    testsupport::TempRoot root;
    touch(QStringLiteral("C:\\Data\\AB000001.t06"));
    // As patterns, A? and A* would match the file made above. A refusal is an empty string.
    for (const char* prefix : {"A?", "A*", "..\\x", "..", "sub\\MX", "C:", "a/b", "x|y"})
        EXPECT_EQ(NextFreeFileName(QStringLiteral("C:\\Data\\"), QString::fromUtf8(prefix), QStringLiteral("t06")),
                  QString())
            << prefix;
    EXPECT_EQ(NextFreeFileName(QStringLiteral("C:\\Data\\"), QStringLiteral("MX"), QStringLiteral("t06\\..\\x")),
              QString());
    EXPECT_TRUE(yarrow::isPlainNamePart(QStringLiteral("MX.1 ä")));
}
