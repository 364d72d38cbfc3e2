#pragma once
// String functions where QString does not already behave as VB: positions are
// 1-based, bad arguments raise Invalid procedure call (5), and comparisons
// are binary (code units) or text (case-insensitive).
#include <vb/array.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>

namespace vb {

enum VbCompareMethod : int { vbBinaryCompare = 0, vbTextCompare = 1 };

QString Left(const QString& s, int32_t length);
QString Right(const QString& s, int32_t length);
// From start (1-based) to the end, or `length` characters; a start beyond the
// end gives "".
QString Mid(const QString& s, int32_t start);
QString Mid(const QString& s, int32_t start, int32_t length);
// Blanks only, as VB trims (tabs stay).
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Trim(const QString& s);

// 1-based position of `find` in `s` from `start`, 0 when absent; an empty
// `find` gives `start` (within the text).
int32_t InStr(const QString& s, const QString& find, int compare = vbBinaryCompare);
int32_t InStr(int32_t start, const QString& s, const QString& find, int compare = vbBinaryCompare);
// The last occurrence that ends at or before `start` (-1: the end).
int32_t InStrRev(const QString& s, const QString& find, int32_t start = -1, int compare = vbBinaryCompare);
// -1, 0 or 1.
int StrComp(const QString& a, const QString& b, int compare = vbBinaryCompare);

QString Space(int32_t n);
QString String(int32_t n, QChar c);
QString String(int32_t n, const QString& first); // its first character
QString String(int32_t n, int32_t charCode);     // Chr(charCode)

// Characters of the system code page (0–255); ChrW/AscW are Unicode.
QString Chr(int32_t code);
int Asc(const QString& s);
QString ChrW(int32_t code);
int AscW(const QString& s);

// Like VB's Replace, the result starts at `start`: Replace("abcabc", "b",
// "x", 3) is "cax"+"c".
QString Replace(const QString& s, const QString& find, const QString& with, int32_t start = 1,
                int32_t count = -1, int compare = vbBinaryCompare);
// Lower bound 0; an empty text gives an empty array (UBound -1); an empty
// delimiter gives the whole text as one element.
Array<QString> Split(const QString& s, const QString& delimiter = QStringLiteral(" "), int32_t limit = -1,
                     int compare = vbBinaryCompare);
QString Join(const Array<QString>& items, const QString& delimiter = QStringLiteral(" "));

// VB's Like: ? one character, * any run, # one digit, [list] [!list] with
// ranges a-z. A malformed pattern raises Invalid pattern string (93).
Bool Like(const QString& s, const QString& pattern, int compare = vbBinaryCompare);

} // namespace vb
