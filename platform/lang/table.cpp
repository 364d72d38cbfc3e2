#include "lang/table.h"

#include <system/paths.h>

#include <QFile>

namespace lang {
namespace {

QString unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != u'\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        switch (s[++i].unicode()) {
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case 't': out += u'\t'; break;
        case '\\': out += u'\\'; break;
        default: out += u'\\'; out += s[i]; break; // not an escape: kept as written
        }
    }
    return out;
}

} // namespace

TextTable parseTable(QByteArrayView utf8)
{
    TextTable table;
    const QString all = QString::fromUtf8(utf8);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        const int number = (tab < 0 ? line : line.left(tab)).trimmed().toInt(&ok);
        if (!ok)
            continue;
        table.insert(number, tab < 0 ? QString() : unescape(line.mid(tab + 1)));
    }
    return table;
}

std::optional<TextTable> readTable(const QString& path)
{
    const QString host = sys::hostPath(path);
    if (host.isEmpty())
        return std::nullopt;
    QFile f(host);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseTable(f.readAll());
}

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace lang
