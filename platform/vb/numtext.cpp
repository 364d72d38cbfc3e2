/*
 * Converts between numbers and text in both directions. On the way out, a value becomes digits
 * through the standard library's character conversion, then the regional decimal separator goes in
 * and Str adds its blank. On the way in, both parsers copy the accepted characters into a plain
 * ASCII string with "." and "e", which from_chars reads independently of any locale. Val stops at
 * the first unusable character, whereas numberFromText demands that the whole text is a number.
 * Hex and Oct choose a width of 16 or 32 bits before printing.
 */
#include "vb/numtext.h"

#include "vb/currency.h"
#include "vb/error.h"
#include "vb/rounding.h"
#include "vb/variant.h"

#include <system/regional.h>

#include <charconv>
#include <cmath>

namespace vb {
namespace {

// Shortest text with at most `digits` significant digits, as "%.*G" would give it
// but without the C locale's say in the decimal point.
QString generalText(double v, int digits)
{
    // Catches negative zero too, which to_chars would print as "-0".
    if (v == 0)
        return QStringLiteral("0");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    s.replace(u'e', u'E');
    s.replace(u'.', sys::regional().decimalSeparator);
    return s;
}

QString withBlank(QString s)
{
    if (!s.startsWith(u'-'))
        s.prepend(u' ');
    return s;
}

// from_chars leaves the value alone when it is out of range: tell a number too
// large (Overflow) from one too small (zero) by its exponent.
double outOfRange(const std::string& n)
{
    // The callers write the exponent mark as a lower-case "e" whatever letter the text used, so
    // this search finds it. "1e-400" gives 0 and "1e400" raises Overflow.
    const size_t e = n.find('e');
    if (e != std::string::npos && e + 1 < n.size() && n[e + 1] == '-')
        return 0.0;
    raiseError(errOverflow);
}

QString radixText(uint32_t v, int base)
{
    return QString::number(v, base).toUpper();
}

} // namespace

QString CStr(double v) { return generalText(v, 15); }
QString CStr(float v) { return generalText(double(v), 7); }
QString CStr(int32_t v) { return QString::number(v); }
QString CStr(int16_t v) { return QString::number(v); }

QString CStr(Currency v)
{
    const bool negative = v.scaled < 0;
    // The magnitude of the smallest Currency does not fit in int64_t.
    const uint64_t m = negative ? uint64_t(0) - uint64_t(v.scaled) : uint64_t(v.scaled);
    // scaled counts ten-thousandths: -12500 gives m = 12500, whole part 1 and fraction 2500, which
    // is trimmed to "25" for "-1.25".
    QString s = QString::number(m / 10000);
    if (uint64_t frac = m % 10000) {
        // Padding to four digits keeps the zeros after the separator: a fraction of 50 becomes
        // "0050", then "005". Without it, 1.005 would read 1.5.
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += sys::regional().decimalSeparator + f;
    }
    return negative ? u'-' + s : s;
}

QString Str(double v) { return withBlank(CStr(v)); }
QString Str(float v) { return withBlank(CStr(v)); }
QString Str(int32_t v) { return withBlank(CStr(v)); }
QString Str(int16_t v) { return withBlank(CStr(v)); }

// Text and Empty go through Double first, so Str of the text "12" is " 12" and not the text
// itself.
QString Str(const Variant& v)
{
    if (v.isNull())
        raiseError(errInvalidUseOfNull);
    if (v.varType() == vbString || v.varType() == vbEmpty)
        return Str(v.toDouble());
    // Only numbers get the blank for their sign; a date or a truth value stays its text.
    return v.isNumber() ? withBlank(v.toString()) : v.toString();
}

double Val(QStringView text)
{
    // Blanks, tabs and line feeds are skipped wherever they stand.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;

    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        // Another letter after "&" leaves base 0 and falls through to the decimal part, which
        // finds no digit and returns 0.
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base) {
            int i = 2;
            uint64_t value = 0;
            int digits = 0;
            for (; i < s.size(); ++i) {
                const char16_t c = s[i].toUpper().unicode();
                // 99 is above either base, so a character that is no digit ends the loop in the
                // same way as an 8 in an octal number.
                const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
                if (d >= base)
                    break;
                value = value * uint64_t(base) + uint64_t(d);
                // Testing after each digit keeps value below 2^32 before the next multiplication,
                // so the 64-bit arithmetic cannot wrap however long the text is.
                if (value > 0xFFFFFFFFu)
                    raiseError(errOverflow);
                ++digits;
            }
            // Hexadecimal goes by the number of digits, octal by the value. "&HFFFF" is -1 but
            // "&H0FFFF", with five digits, is 65535; "&O177777" fits in 16 bits and is -1.
            const bool shortForm = base == 16 ? digits <= 4 : value <= 0xFFFF;
            if (shortForm)
                return double(int16_t(uint16_t(value)));
            return double(int32_t(uint32_t(value)));
        }
    }

    std::string n;
    int i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        n += char(s[i++].unicode());
    bool digits = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps those out, so the
    // narrowing to char loses nothing.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        n += char(s[i++].unicode());
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        n += '.';
        ++i;
        while (i < s.size() && s[i].unicode() < 128 && s[i].isDigit()) {
            n += char(s[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        std::string e = "e";
        int j = i + 1;
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            e += char(s[j++].unicode());
        bool expDigits = false;
        while (j < s.size() && s[j].unicode() < 128 && s[j].isDigit()) {
            e += char(s[j++].unicode());
            expDigits = true;
        }
        // An exponent mark without digits is dropped and the number before it stands: "12E+" gives
        // 12.
        if (expDigits)
            n += e;
    }
    double v = 0;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over. n is not empty
    // here, since a digit has been found.
    const char* first = n.data() + (n[0] == '+' ? 1 : 0);
    auto r = std::from_chars(first, n.data() + n.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return outOfRange(n);
    return v;
}

// The cast to unsigned of the same width gives a negative number its two's complement digits: -1
// is "FFFF" here and "FFFFFFFF" as a Long.
QString Hex(int16_t v) { return radixText(uint16_t(v), 16); }
QString Hex(int32_t v) { return radixText(uint32_t(v), 16); }
QString Hex(double v) { return Hex(CLng(v)); }
QString Oct(int16_t v) { return radixText(uint16_t(v), 8); }
QString Oct(int32_t v) { return radixText(uint32_t(v), 8); }
QString Oct(double v) { return Oct(CLng(v)); }

namespace {
// The type of the Variant, not the size of its value, decides the width.
bool sixteenBits(const Variant& v)
{
    const int t = v.varType();
    return t == vbInteger || t == vbByte || t == vbBoolean || t == vbEmpty;
}
} // namespace

QString Hex(const Variant& v)
{
    if (v.isNull())
        raiseError(errInvalidUseOfNull);
    return sixteenBits(v) ? Hex(v.toInteger()) : Hex(v.toLong());
}

QString Oct(const Variant& v)
{
    if (v.isNull())
        raiseError(errInvalidUseOfNull);
    return sixteenBits(v) ? Oct(v.toInteger()) : Oct(v.toLong());
}

std::optional<double> numberFromText(QStringView text)
{
    const auto& rs = sys::regional();
    QStringView t = text.trimmed();
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar kind = t[1].toUpper();
        if (kind == u'H' || kind == u'O') {
            const int base = kind == u'H' ? 16 : 8;
            if (t.size() == 2)
                return std::nullopt;
            bool ok = false;
            // A wrong digit or a value beyond 64 bits is no number; one that fits 64 bits but not
            // 32 raises Overflow below.
            const qulonglong value = t.mid(2).toULongLong(&ok, base);
            if (!ok)
                return std::nullopt;
            if (value > 0xFFFFFFFFu)
                raiseError(errOverflow);
            const bool shortForm = base == 16 ? t.size() - 2 <= 4 : value <= 0xFFFF;
            return shortForm ? double(int16_t(uint16_t(value))) : double(int32_t(uint32_t(value)));
        }
    }

    std::string n;
    int i = 0;
    // Checks the bound as well, so callers may pass an index at the end of the text.
    auto isDigit = [&](int k) { return k < t.size() && t[k] >= u'0' && t[k] <= u'9'; };
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-')
            n += '-';
        ++i;
    }
    bool digits = false;
    while (i < t.size()) {
        if (isDigit(i)) {
            n += char(t[i].unicode());
            // A separator needs a digit before it and is not copied: "1,234.5" becomes "1234.5"
            // where the comma groups. If both separators are the same character, it counts as the
            // decimal one.
            digits = true;
        } else if (t[i] == rs.thousandSeparator && t[i] != rs.decimalSeparator && digits) {
            // Group separators are accepted anywhere in the whole part.
        } else {
            break;
        }
        ++i;
    }
    if (i < t.size() && t[i] == rs.decimalSeparator) {
        n += '.';
        ++i;
        while (isDigit(i)) {
            n += char(t[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        n += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            n += char(t[i++].unicode());
        // Stricter than Val: "12E" is rejected here, not read as 12.
        if (!isDigit(i))
            return std::nullopt;
        while (isDigit(i))
            n += char(t[i++].unicode());
    }
    // Leftover characters make the whole text invalid, so "12abc" gives nullopt where Val gives
    // 12.
    if (i != t.size())
        return std::nullopt;
    double v = 0;
    auto r = std::from_chars(n.data(), n.data() + n.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        return outOfRange(n);
    if (r.ec != std::errc())
        return std::nullopt;
    return v;
}

} // namespace vb
