/*
 * Converts registry keys to readable text and back. Export walks a subtree and writes a section
 * per key, with the values before the sub-keys. Import parses the whole text into a list of
 * operations and then applies them in one transaction, so a malformed line is found before
 * anything is written and a failing write undoes the ones before it. The formatting and parsing
 * halves must stay inverse: data whose text would not convert back to the same bytes is written as
 * hex, and a new escape or type needs support on both sides.
 */
#include "registry/textformat.h"
#include "registry/key.h"
#include "registry/store.h"

#include "system/codepage.h"

#include <QtEndian>
#include <variant>

namespace reg {

namespace {

struct Root {
    const char* name;
    const char* abbreviation;
    HKEY key;
};
// Export writes the long name; parsing accepts either name in any letter case.
constexpr Root Roots[] = {
    {"HKEY_LOCAL_MACHINE", "HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", "HKCU", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", "HKCR", HKEY_CLASSES_ROOT},
};

struct TypeName {
    const char* name;
    DWORD type;
};
constexpr TypeName Types[] = {
    {"REG_NONE", REG_NONE},     {"REG_SZ", REG_SZ},       {"REG_EXPAND_SZ", REG_EXPAND_SZ},
    {"REG_BINARY", REG_BINARY}, {"REG_DWORD", REG_DWORD}, {"REG_MULTI_SZ", REG_MULTI_SZ},
};

QString rootName(HKEY root)
{
    for (const Root& r : Roots)
        if (r.key == root)
            return QString::fromLatin1(r.name);
    return {};
}

// The escapes written here must be ones that tokens() reads back, since it refuses an unknown
// escape.
QString quote(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        // A raw line feed would split the value in two, because importText cuts the text at line
        // feeds before parsing.
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            // Padded to two digits because tokens() reads exactly two: 0x07 becomes \x07.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// The text of ANSI bytes, when converting it back gives the same bytes.
std::optional<QString> asText(const QByteArray& bytes)
{
    // A NUL inside a text sends the value to the hex form, so 61 00 62 00 is written as hex: 61 00
    // 62 00.
    if (bytes.contains('\0'))
        return std::nullopt;
    // Bytes that the code page cannot map both ways would change on import, so they are refused
    // here and end up as hex.
    QString text = sys::fromSystem(bytes);
    if (sys::toSystem(text) != bytes)
        return std::nullopt;
    return text;
}

QString hexBytes(const QByteArray& data)
{
    return QString::fromLatin1(data.toHex(' '));
}

// A value line's data part, the way formatValue writes it.
QString formatData(DWORD type, const QByteArray& data)
{
    // The final NUL is left out of the text and put back by encodeValue. Without one, the value
    // falls through to hex, which keeps its exact length.
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && data.endsWith('\0')) {
        if (auto text = asText(data.chopped(1)))
            return quote(*text);
    }
    // The bytes 61 20 62 00 63 00 00 become "a b" "c". A list of two NULs alone, or one with an
    // empty entry, is written as hex.
    if (type == REG_MULTI_SZ && data.size() > 2 && data.endsWith(QByteArrayView("\0\0", 2))) {
        QStringList parts;
        bool ok = true;
        for (const QByteArray& part : data.chopped(2).split('\0')) {
            auto text = asText(part);
            ok = ok && text && !part.isEmpty();
            if (ok)
                parts.append(quote(*text));
        }
        if (ok)
            return parts.join(u' ');
    }
    if (type == REG_DWORD && data.size() == 4)
        return QString::number(qFromLittleEndian<quint32>(data.constData()));
    // The prefix tells parseLine to read bytes where this type would otherwise need quoted text or
    // a number.
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ || type == REG_DWORD)
        return QStringLiteral("hex: ") + hexBytes(data);
    return hexBytes(data);
}

// Splits the data part of a line into items: quoted texts (unescaped) and
// bare words. Answers nothing for a malformed quote or escape.
std::optional<QStringList> tokens(QStringView s, bool* quotedAny = nullptr)
{
    QStringList out;
    qsizetype i = 0;
    while (true) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (i >= s.size())
            break;
        if (s[i] != u'"') {
            const qsizetype start = i;
            while (i < s.size() && !s[i].isSpace())
                ++i;
            out.append(s.sliced(start, i - start).toString());
            continue;
        }
        // Set to true but not reset, so the caller must start it at false. The list itself no
        // longer shows which items had quotes.
        if (quotedAny)
            *quotedAny = true;
        QString text;
        ++i;
        bool closed = false;
        while (i < s.size()) {
            const QChar c = s[i++];
            if (c == u'"') {
                closed = true;
                break;
            }
            if (c != u'\\') {
                text += c;
                continue;
            }
            if (i >= s.size())
                return std::nullopt;
            const QChar e = s[i++];
            switch (e.unicode()) {
            case '\\': text += u'\\'; break;
            case '"': text += u'"'; break;
            case 'n': text += u'\n'; break;
            case 'r': text += u'\r'; break;
            case 't': text += u'\t'; break;
            case 'x': {
                bool ok = false;
                // Fewer than two characters left, or characters that are not hex, leave ok false
                // and refuse the line; \x41 gives the letter A.
                const int v = i + 2 <= s.size() ? s.sliced(i, 2).toInt(&ok, 16) : 0;
                if (!ok)
                    return std::nullopt;
                text += QChar(v);
                i += 2;
                break;
            }
            default: return std::nullopt;
            }
        }
        if (!closed)
            return std::nullopt;
        out.append(text);
    }
    return out;
}

struct SetKey {
    HKEY root;
    QString subKey;
    bool remove;
};
struct SetValue {
    QString name;
    bool remove;
    DWORD type;
    QByteArray data;
};
// Keeps its line number so that a write failing after parsing can still be reported by line.
struct Op {
    int line;
    std::variant<SetKey, SetValue> what;
};

// Expects a trimmed, non-empty line that is not a comment. It judges the line alone; whether a
// value has a key to go into is checked by importText.
std::optional<Op> parseLine(QStringView line, int number)
{
    if (line.startsWith(u'[')) {
        if (!line.endsWith(u']'))
            return std::nullopt;
        QStringView path = line.sliced(1, line.size() - 2);
        const bool remove = path.startsWith(u'-');
        if (remove)
            path = path.sliced(1);
        SetKey k{HKEY_NULL, {}, remove};
        // A deletion must name a sub-key, so [-HKLM] is refused and cannot clear a whole root.
        if (!parseKeyPath(path, &k.root, &k.subKey) || (remove && k.subKey.isEmpty()))
            return std::nullopt;
        return Op{number, k};
    }
    // Name: "@" or a quoted text, then '='.
    SetValue v{{}, false, REG_NONE, {}};
    qsizetype eq = -1;
    if (line.startsWith(u'@')) {
        eq = line.indexOf(u'=', 1);
        if (eq < 0 || !line.sliced(1, eq - 1).trimmed().isEmpty())
            return std::nullopt;
    } else if (line.startsWith(u'"')) {
        // The name ends at the first unescaped quote.
        qsizetype end = 1;
        // A backslash skips the character after it, so an escaped quote does not end the name. A
        // backslash at the very end moves past the line, which the next check refuses.
        while (end < line.size() && line[end] != u'"')
            end += line[end] == u'\\' ? 2 : 1;
        if (end >= line.size())
            return std::nullopt;
        const auto name = tokens(line.first(end + 1));
        if (!name || name->size() != 1)
            return std::nullopt;
        v.name = name->front();
        // Between name and '=' only blanks may stand. For "v = REG_SZ "x" the name runs up to the
        // quote before x, no '=' follows, and the line is refused.
        eq = line.indexOf(u'=', end + 1);
        if (eq < 0 || !line.sliced(end + 1, eq - end - 1).trimmed().isEmpty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    QStringView rest = line.sliced(eq + 1).trimmed();
    if (rest == u"-") {
        v.remove = true;
        return Op{number, v};
    }
    const qsizetype space = rest.indexOf(u' ');
    const auto type = parseType(space < 0 ? rest : rest.first(space));
    if (!type)
        return std::nullopt;
    v.type = *type;
    rest = space < 0 ? QStringView() : rest.sliced(space + 1).trimmed();
    const bool hex = rest.startsWith(u"hex:");
    if (hex)
        rest = rest.sliced(4);
    bool quoted = false;
    const auto items = tokens(rest, &quoted);
    // Texts are quoted in a file, so that blanks and escapes are kept.
    const bool wantsText = !hex && (v.type == REG_SZ || v.type == REG_EXPAND_SZ || v.type == REG_MULTI_SZ);
    // Rejects REG_SZ x and REG_DWORD "2" alike, and also a text type with no data at all: an empty
    // text has to be written as "".
    if (!items || (wantsText && !quoted) || (!wantsText && quoted))
        return std::nullopt;
    const auto data = encodeValue(v.type, *items, hex);
    if (!data)
        return std::nullopt;
    v.data = *data;
    return Op{number, v};
}

// Writes the section line even for a key without values, so that import creates the key again.
// Values come before sub-keys because import puts them into the last section opened.
void exportKey(const Key& key, const QString& path, QString& out)
{
    out += u'[' + path + QStringLiteral("]\n");
    QString name;
    for (DWORD i = 0;; ++i) {
        DWORD type = REG_NONE, size = 0;
        // Asks for name and type by index; any result but success ends the loop. The data is then
        // read by name.
        if (RegEnumValue(key.handle(), i, &name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        const auto data = key.readBytes(name);
        if (data)
            out += formatValue(name, type, *data) + u'\n';
    }
    out += u'\n';
    for (const QString& sub : key.subKeyNames())
        exportKey(key.openSubKey(sub, KEY_READ), path + u'\\' + sub, out);
}

} // namespace

// On success both outputs are set, and a root on its own gives an empty sub-key; on failure
// neither is touched. The rest of the path is not checked here, so a bad one such as A\\B shows up
// when the key is created.
bool parseKeyPath(QStringView path, HKEY* root, QString* subKey)
{
    const qsizetype sep = path.indexOf(u'\\');
    const QStringView head = sep < 0 ? path : path.first(sep);
    for (const Root& r : Roots) {
        if (head.compare(QLatin1StringView(r.name), Qt::CaseInsensitive) == 0
            || head.compare(QLatin1StringView(r.abbreviation), Qt::CaseInsensitive) == 0) {
            *root = r.key;
            *subKey = sep < 0 ? QString() : path.sliced(sep + 1).toString();
            return true;
        }
    }
    return false;
}

QString typeName(DWORD type)
{
    for (const TypeName& t : Types)
        if (t.type == type)
            return QString::fromLatin1(t.name);
    // A type outside the table is written as a decimal number, which parseType reads back: 11
    // becomes "11" and then 11 again.
    return QString::number(type);
}

std::optional<DWORD> parseType(QStringView name)
{
    for (const TypeName& t : Types)
        if (name.compare(QLatin1StringView(t.name), Qt::CaseInsensitive) == 0)
            return t.type;
    bool ok = false;
    const uint n = name.toUInt(&ok);
    return ok ? std::optional<DWORD>(n) : std::nullopt;
}

QString formatValue(const QString& name, DWORD type, const QByteArray& data)
{
    const QString shownName = name.isEmpty() ? QStringLiteral("@") : quote(name);
    const QString shownData = formatData(type, data);
    // Empty data leaves no trailing blank, so an empty REG_NONE value ends after its type name.
    return shownName + QStringLiteral(" = ") + typeName(type) + (shownData.isEmpty() ? QString() : u' ' + shownData);
}

std::optional<QByteArray> encodeValue(DWORD type, const QStringList& items, bool hex)
{
    QByteArray out;
    if (hex || (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ && type != REG_DWORD)) {
        for (const QString& item : items) {
            // Characters outside Latin-1 turn into '?', which the digit check below refuses.
            const QByteArray digits = item.toLatin1();
            // An item may hold several bytes, so 0080ff equals 00 80 ff, but half a byte is
            // refused. No items at all give an empty value.
            if (digits.size() % 2 != 0 || digits.size() == 0)
                return std::nullopt;
            // QByteArray::fromHex skips characters that are not hex digits, so they have to be
            // caught first.
            for (char c : digits)
                if (!std::isxdigit(static_cast<unsigned char>(c)))
                    return std::nullopt;
            out += QByteArray::fromHex(digits);
        }
        return out;
    }
    if (type == REG_DWORD) {
        if (items.size() != 1)
            return std::nullopt;
        bool ok = false;
        const QString& n = items.front();
        const bool isHex = n.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive);
        // Parsed in 64 bits so that 4294967296 is seen as too large and not cut down to 0.
        const qulonglong v = isHex ? n.sliced(2).toULongLong(&ok, 16) : n.toULongLong(&ok, 10);
        if (!ok || v > 0xFFFFFFFFull)
            return std::nullopt;
        out.resize(4);
        // The byte order is fixed whatever the host's: 2 is stored as 02 00 00 00, matching
        // formatData.
        qToLittleEndian(quint32(v), out.data());
        return out;
    }
    if (items.isEmpty() || (type != REG_MULTI_SZ && items.size() != 1))
        return std::nullopt;
    // Each text gets its own NUL and a list one more at the end, so "a b" "c" gives 7 bytes again.
    for (const QString& item : items) {
        out += sys::toSystem(item);
        out += '\0';
    }
    if (type == REG_MULTI_SZ)
        out += '\0';
    return out;
}

// If the key cannot be opened, its error is returned and *text keeps its old contents.
LONG exportText(HKEY root, const QString& subKey, QString* text)
{
    Key key = Key::open(root, subKey, KEY_READ);
    if (!key)
        return key.error();
    // One snapshot of the whole subtree.
    Transaction t;
    QString out;
    exportKey(key, subKey.isEmpty() ? rootName(root) : rootName(root) + u'\\' + subKey, out);
    *text = out;
    return ERROR_SUCCESS;
}

LONG importText(const QString& text, int* errorLine)
{
    std::vector<Op> ops;
    const QStringList lines = text.split(u'\n');
    bool inKey = false; // a value needs a key section before it that is not a deletion
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of files with CRLF line ends.
        const QStringView line = QStringView(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        auto op = parseLine(line, i + 1);
        bool ok = op.has_value();
        if (ok) {
            // A section line sets whether values may follow, and a value line needs that to be so.
            // This refuses values under a deleted key before anything is written.
            if (const auto* k = std::get_if<SetKey>(&op->what))
                inKey = !k->remove;
            else
                ok = inKey;
        }
        if (!ok) {
            if (errorLine)
                *errorLine = i + 1;
            return ERROR_INVALID_PARAMETER;
        }
        ops.push_back(std::move(*op));
    }
    // Declared before the current key, so on an early return the key closes first and the
    // transaction is then rolled back.
    Transaction t;
    if (!t.isActive())
        return ERROR_REGISTRY_IO_FAILED;
    Key current;
    for (const Op& op : ops) {
        LONG rc = ERROR_SUCCESS;
        if (const auto* k = std::get_if<SetKey>(&op.what)) {
            // The previous section's key is closed before the next deletion or creation, which may
            // concern that same key.
            current.close();
            if (k->remove) {
                rc = RegDeleteTree(k->root, k->subKey);
                // A key that is already missing counts as deleted, so the same text can be applied
                // twice; values are treated alike below.
                if (rc == ERROR_FILE_NOT_FOUND)
                    rc = ERROR_SUCCESS;
            } else {
                current = Key::create(k->root, k->subKey);
                rc = current.error();
            }
        } else {
            const auto& v = std::get<SetValue>(op.what);
            if (v.remove) {
                rc = current.deleteValue(v.name);
                if (rc == ERROR_FILE_NOT_FOUND)
                    rc = ERROR_SUCCESS;
            } else {
                rc = current.writeBytes(v.name, v.data, v.type);
            }
        }
        // Returning without a commit undoes the operations already applied.
        if (rc != ERROR_SUCCESS) {
            if (errorLine)
                *errorLine = op.line;
            return rc;
        }
    }
    // The last key is closed before the commit. A failing commit returns its result but leaves
    // *errorLine alone, since no single line is to blame.
    current.close();
    return t.commit();
}

} // namespace reg
