/*
 * Renders a Variant as text under a VB format pattern. Format first deals with Null, text values
 * and named formats, then cuts the pattern at its semicolons and decides between a number and a
 * date. A number becomes a Decimal, a digit string with a point position, so that scaling and
 * rounding work on decimal digits; formatNumeric then spreads those digits over the placeholders
 * of the chosen section. formatDate walks a date section token by token and calls itself for the
 * regional patterns. Separators, day and month names and those patterns come from sys::regional.
 */
#include "vb/format.h"

#include "vb/numtext.h"
#include "vb/variant.h"

#include <system/regional.h>

#include <charconv>
#include <cmath>
#include <string>

namespace vb {
namespace {

// ---- decimal digits -------------------------------------------------------

// |value| = 0.d1d2d3… × 10^point: digits without leading or trailing zeros
// ("" for zero), point = how many digits stand before the decimal point.
struct Decimal {
    std::string digits;
    int point = 0;

    // Restores the form the other methods count on. Digits "00120" with point 2 (00.120) become
    // "12" with point 0, that is 0.12: each leading zero removed moves the point, while trailing
    // zeros do not affect it.
    void normalize()
    {
        size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            point = 0;
            return;
        }
        digits.erase(0, lead);
        point -= int(lead);
        digits.erase(digits.find_last_not_of('0') + 1);
    }
    bool isZero() const { return digits.empty(); }
    // Places outside the stored digits read as '0', so a caller may ask for decimals before the
    // first digit or after the last one.
    char digitAt(int index) const // index 0 is the first digit after … before the point
    {
        return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }
    // Keeps `count` leading digits, halves away from zero.
    void keep(int count)
    {
        if (count >= int(digits.size()))
            return;
        // The rounding place lies before the first digit by more than one place, so the value is
        // less than half a unit: 0.04 to no decimals has point -1 and becomes zero. A count of 0
        // goes on, because 0.5 must still round up to 1.
        if (count < 0) {
            digits.clear();
            point = 0;
            return;
        }
        // Read before the resize, which drops this digit.
        const bool up = digits[size_t(count)] >= '5';
        digits.resize(size_t(count));
        if (up) {
            int i = count - 1;
            // Carries through nines. 9.99 to one decimal keeps "99", which turns into "00"; no
            // digit is left to raise, so a "1" goes in front and the point moves to 2, giving 10.
            while (i >= 0 && digits[size_t(i)] == '9')
                digits[size_t(i--)] = '0';
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[size_t(i)];
            }
        }
        normalize();
    }
    // The digits before the point plus the decimals wanted are the leading digits to keep: 12.345
    // to two decimals keeps four and becomes 12.35.
    void roundToDecimals(int decimals) { keep(point + decimals); }
    // Empty for a value below one, so that the placeholders decide whether a 0 shows. Digits "12"
    // with point 4 give "1200".
    std::string integerDigits() const
    {
        if (point <= 0)
            return {};
        std::string s = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
        s.append(size_t(std::max<int>(0, point - int(digits.size()))), '0');
        return s;
    }
};

Decimal fromInteger(uint64_t v)
{
    Decimal d;
    d.digits = std::to_string(v);
    d.point = int(d.digits.size());
    d.normalize();
    return d;
}

// The digits VB shows for a real: 7 significant for a Single, 15 for a Double.
Decimal fromReal(double v, int significant)
{
    Decimal d;
    // Zero has no digits in this form, and an infinity or NaN would be written without the
    // exponent that is parsed below.
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[64];
    // One digit stands before the point, hence significant - 1 after it. 1234.5 with 7 digits is
    // written as 1.234500e+03, which gives "1234500" with point 4 and, normalized, "12345". The
    // sign is dropped here; numberOf records it.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    std::string s(buf, r.ptr);
    const size_t e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    d.point = exponent + 1;
    d.normalize();
    return d;
}

struct Number {
    Decimal magnitude;
    bool negative = false;
    double value = 0; // for choosing the section and the Yes/No formats
};

