/*
 * Provides VB's string functions on top of QString. Positions are counted from 1 by callers and
 * from 0 by Qt, so each search or cut shifts by one, and a result of 0 means not found. Arguments
 * are checked before any work and bad ones raise an error, while a start beyond the end of the
 * text gives an empty result or 0. Like first compiles its pattern into elements and then runs the
 * text through them once.
 */
#include "vb/strings.h"

#include "vb/error.h"

#include <system/codepage.h>

#include <vector>

namespace vb {
namespace {

Qt::CaseSensitivity sensitivity(int compare)
{
    if (compare != vbBinaryCompare && compare != vbTextCompare)
        raiseError(errInvalidProcedureCall);
    return compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

void requireNonNegative(int32_t n)
{
    if (n < 0)
        raiseError(errInvalidProcedureCall);
}

} // namespace

QString Left(const QString& s, int32_t length)
{
    requireNonNegative(length);
    return s.left(length);
}

QString Right(const QString& s, int32_t length)
{
    requireNonNegative(length);
    return s.right(length);
}

QString Mid(const QString& s, int32_t start)
{
    if (start < 1)
        raiseError(errInvalidProcedureCall);
    // A start just past the last character is allowed and gives an empty text; only a start below
    // 1 is an error.
    return start > s.size() ? QString() : s.mid(start - 1);
}

QString Mid(const QString& s, int32_t start, int32_t length)
{
    if (start < 1)
        raiseError(errInvalidProcedureCall);
    requireNonNegative(length);
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

// Only the blank character is removed; tabs and line ends stay.
QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

int32_t InStr(const QString& s, const QString& find, int compare) { return InStr(1, s, find, compare); }

int32_t InStr(int32_t start, const QString& s, const QString& find, int compare)
{
    if (start < 1)
        raiseError(errInvalidProcedureCall);
    const auto cs = sensitivity(compare);
    // Comes before the test for an empty find, so an empty text gives 0 even when find is empty
    // too.
    if (s.isEmpty() || start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // indexOf gives -1 for no match, which the shift turns into 0.
    return int32_t(s.indexOf(find, start - 1, cs) + 1);
}

int32_t InStrRev(const QString& s, const QString& find, int32_t start, int compare)
{
    if (start == 0 || start < -1)
        raiseError(errInvalidProcedureCall);
    const auto cs = sensitivity(compare);
    if (s.isEmpty())
        return 0;
    if (start == -1)
        start = int32_t(s.size());
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // start is the last position a match may reach, not where it begins. For "bc" in "abcabc" with
    // start 5, from is 3, so the match at position 5 is passed over and the result is 2.
    const qsizetype from = start - find.size();
    // Qt counts a negative start index from the end of the text, so this case must not reach
    // lastIndexOf.
    if (from < 0)
        return 0;
    return int32_t(s.lastIndexOf(find, from, cs) + 1);
}

int StrComp(const QString& a, const QString& b, int compare)
{
    const int c = QString::compare(a, b, sensitivity(compare));
    // QString::compare promises only the sign of its result; callers get exactly -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QString Space(int32_t n)
{
    requireNonNegative(n);
    return QString(n, u' ');
}

QString String(int32_t n, QChar c)
{
    requireNonNegative(n);
    return QString(n, c);
}

QString String(int32_t n, const QString& first)
{
    if (first.isEmpty())
        raiseError(errInvalidProcedureCall);
    return String(n, first[0]);
}

QString String(int32_t n, int32_t charCode)
{
    const QString c = Chr(charCode);
    return String(n, c[0]);
}

QString Chr(int32_t code)
{
    if (code < 0 || code > 255)
        raiseError(errInvalidProcedureCall);
    const char byte = char(uint8_t(code));
    return sys::fromSystem(QByteArrayView(&byte, 1));
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        raiseError(errInvalidProcedureCall);
    // The code is that of the system code page, not Unicode; AscW gives the latter.
    const QByteArray bytes = sys::toSystem(s.left(1));
    return bytes.isEmpty() ? 0 : uint8_t(bytes[0]);
}

QString ChrW(int32_t code)
{
    // Negative codes are the signed 16-bit form of the upper half: -1 is the character 65535, and
    // AscW gives it back as 65535.
    if (code < -32768 || code > 65535)
        raiseError(errInvalidProcedureCall);
    return QString(QChar(char16_t(uint16_t(code))));
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        raiseError(errInvalidProcedureCall);
    return s[0].unicode();
}

QString Replace(const QString& s, const QString& find, const QString& with, int32_t start, int32_t count,
                int compare)
{
    if (start < 1 || count < -1)
        raiseError(errInvalidProcedureCall);
    const auto cs = sensitivity(compare);
    if (start > s.size())
        return QString();
    // The text before start is dropped from the result: replacing "b" by "x" in "abcabc" from 3
    // gives "caxc".
    const QString rest = s.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return rest;
    QString out;
    qsizetype pos = 0;
    int32_t done = 0;
    while (count < 0 || done < count) {
        const qsizetype at = rest.indexOf(find, pos, cs);
        if (at < 0)
            break;
        out += QStringView(rest).mid(pos, at - pos);
        out += with;
        // The search goes on behind the match in the source text, so a replacement that contains
        // find is not replaced again.
        pos = at + find.size();
        ++done;
    }
    out += QStringView(rest).mid(pos);
    return out;
}

Array<QString> Split(const QString& s, const QString& delimiter, int32_t limit, int compare)
{
    if (limit < -1)
        raiseError(errInvalidProcedureCall);
    const auto cs = sensitivity(compare);
    if (s.isEmpty() || limit == 0)
        return Array<QString>(0, -1);
    std::vector<QString> parts;
    // An empty delimiter would match at the same place forever in the loop below, so the whole
    // text becomes the only part.
    if (delimiter.isEmpty()) {
        parts.push_back(s);
    } else {
        qsizetype pos = 0;
        // Stops one part short of the limit because the remainder is added after the loop: "a,b,c"
        // with limit 2 gives "a" and "b,c". A delimiter at the end gives a last empty part.
        while (limit < 0 || int32_t(parts.size()) < limit - 1) {
            const qsizetype at = s.indexOf(delimiter, pos, cs);
            if (at < 0)
                break;
            parts.push_back(s.mid(pos, at - pos));
            pos = at + delimiter.size();
        }
        parts.push_back(s.mid(pos));
    }
    return Array<QString>::fromVector(std::move(parts));
}

QString Join(const Array<QString>& items, const QString& delimiter)
{
    QString out;
    // A flag is needed because out may still be empty after an empty first item, which must be
    // followed by a delimiter all the same.
    bool first = true;
    for (const QString& item : items) {
        if (!first)
            out += delimiter;
        out += item;
        first = false;
    }
    return out;
}

namespace {

struct LikeElement {
    enum Kind { Char, Any, Digit, Star, Set } kind;
    QChar c;
    bool negate = false;
    // Used by Set only. A single character is stored as a range with equal ends.
    std::vector<std::pair<QChar, QChar>> ranges;
};

std::vector<LikeElement> compileLike(const QString& p)
{
    std::vector<LikeElement> out;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'?') {
            out.push_back({LikeElement::Any, {}, false, {}});
        } else if (c == u'*') {
            out.push_back({LikeElement::Star, {}, false, {}});
        } else if (c == u'#') {
            out.push_back({LikeElement::Digit, {}, false, {}});
        } else if (c == u'[') {
            // The first "]" closes the set, so a set cannot contain one. Between the brackets "?",
            // "*" and "#" are ordinary characters.
            const qsizetype end = p.indexOf(u']', i + 1);
            if (end < 0)
                raiseError(errInvalidPattern);
            QStringView body = QStringView(p).mid(i + 1, end - i - 1);
            i = end;
            if (body.isEmpty())
                continue; // "[]" stands for nothing
            LikeElement e{LikeElement::Set, {}, false, {}};
            // A "!" on its own, as in "[!]", is the character itself and not a negation.
            if (body[0] == u'!' && body.size() > 1) {
                e.negate = true;
                body = body.mid(1);
            }
            for (qsizetype k = 0; k < body.size(); ++k) {
                // A hyphen makes a range only between two characters; first or last it stands for
                // itself, so "[a-]" matches "a" or "-".
                if (k + 2 < body.size() && body[k + 1] == u'-') {
                    if (body[k + 2] < body[k])
                        raiseError(errInvalidPattern);
                    e.ranges.emplace_back(body[k], body[k + 2]);
                    k += 2;
                } else {
                    e.ranges.emplace_back(body[k], body[k]);
                }
            }
            out.push_back(std::move(e));
        } else {
            out.push_back({LikeElement::Char, c, false, {}});
        }
    }
    return out;
}

bool matchesOne(const LikeElement& e, QChar c, Qt::CaseSensitivity cs)
{
    auto fold = [&](QChar x) { return cs == Qt::CaseInsensitive ? x.toCaseFolded() : x; };
    switch (e.kind) {
    case LikeElement::Any:
        return true;
    case LikeElement::Digit:
        return c >= u'0' && c <= u'9';
    case LikeElement::Char:
        return fold(e.c) == fold(c);
    case LikeElement::Set: {
        bool in = false;
        for (const auto& [lo, hi] : e.ranges) {
            in |= c >= lo && c <= hi;
            if (cs == Qt::CaseInsensitive) {
                // The ends of a range are kept as written, so both cases of the character are
                // tried: "b" is found in "[A-C]" through "B".
                const QChar l = c.toLower(), u = c.toUpper();
                in |= (l >= lo && l <= hi) || (u >= lo && u <= hi);
            }
        }
        return in != e.negate;
    }
    // A star can take any number of characters, so Like handles it and does not ask here.
    case LikeElement::Star:
        break;
    }
    return false;
}

} // namespace

Bool Like(const QString& s, const QString& pattern, int compare)
{
    const auto cs = sensitivity(compare);
    const std::vector<LikeElement> p = compileLike(pattern);
    // reach[j]: the first j pattern elements can match the text read so far.
    std::vector<char> reach(p.size() + 1, 0), next(p.size() + 1, 0);
    reach[0] = 1;
    // Leading stars can match nothing, so the elements behind them are reachable before any text
    // is read.
    for (size_t j = 0; j < p.size() && p[j].kind == LikeElement::Star; ++j)
        reach[j + 1] = 1;
    for (QChar c : s) {
        std::fill(next.begin(), next.end(), 0);
        for (size_t j = 0; j < p.size(); ++j) {
            if (!reach[j])
                continue;
            // A star that takes this character stays current and can take more; other elements
            // move on by one.
            if (p[j].kind == LikeElement::Star)
                next[j] = 1;
            else if (matchesOne(p[j], c, cs))
                next[j + 1] = 1;
        }
        // A star may also match nothing, so reaching it reaches the element behind it. Going
        // upwards carries this through several stars in a row. For "ab" against "a*", reading "a"
        // sets next[1] and this loop next[2]; "b" keeps both.
        for (size_t j = 0; j < p.size(); ++j)
            if (next[j] && p[j].kind == LikeElement::Star)
                next[j + 1] = 1;
        reach.swap(next);
    }
    // The pattern must cover the whole text, so only the state behind the last element counts.
    return Bool(reach[p.size()] != 0);
}

} // namespace vb
