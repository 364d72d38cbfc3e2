#pragma once
// Texts in files and the registry are single-byte ANSI in the code page of a
// Windows character-set number. These convert between those bytes and QString.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace sys {

// Character-set number (ANSI_CHARSET 0, RUSSIAN_CHARSET 204 ...) to its code
// page. DEFAULT_CHARSET (1) and unknown numbers give the system code page.
int codePageOfCharset(int charset);

// The system ("ANSI") code page: 1252 unless configured.
int systemCodePage();
void setSystemCodePage(int codePage);

QString fromCodePage(QByteArrayView bytes, int codePage);
// Characters the code page does not hold become '?'.
QByteArray toCodePage(const QString& text, int codePage);

inline QString fromAnsi(QByteArrayView bytes, int charset = 0)
{
    return fromCodePage(bytes, codePageOfCharset(charset));
}
inline QByteArray toAnsi(const QString& text, int charset = 0)
{
    return toCodePage(text, codePageOfCharset(charset));
}
// In the system code page (VB's own string conversions, Chr/Asc).
inline QString fromSystem(QByteArrayView bytes) { return fromCodePage(bytes, systemCodePage()); }
inline QByteArray toSystem(const QString& text) { return toCodePage(text, systemCodePage()); }

} // namespace sys
