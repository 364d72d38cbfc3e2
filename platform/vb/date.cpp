/*
 * Converts between the date serial and Qt's dates and times, and reads dates out of text. Serials
 * with a time are computed on a plain line of days from kEpoch and then folded by fromLinear, so
 * that days before the epoch get their special form; toDateTime undoes this. Year to Second and
 * Weekday go through toDateTime and so share its rounding to the second. dateFromText splits its
 * text into tokens, sorts them into time, month word and loose numbers, and only then decides
 * which number is day, month or year.
 */
#include "vb/date.h"

#include "vb/error.h"

#include <system/clock.h>
#include <system/regional.h>

#include <QList>
#include <cmath>

namespace vb {
namespace {

const QDate kEpoch(1899, 12, 30);

// A plain number line of days (29 Dec 1899 06:00 is -0.75) to the serial (-1.25).
double fromLinear(double linear)
{
    // The floor keeps the fraction counting forward into the day: -0.75 gives whole -1 and
    // fraction 0.25, and below zero the fraction is subtracted, giving -1.25.
    const double whole = std::floor(linear);
    const double frac = linear - whole;
    return whole >= 0 ? whole + frac : whole - frac;
}

Date fromParts(const QDate& d, int secondsOfDay)
{
    return Date{fromLinear(double(kEpoch.daysTo(d)) + secondsOfDay / 86400.0)};
}

} // namespace

Date Date::fromDateTime(const QDateTime& t)
{
    const double days = double(kEpoch.daysTo(t.date()));
    return Date{fromLinear(days + t.time().msecsSinceStartOfDay() / 86400000.0)};
}

Date Date::fromDate(const QDate& d) { return Date{double(kEpoch.daysTo(d))}; }

QDateTime Date::toDateTime() const
{
    // Truncation, not floor, takes the folded form apart: -1.25 gives day -1 and 0.25 of a day,
    // 21600 seconds, which is 29 Dec 1899 06:00.
    const double whole = std::trunc(serial);
    int64_t seconds = int64_t(std::llround(std::fabs(serial - whole) * 86400.0));
    QDate day = kEpoch.addDays(int64_t(whole));
    // Rounding can reach a full day (0.999999 of a day is 86399.9 seconds). QTime::addSecs would
    // wrap to midnight of the same day, so the day is moved on here.
    if (seconds >= 86400) {
        day = day.addDays(1);
        seconds -= 86400;
    }
    return QDateTime(day, QTime(0, 0).addSecs(int(seconds)));
}

QDate Date::date() const { return toDateTime().date(); }
QTime Date::time() const { return toDateTime().time(); }

Date Now()
{
    QDateTime t = sys::Now();
    const QTime tm = t.time();
    // Milliseconds are cut off, not rounded; left in, 10:00:00.700 would read back as 10:00:01
    // from toDateTime.
    t.setTime(QTime(tm.hour(), tm.minute(), tm.second()));
    return Date::fromDateTime(t);
}

Date Today() { return Date::fromDate(sys::Now().date()); }

Date TimeNow()
{
    const QTime t = sys::Now().time();
    return Date{(t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0};
}

float Timer() { return float(sys::Now().time().msecsSinceStartOfDay() / 1000.0); }

Date DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    // Months are counted from year 0 in 64 bits, so that any int month carries into the year
    // without overflow. Year 2006, month 13 is 24084, which gives year 2007 and month 1; month 0
    // is 24071, which gives December 2005.
    const int64_t months = int64_t(year) * 12 + (month - 1);
    const int64_t y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int m = int(months - y * 12) + 1;
    if (y < 100 || y > 9999)
        raiseError(errInvalidProcedureCall);
    const QDate d = QDate(int(y), m, 1).addDays(int64_t(day) - 1);
    // The days can carry a date out of range after the month's own year has passed: 32 December
    // 9999 falls in year 10000.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        raiseError(errInvalidProcedureCall);
    return Date::fromDate(d);
}

Date TimeSerial(int hour, int minute, int second)
{
    // Summed as doubles, so large arguments can't overflow. Hour 25 runs into the next day, and
    // hour -6 is -0.25 on the line, folded to -1.75 (29 Dec 1899 18:00).
    const double total = double(hour) * 3600 + double(minute) * 60 + second;
    return Date{fromLinear(total / 86400.0)};
}

int Year(Date d) { return d.date().year(); }
int Month(Date d) { return d.date().month(); }
int Day(Date d) { return d.date().day(); }
int Hour(Date d) { return d.time().hour(); }
int Minute(Date d) { return d.time().minute(); }
int Second(Date d) { return d.time().second(); }

int Weekday(Date d, int firstDayOfWeek)
{
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7)
        raiseError(errInvalidProcedureCall);
    if (firstDayOfWeek == 0)
        firstDayOfWeek = vbSunday;
    // Qt counts Monday 1 to Sunday 7; this turns it into Sunday 1 to Saturday 7. With weeks
    // starting on Monday (2), a Sunday then gives (1 - 2 + 7) % 7 + 1 = 7.
    const int sundayBased = d.date().dayOfWeek() % 7 + 1;
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

namespace {

struct Token {
    enum Kind { Number, Word, Separator } kind;
    int value = 0;
    // Digits as written, leading zeros included: fullYear reads 12 as 2012 but 0012 as the year
    // 12.
    int digits = 0;
    QString text;
};

// Gives nullopt at a character no date can hold, and an empty list for blank text. Spaces and
// commas only end a token.
std::optional<QList<Token>> tokenize(QStringView s)
{
    QList<Token> out;
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u' ' || c == u',' || c == u'\t') {
            ++i;
        } else if (c >= u'0' && c <= u'9') {
            Token t{Token::Number, 0, 0, {}};
            // Nine digits always fit an int; a tenth makes the whole text no date.
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && t.digits < 9) {
                t.value = t.value * 10 + (s[i].unicode() - u'0');
                ++t.digits;
                ++i;
            }
            if (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
                return std::nullopt;
            out << t;
        } else if (c.isLetter()) {
            Token t{Token::Word, 0, 0, {}};
            while (i < s.size() && s[i].isLetter())
                t.text += s[i++];
            out << t;
        } else if (c == u'/' || c == u'-' || c == u'.' || c == u':' || c == sys::regional().dateSeparator ||
                   c == sys::regional().timeSeparator) {
            Token t{Token::Separator, 0, 0, {}};
            // The regional time separator is stored as a colon, the one form dateFromText looks
            // for.
            t.text = c == sys::regional().timeSeparator ? QStringLiteral(":") : QString(c);
            out << t;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Returns the month from 1, or 0 for no month. Regional names are tried before English ones, so
// they win where a word is in both.
int monthOfWord(const QString& w)
{
    const auto& rs = sys::regional();
    const auto english = sys::RegionalSettings::english();
    for (const QStringList* names : {&rs.monthNames, &rs.monthAbbreviations, &english.monthNames,
                                     &english.monthAbbreviations})
        for (int m = 0; m < names->size(); ++m)
            if (names->at(m).compare(w, Qt::CaseInsensitive) == 0)
                return m + 1;
    return 0;
}

// Day names are only recognised so that they can be skipped; whether one fits the date is not
// checked.
bool isDayName(const QString& w)
{
    const auto& rs = sys::regional();
    for (const QStringList* names : {&rs.dayNames, &rs.dayAbbreviations})
        for (const QString& n : *names)
            if (n.compare(w, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// 0 none, 1 AM, 2 PM
int meridiem(const QString& w)
{
    const auto& rs = sys::regional();
    if (w.compare(rs.amDesignator, Qt::CaseInsensitive) == 0 || w.compare(u"AM", Qt::CaseInsensitive) == 0 ||
        w.compare(u"A", Qt::CaseInsensitive) == 0)
        return 1;
    if (w.compare(rs.pmDesignator, Qt::CaseInsensitive) == 0 || w.compare(u"PM", Qt::CaseInsensitive) == 0 ||
        w.compare(u"P", Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

int fullYear(const Token& t)
{
    if (t.digits <= 2)
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

} // namespace

std::optional<Date> dateFromText(QStringView text)
{
    const auto tokens = tokenize(text);
    if (!tokens || tokens->isEmpty())
        return std::nullopt;
    const QList<Token>& t = *tokens;
    auto isSep = [&](int i, QChar c) { return i < t.size() && t[i].kind == Token::Separator && t[i].text == c; };
    auto isNum = [&](int i) { return i < t.size() && t[i].kind == Token::Number; };
    auto isMeridiem = [&](int i) { return i < t.size() && t[i].kind == Token::Word && meridiem(t[i].text); };

    QList<Token> numbers;
    int month = 0;
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0;
    for (int i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        // A number belongs to the time only if a colon or an AM/PM word follows it. After each
        // part i rests on the last token used, and the loop steps past it.
        if (k.kind == Token::Number && (isSep(i + 1, u':') || isMeridiem(i + 1))) {
            if (hasTime)
                return std::nullopt;
            hasTime = true;
            hour = k.value;
            if (isSep(i + 1, u':')) {
                if (!isNum(i + 2))
                    return std::nullopt;
                minute = t[i + 2].value;
                i += 2;
                if (isSep(i + 1, u':')) {
                    if (!isNum(i + 2))
                        return std::nullopt;
                    second = t[i + 2].value;
                    i += 2;
                }
            }
            if (isMeridiem(i + 1)) {
                if (hour < 1 || hour > 12)
                    return std::nullopt;
                const bool pm = meridiem(t[i + 1].text) == 2;
                // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
                hour = hour % 12 + (pm ? 12 : 0);
                ++i;
            }
            if (hour > 23 || minute > 59 || second > 59)
                return std::nullopt;
        } else if (k.kind == Token::Number) {
            numbers << k;
        } else if (k.kind == Token::Word) {
            // A second month word is refused unless it is also a day name, as an abbreviation may
            // be both.
            if (const int m = monthOfWord(k.text); m && !month)
                month = m;
            else if (!isDayName(k.text))
                return std::nullopt;
        } else if (k.text == u":") {
            // A colon no time has used up, as in "9:05:30:10", spoils the text. Other separators
            // are passed over: only the order of the numbers counts.
            return std::nullopt;
        }
    }
    const int secondsOfDay = hour * 3600 + minute * 60 + second;

    if (!month && numbers.isEmpty()) {
        if (!hasTime)
            return std::nullopt;
        // A time alone has day 0, like TimeNow. A day name alone was refused just above.
        return Date{secondsOfDay / 86400.0};
    }

    int y = 0, m = 0, d = 0;
    const int thisYear = sys::Now().date().year();
    if (month) {
        m = month;
        if (numbers.size() == 1) {
            // "March 2006" is the first of that month, "March 12" a day of this year.
            if (numbers[0].value > 31) {
                y = fullYear(numbers[0]);
                d = 1;
            } else {
                y = thisYear;
                d = numbers[0].value;
            }
        } else if (numbers.size() == 2) {
            // The year is the second number unless the first can't be a day: "12-Mar-06" and "2006
            // March 12" are both 12 March 2006.
            const bool yearFirst = numbers[0].value > 31 || numbers[0].digits > 2;
            y = fullYear(numbers[yearFirst ? 0 : 1]);
            d = numbers[yearFirst ? 1 : 0].value;
        } else {
            return std::nullopt;
        }
    } else if (numbers.size() == 3) {
        if (numbers[0].value > 31 || numbers[0].digits > 2) {
            y = fullYear(numbers[0]);
            m = numbers[1].value;
            d = numbers[2].value;
        } else {
            // The order of the regional short date.
            const QString p = sys::regional().shortDatePattern.toLower();
            const qsizetype pd = p.indexOf(u'd'), pm = p.indexOf(u'm'), py = p.indexOf(u'y');
            // Sorting the letters by where they stand in the pattern tells what each number is:
            // "m/d/yyyy" has m at 0, d at 2 and y at 4, so "3/12/2006" is 12 March.
            QList<std::pair<qsizetype, char>> order = {{pd, 'd'}, {pm, 'm'}, {py, 'y'}};
            std::sort(order.begin(), order.end());
            for (int k = 0; k < 3; ++k) {
                const char which = order[k].second;
                if (which == 'd')
                    d = numbers[k].value;
                else if (which == 'm')
                    m = numbers[k].value;
                else
                    y = fullYear(numbers[k]);
            }
        }
    } else if (numbers.size() == 2) {
        const QString p = sys::regional().shortDatePattern.toLower();
        const bool dayFirst = p.indexOf(u'd') < p.indexOf(u'm');
        y = thisYear;
        d = numbers[dayFirst ? 0 : 1].value;
        m = numbers[dayFirst ? 1 : 0].value;
    } else {
        return std::nullopt;
    }

    QDate date(y, m, d);
    // With the day first, "3/25/2006" gives month 25, and the swap makes it 25 March. A day above
    // 12 could be no month, so it isn't tried.
    if (!date.isValid() && d <= 12)
        date = QDate(y, d, m); // a day and month given the other way round
    if (!date.isValid() || y < 100 || y > 9999)
        return std::nullopt;
    return fromParts(date, secondsOfDay);
}

} // namespace vb