// Whole numbers and Currency are taken from their integers and so stay exact; Single goes through
// 7 significant digits, and the remaining types through a Double with 15.
Number numberOf(const Variant& v)
{
    Number n;
    switch (v.varType()) {
    case vbInteger: case vbLong: case vbByte: case vbBoolean: case vbEmpty: {
        // Held in 64 bits, so that the lowest Long, -2147483648, can be negated.
        const int64_t i = v.toLong();
        n.negative = i < 0;
        n.magnitude = fromInteger(uint64_t(i < 0 ? -i : i));
        n.value = double(i);
        break;
    }
    case vbCurrency: {
        // The scaled integer counts ten-thousandths: 12.34 is 123400, whose point moves from 6
        // back to 2. The negation is done unsigned because the lowest 64-bit value has no positive
        // counterpart.
        const int64_t s = v.toCurrency().scaled;
        n.negative = s < 0;
        n.magnitude = fromInteger(s < 0 ? uint64_t(0) - uint64_t(s) : uint64_t(s));
        n.magnitude.point -= 4;
        n.value = v.toDouble();
        break;
    }
    case vbSingle:
        n.value = v.toSingle();
        n.negative = n.value < 0;
        n.magnitude = fromReal(n.value, 7);
        break;
    default:
        n.value = v.toDouble();
        n.negative = n.value < 0;
        n.magnitude = fromReal(n.value, 15);
        break;
    }
    return n;
}

// ---- pattern sections -------------------------------------------------------

QList<QString> splitSections(QStringView pattern)
{
    // Starts with one empty section, so the result has at least one and sections[0] may be used
    // unchecked. Quotes and backslashes are kept in the text, since the later parsers have to see
    // them again.
    QList<QString> out{QString()};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            // A semicolon inside quotes does not split, and a quote left open runs to the end of
            // the pattern.
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out.back() += pattern.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            // The pair is copied together, so "\;" stays in its section as a literal semicolon.
            out.back() += pattern.mid(i, 2);
            ++i;
        } else if (c == u';') {
            out << QString();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Visits the characters of a section outside quotes and escapes.
template <class F>
void forEachPlain(QStringView s, F f)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            // Stops on the closing quote, which the loop's own step then passes.
            i = end < 0 ? s.size() : end;
        } else if (s[i] == u'\\') {
            ++i;
        } else {
            f(s[i]);
        }
    }
}

bool hasDigitPlaceholder(QStringView s)
{
    bool found = false;
    forEachPlain(s, [&](QChar c) { found |= c == u'0' || c == u'#'; });
    return found;
}

bool hasDateToken(QStringView s)
{
    bool found = false;
    forEachPlain(s, [&](QChar c) {
        const QChar l = c.toLower();
        // Unquoted words count as well, as the "s" of a unit would, which is why Format lets a
        // digit placeholder overrule this test.
        found |= l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's' || l == u'w' ||
                 l == u'q' || l == u'c' || l == u't' || c == u'/' || c == u':';
    });
    return found;
}

// ---- numeric sections -------------------------------------------------------

struct NumToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Exponent, Literal } kind;
    QString text; // literal text, or "E+" / "e-" for an exponent
};

// Makes a flat list of tokens whose indexes formatNumeric uses as slots. "0.00E+00" gives Zero,
// Point, Zero, Zero, Exponent, Zero, Zero.
QList<NumToken> parseNumeric(QStringView s)
{
    QList<NumToken> out;
    bool seenPoint = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out << NumToken{NumToken::Literal, s.mid(i + 1, stop - i - 1).toString()};
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                out << NumToken{NumToken::Literal, QString(s[++i])};
        } else if (c == u'0') {
            out << NumToken{NumToken::Zero, {}};
        } else if (c == u'#') {
            out << NumToken{NumToken::Hash, {}};
        } else if (c == u'.' && !seenPoint) {
            // Only the first point is the decimal point; later ones come out as literal text.
            seenPoint = true;
            out << NumToken{NumToken::Point, {}};
        } else if (c == u',') {
            out << NumToken{NumToken::Comma, {}};
        } else if (c == u'%') {
            out << NumToken{NumToken::Percent, {}};
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            // An E counts as an exponent only with a sign right after it; otherwise it is a
            // literal.
            out << NumToken{NumToken::Exponent, s.mid(i, 2).toString()};
            ++i;
        } else {
            out << NumToken{NumToken::Literal, QString(c)};
        }
    }
    return out;
}

