#pragma once
// Numbered text tables (".lng" language libraries, ".hlp" help files):
// UTF-8 text, one "number<TAB>text" line per entry. In the text, \n, \r, \t
// and \\ stand for a line feed, a carriage return, a tab and a backslash.
// Empty lines and lines starting with "#" are ignored, and so is a line
// whose number does not read; a later line of the same number wins.
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace lang {

using TextTable = QHash<int, QString>;

TextTable parseTable(QByteArrayView utf8);

// Reads a table file (a Windows or host path). nullopt when it cannot be read.
std::optional<TextTable> readTable(const QString& path);

// The line form of one text (the inverse of the escapes above).
QString escapeText(const QString& text);

} // namespace lang
