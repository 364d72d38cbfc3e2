#pragma once
// VB's Date: the OLE date serial, days since 30 December 1899 with the time of
// day as the fraction. Before that day the whole part counts back and the
// fraction still counts forward into the day (-1.25 is 29 Dec 1899 06:00).
// Now, Today (VB's Date), TimeNow (VB's Time) and Timer read the system clock,
// so a test's virtual clock moves them.
#include <QDateTime>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace vb {

struct Date {
    double serial = 0;

    static Date fromDateTime(const QDateTime& t); // to the millisecond
    static Date fromDate(const QDate& d);
    QDateTime toDateTime() const;                  // to the nearest second
    QDate date() const;
    QTime time() const;
    friend bool operator==(Date, Date) = default;
};

// The range VB accepts: 1 January 100 to 31 December 9999.
inline constexpr double kMinDateSerial = -657434.0;
inline constexpr double kMaxDateSerial = 2958465.99999;

Date Now();      // to the second
Date Today();    // VB's Date: today, no time
Date TimeNow();  // VB's Time: the time of day only
float Timer();   // seconds since midnight

// Months and days out of range carry over (month 13 is January of the next
// year, day 0 the last day of the previous month); years 0–29 are 2000–2029 and
// 30–99 are 1930–1999. Outside the date range: Invalid procedure call.
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);

int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
// 1 = the first day of the week (vbSunday = 1 … vbSaturday = 7).
enum VbDayOfWeek : int { vbSunday = 1, vbMonday, vbTuesday, vbWednesday, vbThursday, vbFriday, vbSaturday };
int Weekday(Date d, int firstDayOfWeek = vbSunday);

// The date a text names, as CDate and IsDate read it: "12-Mar-2006",
// "March 12, 2006", numbers in the order of the regional short date
// ("3/12/2006"; a first number above 31 is a year: "2006-03-12"), two numbers
// are month and day of this year, an optional time "h:nn[:ss] [AM|PM]" or a
// time alone. Month names are the regional ones, or English. nullopt when the
// text is no date.
std::optional<Date> dateFromText(QStringView text);

} // namespace vb