// Takes the number by value because it is scaled and rounded in place. The work goes in order:
// sort the placeholders, scale, round, give each placeholder its text, then write the tokens out.
// withSign is false for a section of its own for negative or zero values, which shows a sign only
// as literal text.
QString formatNumeric(Number n, QStringView section, bool withSign)
{
    const QList<NumToken> tokens = parseNumeric(section);
    const QChar decimalSep = sys::regional().decimalSeparator;
    const QChar groupSep = sys::regional().thousandSeparator;

    auto isDigit = [](const NumToken& t) { return t.kind == NumToken::Zero || t.kind == NumToken::Hash; };
    qsizetype pointAt = -1, expAt = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == NumToken::Point && pointAt < 0 && expAt < 0)
            pointAt = i;
        if (tokens[i].kind == NumToken::Exponent && expAt < 0)
            expAt = i;
    }
    // The whole part ends at the point, else at the exponent, else at the end of the section; the
    // fraction ends at the exponent or the end.
    const qsizetype intEnd = pointAt >= 0 ? pointAt : expAt >= 0 ? expAt : tokens.size();
    const qsizetype fracEnd = expAt >= 0 ? expAt : tokens.size();

    // Token indexes of the placeholders on each side of the point. "0.00E+00" has intSlots {0},
    // fracSlots {2, 3} and expZeros 2.
    QList<qsizetype> intSlots, fracSlots;
    int expZeros = 0, percents = 0, scaling = 0;
    bool grouping = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const NumToken& t = tokens[i];
        if (isDigit(t)) {
            if (i < intEnd)
                intSlots << i;
            else if (i < fracEnd)
                fracSlots << i;
            else if (t.kind == NumToken::Zero)
                ++expZeros;
        } else if (t.kind == NumToken::Percent) {
            ++percents;
        } else if (t.kind == NumToken::Comma && i < intEnd) {
            // A comma with digit placeholders on both sides asks for grouping, as in "#,##0"; with
            // them only on its left it scales, so "0,," divides by a million. With none before it,
            // it has no effect.
            bool before = false, after = false;
            for (qsizetype k = 0; k < i; ++k)
                before |= isDigit(tokens[k]);
            for (qsizetype k = i + 1; k < intEnd; ++k)
                after |= isDigit(tokens[k]);
            if (before && after)
                grouping = true;
            else if (before)
                ++scaling; // a comma left of the point divides by a thousand
        }
    }

    Decimal& x = n.magnitude;
    // Scaling only moves the point, so no precision is lost: 0.256 under "0%" goes from point 0 to
    // 2, is 25.6 and rounds to 26. Zero has no digits to move.
    if (!x.isZero())
        x.point += 2 * percents - 3 * scaling;
    const int nInt = int(intSlots.size());
    const int nFrac = int(fracSlots.size());
    int exponent = 0;
    if (expAt >= 0) {
        if (!x.isZero()) {
            // The point is set so that the digits before it fill the whole-part placeholders, and
            // the exponent makes up the difference. 12345 under "0.00E+00" has point 5 and one
            // placeholder: exponent 4, digits 1.2345, shown as 1.23E+04.
            exponent = x.point - nInt;
            x.point = nInt;
            x.roundToDecimals(nFrac);
            // After such a carry the digits are a single "1", so putting the point back one place
            // divides by exactly ten.
            if (x.point > nInt) { // 9.99 became 10.0
                ++exponent;
                x.point = nInt;
            }
        }
    } else {
        // Done after the scaling, so that the decimals shown are the ones rounded: 1234567 under
        // "0,.0" is 1234.567 and shows 1234.6.
        x.roundToDecimals(nFrac);
    }

    // The whole part, spread over its placeholders from the right; what does
    // not fit goes to the leftmost one.
    const std::string whole = x.integerDigits();
    QList<QString> slotText(tokens.size());
    if (nInt > 0) {
        if (grouping) {
            // The zeros wanted are counted from the leftmost 0 placeholder to the point: "0,000"
            // asks for four digits, so 5 becomes "0005" and then "0,005".
            qsizetype firstZero = -1;
            for (int k = 0; k < nInt && firstZero < 0; ++k)
                if (tokens[intSlots[k]].kind == NumToken::Zero)
                    firstZero = k;
            const size_t minimum = firstZero < 0 ? 0 : size_t(nInt - firstZero);
            std::string digits = whole;
            if (digits.size() < minimum)
                digits.insert(0, minimum - digits.size(), '0');
            QString grouped;
            for (size_t k = 0; k < digits.size(); ++k) {
                // A separator goes in front of a digit when the digits left, this one included,
                // are a multiple of three; k > 0 keeps it from the front of "123".
                if (k > 0 && (digits.size() - k) % 3 == 0)
                    grouped += groupSep;
                grouped += QChar(digits[k]);
            }
            // The whole grouped number goes into the first slot; the other slots stay empty and
            // write nothing.
            slotText[intSlots[0]] = grouped;
        } else {
            const int len = int(whole.size());
            // One digit for each slot keeps literals between the placeholders in place: 5551234
            // under "000-0000" gives 555-1234. A # with no digit left stays empty.
            for (int j = 0; j < nInt; ++j) {
                const qsizetype slot = intSlots[nInt - 1 - j];
                if (j < len)
                    slotText[slot] = QChar(whole[size_t(len - 1 - j)]);
                else if (tokens[slot].kind == NumToken::Zero)
                    slotText[slot] = u'0';
            }
            // 12345 under "00" puts "4" and "5" in the slots and "123" in front of the "4", so no
            // digit of the whole part is lost.
            if (len > nInt)
                slotText[intSlots[0]].prepend(QString::fromLatin1(whole.data(), len - nInt));
        }
    }

    // The last decimal that is not zero: # placeholders after it stay empty unless a 0 placeholder
    // follows.
    int lastSignificant = -1;
    for (int i = 0; i < nFrac; ++i)
        if (x.digitAt(x.point + i) != '0')
            lastSignificant = i;
    for (int i = 0; i < nFrac; ++i) {
        const qsizetype slot = fracSlots[i];
        // A # has to show its zero when a 0 stands further right, or the later digits would move
        // up: 1.5 under "0.##0" is 1.500.
        bool zeroAfter = false;
        for (int k = i + 1; k < nFrac; ++k)
            zeroAfter |= tokens[fracSlots[k]].kind == NumToken::Zero;
        if (tokens[slot].kind == NumToken::Zero || i <= lastSignificant || zeroAfter)
            slotText[slot] = QChar(x.digitAt(x.point + i));
    }

    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const NumToken& t = tokens[i];
        switch (t.kind) {
        case NumToken::Zero:
        case NumToken::Hash:
            out += slotText[i];
            break;
        case NumToken::Point:
            // Without a placeholder before the point the whole part has no slot and is written
            // here: 12.3 under ".00" gives 12.30, while 0.5 gives .50.
            if (nInt == 0)
                out += QString::fromStdString(whole);
            out += decimalSep;
            break;
        case NumToken::Comma:
            // Commas of the whole part were used up as grouping or scaling; one further right is
            // plain text.
            if (i >= intEnd)
                out += u',';
            break;
        case NumToken::Percent:
            out += u'%';
            break;
        case NumToken::Exponent: {
            // Only the first exponent token stands for the exponent; another one is repeated as
            // text.
            if (i != expAt) {
                out += t.text;
                break;
            }
            out += t.text[0];
            // "E+" writes a sign either way, "E-" only for a negative exponent. The number is
            // padded to the count of zeros after the token, so 4 under "E+00" is E+04.
            if (exponent < 0)
                out += u'-';
            else if (t.text[1] == u'+')
                out += u'+';
            out += QStringLiteral("%1").arg(std::abs(exponent), expZeros, 10, QLatin1Char('0'));
            break;
        }
        case NumToken::Literal:
            out += t.text;
            break;
        }
    }
    if (nInt == 0 && pointAt < 0 && !whole.empty() && expAt < 0 && !fracSlots.isEmpty())
        out.prepend(QString::fromStdString(whole));
    // Put before everything else, leading literals included: -5 under "$0" gives -$5.
    if (withSign && n.negative)
        out.prepend(u'-');
    return out;
}

