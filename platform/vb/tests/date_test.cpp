/*
 * Checks date serials, the calendar functions built on them, the clock functions and the parsing
 * of date texts. A serial counts days from 30 December 1899, with the time of day as its fraction.
 * Tests that depend on the current moment install a virtual clock first, so their results don't
 * vary with the day they run.
 */
#include <vb/date.h>
#include <vb/error.h>

#include <system/clock.h>
#include <system/regional.h>

#include <gtest/gtest.h>

using namespace vb;

TEST(Date, SerialAndCalendar)
{
    EXPECT_EQ(Date::fromDate(QDate(1899, 12, 30)).serial, 0);
    EXPECT_EQ(Date::fromDate(QDate(2006, 3, 12)).serial, 38788);
    // Before the epoch the fraction still counts forward into the day.
    const Date before = Date::fromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // The whole part gives the day, -1, and the size of the fraction gives the time, 0.25 for
    // 06:00. Plain addition would give -0.75 instead.
    EXPECT_EQ(before.serial, -1.25);
    EXPECT_EQ(before.toDateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(Date{-0.25}.toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(6, 0)));

    // The fraction 0.5625 times 24 is 13.5 hours, hence 13:30. It is 9/16, exact in binary, so the
    // serials here can be compared for equality.
    const Date d{38788.5625};
    EXPECT_EQ(Year(d), 2006);
    EXPECT_EQ(Month(d), 3);
    EXPECT_EQ(Day(d), 12);
    EXPECT_EQ(Hour(d), 13);
    EXPECT_EQ(Minute(d), 30);
    EXPECT_EQ(Second(d), 0);
    EXPECT_EQ(Weekday(d), 1); // a Sunday
    EXPECT_EQ(Weekday(d, vbMonday), 7);
    EXPECT_EQ(Weekday(Date{38789}, vbMonday), 1);
    EXPECT_THROW(Weekday(d, 8), Error);
}

TEST(Date, DateSerialCarriesOver)
{
    // Months and days out of range carry in both directions: month 0 is the December before, so
    // month -13 of 2006 is November 2004, and day 400 is 35 days past 31 December. Years 29 and 30
    // sit on either side of the two-digit split, giving 2029 and 1930.
    const struct {
        int y, m, d;
        QDate expected;
    } cases[] = {
        {2006, 3, 12, {2006, 3, 12}}, {2006, 13, 1, {2007, 1, 1}},  {2006, 1, 0, {2005, 12, 31}},
        {2006, 0, 1, {2005, 12, 1}},  {2006, -13, 1, {2004, 11, 1}}, {2006, 2, 29, {2006, 3, 1}},
        {6, 1, 1, {2006, 1, 1}},      {99, 1, 1, {1999, 1, 1}},     {29, 1, 1, {2029, 1, 1}},
        {30, 1, 1, {1930, 1, 1}},     {2006, 1, 400, {2007, 2, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d).date(), c.expected) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_THROW(DateSerial(10000, 1, 1), Error);
    EXPECT_EQ(TimeSerial(13, 30, 0).serial, 0.5625);
    EXPECT_EQ(TimeSerial(0, 90, 0).time(), QTime(1, 30));
}

TEST(Date, ClockFunctionsFollowTheVirtualClock)
{
    sys::ScopedVirtualClock clock;
    // The half second tells the functions apart: `Now` and `TimeNow` drop it, while `Timer` keeps
    // it, 13 * 3600 + 30 * 60 + 15.5 = 48615.5.
    clock->setNow(QDateTime(QDate(2006, 3, 12), QTime(13, 30, 15, 500)));
    EXPECT_EQ(Now().toDateTime(), QDateTime(QDate(2006, 3, 12), QTime(13, 30, 15)));
    EXPECT_EQ(Today().serial, 38788);
    EXPECT_EQ(TimeNow().time(), QTime(13, 30, 15));
    EXPECT_FLOAT_EQ(Timer(), 48615.5f);
    clock->advance(1000);
    EXPECT_EQ(Second(Now()), 16);
}

TEST(Date, TextsThatNameADate)
{
    sys::ScopedVirtualClock clock; // 2 January 2006
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"12-Mar-2006", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"12 march 2006", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"March 12, 2006", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"3/12/2006", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"3/12/06", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"2006-03-12", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"13/3/2006", {QDate(2006, 3, 13), QTime(0, 0)}}, // day and month the other way round
        {"3/12", {QDate(2006, 3, 12), QTime(0, 0)}},      // this year
        {"3/12/2006 1:30:15 PM", {QDate(2006, 3, 12), QTime(13, 30, 15)}},
        {"12-Mar-2006 12:05 am", {QDate(2006, 3, 12), QTime(0, 5)}},
        {"Sunday, March 12, 2006", {QDate(2006, 3, 12), QTime(0, 0)}},
        {"13:45", {QDate(1899, 12, 30), QTime(13, 45)}},
    };
    for (const auto& c : cases) {
        auto d = dateFromText(QString::fromLatin1(c.text));
        // Must stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->toDateTime(), c.expected) << c.text;
    }
    for (const char* bad : {"", "abc", "12", "2/30/2006", "25:00", "1:2:3:4", "12-Foo-2006", "13 PM"})
        EXPECT_FALSE(dateFromText(QString::fromLatin1(bad)).has_value()) << bad;

    auto rs = sys::RegionalSettings::english();
    // With the day first in the pattern, 3.12.2006 is 3 December, whereas 3/12/2006 above was 12
    // March.
    rs.shortDatePattern = "dd.mm.yyyy";
    sys::ScopedRegional scope(rs);
    EXPECT_EQ(dateFromText(u"3.12.2006")->date(), QDate(2006, 12, 3));
}
