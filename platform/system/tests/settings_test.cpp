/*
 * Checks how the settings file is loaded and saved: the Windows version reported, the system code
 * page and the regional formats. The values live in the process, loading replaces them from the
 * file in the data root, and whatever the file lacks or garbles falls back to its default. Because
 * they outlive a test's temporary root, tests that change them remove the file and load once more
 * at the end.
 */
#include "system/codepage.h"
#include "system/osversion.h"
#include "system/regional.h"
#include "system/settings.h"
#include "testsupport/testroot.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Settings, DefaultsWithoutAFile)
{
    testsupport::TempRoot root;
    sys::loadSettings();
    EXPECT_EQ(sys::osVersion(), (sys::OsVersion{5, 1, 2600, 2}));
    EXPECT_EQ(sys::systemCodePage(), 1252);
    EXPECT_EQ(sys::regional().decimalSeparator, u'.');
    // Months count from 0, so index 8 is September.
    EXPECT_EQ(sys::regional().monthAbbreviations.value(8), QStringLiteral("Sep"));
}

TEST(Settings, SavedValuesComeBackFromTheDataRoot)
{
    testsupport::TempRoot root;
    sys::loadSettings();
    sys::RegionalSettings german = sys::RegionalSettings::english();
    german.decimalSeparator = u',';
    german.thousandSeparator = u'.';
    german.monthNames[2] = QStringLiteral("März");
    german.monthAbbreviations[2] = QStringLiteral("Mär");
    sys::setRegional(german);
    sys::setSystemCodePage(1251);
    sys::setOsVersion({4, 10, 1998, 1});
    ASSERT_TRUE(sys::saveSettings());

    // Memory is set back to other values first; otherwise the checks would pass even if loading
    // did nothing.
    sys::setRegional(sys::RegionalSettings::english());
    sys::setSystemCodePage(1252);
    sys::setOsVersion({});
    sys::loadSettings();
    EXPECT_EQ(sys::regional().decimalSeparator, u',');
    EXPECT_EQ(sys::regional().thousandSeparator, u'.');
    EXPECT_EQ(sys::regional().monthNames[2], QStringLiteral("März"));
    EXPECT_EQ(sys::regional().monthAbbreviations[2], QStringLiteral("Mär"));
    EXPECT_EQ(sys::systemCodePage(), 1251);
    EXPECT_EQ(sys::osVersion(), (sys::OsVersion{4, 10, 1998, 1}));

    // Back to the defaults for the other tests of this executable.
    QFile::remove(sys::settingsFile());
    sys::loadSettings();
    EXPECT_EQ(sys::systemCodePage(), 1252);
}

TEST(Settings, DamagedEntriesKeepTheirDefaults)
{
    testsupport::TempRoot root;
    QFile f(sys::settingsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each entry fails in its own way: a word for a number, a negative code page, an empty
    // separator and two month names where twelve are needed.
    f.write("[System]\nOsVersion=five\nCodePage=-3\n[Regional]\nDecimalSeparator=\nMonthNames=Jan, Feb\n");
    f.close();
    sys::loadSettings();
    EXPECT_EQ(sys::osVersion().major, 5);
    EXPECT_EQ(sys::osVersion().minor, 1);
    EXPECT_EQ(sys::systemCodePage(), 1252);
    EXPECT_EQ(sys::regional().decimalSeparator, u'.');
    // The short list is dropped as a whole, so an index up to 11 stays valid.
    EXPECT_EQ(sys::regional().monthNames.size(), 12);
    QFile::remove(sys::settingsFile());
    sys::loadSettings();
}