// ---- dates ----------------------------------------------------------------

QString formatDate(Date d, QStringView pattern);

// The serial's whole part is the day and its fraction the time: 0.5 shows only the time, 2 only
// the date and 2.5 both. A serial of 0 has no time and shows as a date.
QString generalDate(Date d)
{
    const auto& rs = sys::regional();
    const double whole = std::trunc(d.serial);
    const bool hasTime = d.serial != whole;
    if (whole == 0 && hasTime)
        return formatDate(d, rs.longTimePattern);
    if (!hasTime)
        return formatDate(d, rs.shortDatePattern);
    return formatDate(d, rs.shortDatePattern) + u' ' + formatDate(d, rs.longTimePattern);
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Reads the section from left to right, each branch writing one token and moving i past it. The
// regional patterns are formatted by the same function, so they must not contain the token that
// stands for them (ddddd, ttttt or c), or the calls would not end.
QString formatDate(Date value, QStringView s)
{
    const auto& rs = sys::regional();
    const QDateTime dt = value.toDateTime();
    const QDate date = dt.date();
    const QTime time = dt.time();
    // Qt counts Monday as 1 and Sunday as 7; this gives Sunday 1, Monday 2 and Saturday 7.
    const int sundayBased = date.dayOfWeek() % 7 + 1;

    // Twelve-hour clock when the section names AM/PM.
    bool twelve = false;
    {
        // Looked for in advance, because the hour normally stands before the marker that makes it
        // a twelve-hour one.
        const QString lower = s.toString().toLower();
        twelve = lower.contains(u"am/pm") || lower.contains(u"a/p") || lower.contains(u"ampm");
    }
    // Midnight and noon both show as 12, and 13 shows as 1.
    auto hour12 = [&] { return time.hour() % 12 == 0 ? 12 : time.hour() % 12; };

    QString out;
    // Set by an hour token so that a following m or mm means minutes, as in "hh:mm". Separators
    // and literal text leave it set; the d, m, y, n, s, w and q tokens clear it.
    bool afterHour = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        const QChar l = c.toLower();
        auto run = [&] {
            qsizetype k = i;
            while (k < s.size() && s[k].toLower() == l)
                ++k;
            return int(k - i);
        };
        auto startsWith = [&](QStringView what) {
            return s.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
        };
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            out += s.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                out += s[i + 1];
            // With a lone backslash at the end this goes past the length and ends the loop.
            i += 2;
        } else if (startsWith(u"am/pm")) {
            // The case of the marker's first letter in the pattern decides the case of the output.
            const bool upper = s[i].isUpper();
            out += QString::fromLatin1(time.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm"));
            i += 5;
        } else if (startsWith(u"a/p")) {
            const bool upper = s[i].isUpper();
            out += QString::fromLatin1(time.hour() < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p"));
            i += 3;
        } else if (startsWith(u"ampm")) {
            out += time.hour() < 12 ? rs.amDesignator : rs.pmDesignator;
            i += 4;
        } else if (startsWith(u"ttttt")) {
            out += formatDate(value, rs.longTimePattern);
            i += 5;
        } else if (l == u'c') {
            out += generalDate(value);
            ++i;
        } else if (l == u'd') {
            // The run's length picks the form: the day's number for one or two, its short or full
            // name for three or four, the regional short date for five and a fixed long form
            // beyond that.
            const int n = run();
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += rs.dayAbbreviations.value(sundayBased - 1);
            else if (n == 4)
                out += rs.dayNames.value(sundayBased - 1);
            else if (n == 5)
                out += formatDate(value, rs.shortDatePattern);
            else
                out += formatDate(value, u"dddd, mmmm d, yyyy");
            i += n;
            afterHour = false;
        } else if (l == u'm') {
            const int n = run();
            // Three or more m's are a month's name even after an hour.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += twoDigits(date.month());
            } else if (n == 3) {
                out += rs.monthAbbreviations.value(date.month() - 1);
            } else {
                out += rs.monthNames.value(date.month() - 1);
            }
            i += n;
            afterHour = false;
        } else if (l == u'y') {
            const int n = run();
            // A single y is the day of the year, and yyy is the two-digit year followed by that
            // day: 1 February 2024 gives "24" and "32", so 2432.
            if (n == 1)
                out += QString::number(date.dayOfYear());
            else if (n <= 3)
                out += twoDigits(date.year() % 100) + (n == 3 ? QString::number(date.dayOfYear()) : QString());
            else
                out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            i += n;
            afterHour = false;
        } else if (l == u'h') {
            const int n = run();
            const int h = twelve ? hour12() : time.hour();
            out += n == 1 ? QString::number(h) : twoDigits(h);
            i += n;
            afterHour = true;
        } else if (l == u'n') {
            const int n = run();
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            i += n;
            afterHour = false;
        } else if (l == u's') {
            const int n = run();
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            i += n;
            afterHour = false;
        } else if (l == u'w') {
            const int n = run();
            if (n == 1) {
                out += QString::number(sundayBased);
            } else {
                // Weeks begin on Sunday, and the week holding 1 January is week 1. If the year
                // starts on a Wednesday (3), 4 January gives (3 + 3) / 7 + 1 = 1 and Sunday the
                // 5th gives (4 + 3) / 7 + 1 = 2.
                const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7; // 0 = Sunday
                out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
            }
            i += n;
            afterHour = false;
        } else if (l == u'q') {
            // May gives (5 - 1) / 3 + 1 = 2. Each q is a token by itself, so "qq" writes the
            // quarter twice.
            out += QString::number((date.month() - 1) / 3 + 1);
            ++i;
            afterHour = false;
        } else if (c == u'/') {
            out += rs.dateSeparator;
            ++i;
        } else if (c == u':') {
            out += rs.timeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ---- named formats --------------------------------------------------------

std::optional<QString> named(QStringView name)
{
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"Fixed", u"0.00"},
        {u"Standard", u"#,##0.00"},
        {u"Percent", u"0.00%"},
        {u"Scientific", u"0.00E+00"},
    };
    for (const auto& [n, p] : table)
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(p);
    // These two are looked up at each call, as their patterns belong to the regional settings. A
    // name not found gives nullopt, and Format then reads the pattern as written.
    if (name.compare(u"Short Date", Qt::CaseInsensitive) == 0)
        return sys::regional().shortDatePattern;
    if (name.compare(u"Long Time", Qt::CaseInsensitive) == 0)
        return sys::regional().longTimePattern;
    return std::nullopt;
}

std::optional<QString> truthWords(QStringView name, bool truth)
{
    static const std::pair<const char16_t*, const char16_t*> table[] = {
        {u"Yes/No", u"No"}, {u"True/False", u"False"}, {u"On/Off", u"Off"}};
    for (const auto& [n, falseWord] : table) {
        if (name.compare(QStringView(n), Qt::CaseInsensitive) == 0) {
            // The word for true is the part of the format's own name before the slash, so "Yes/No"
            // gives Yes.
            const QString words = QString::fromUtf16(n);
            return truth ? words.section(u'/', 0, 0) : QString::fromUtf16(falseWord);
        }
    }
    return std::nullopt;
}

// The text of a plain number: Single to 7, Double to 15 digits.
QString generalNumber(const Variant& v)
{
    if (v.varType() == vbSingle)
        return CStr(v.toSingle());
    // A date shows its serial number here, not a calendar date.
    if (v.varType() == vbDouble || v.varType() == vbDate || v.varType() == vbString)
        return CStr(v.toDouble());
    return v.toString();
}

} // namespace

QString Format(const Variant& value, QStringView pattern)
{
    if (value.isNull()) {
        const QList<QString> sections = splitSections(pattern);
        // Null uses the fourth section, formatted as a zero without a sign; with fewer sections
        // the result is empty.
        return sections.size() >= 4 ? formatNumeric(Number{}, sections[3], false) : QString();
    }
    if (pattern.isEmpty())
        return value.toString();

    Variant v = value;
    if (v.isString()) {
        // Text that reads as a number is formatted as one. Text that reads as a date is converted
        // only for a pattern with date tokens and no digit placeholders; other text comes back
        // unchanged, whatever the pattern.
        if (auto n = numberFromText(v.toString()))
            v = *n;
        else if (auto d = dateFromText(v.toString()); d && hasDateToken(pattern) && !hasDigitPlaceholder(pattern))
            v = *d;
        else
            return v.toString();
    }

    // The names have to be recognised before the pattern is examined for tokens: "General Number"
    // and "Yes/No" contain letters that would otherwise count as date tokens.
    if (pattern.compare(u"General Number", Qt::CaseInsensitive) == 0)
        return generalNumber(v);
    if (pattern.compare(u"General Date", Qt::CaseInsensitive) == 0)
        return generalDate(Date{v.toDouble()});
    if (auto words = truthWords(pattern, v.toDouble() != 0))
        return *words;
    // Declared outside the if because pattern is only a view and goes on pointing into this
    // string.
    QString resolved;
    if (auto p = named(pattern)) {
        resolved = *p;
        pattern = resolved;
    }

    const QList<QString> sections = splitSections(pattern);
    bool numeric = false;
    // One digit placeholder in any section makes the whole pattern numeric; a date uses the first
    // section alone.
    for (const QString& s : sections)
        numeric |= hasDigitPlaceholder(s);
    if (!numeric && hasDateToken(pattern))
        return formatDate(Date{v.toDouble()}, sections[0]);

    const Number n = numberOf(v);
    // An empty section counts as left out: -5 gives (5) under "0;(0)" but -5 under "0;". The
    // choice is made on the value before rounding, so 0.001 does not use the zero section even
    // where it shows as 0.00.
    if (n.value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumeric(n, sections[1], false);
    if (n.value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumeric(n, sections[2], false);
    return formatNumeric(n, sections[0], true);
}

} // namespace vb
