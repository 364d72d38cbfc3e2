#pragma once
// Numbers as text, the VB way.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace vb {

class Variant;

// CStr of a number: Single with 7, Double with 15 significant digits, no
// trailing zeros, exponent form ("1E+16", "1.5E-05") where VB uses it, the
// regional decimal separator.
QString CStr(double v);
QString CStr(float v);
QString CStr(int32_t v);
QString CStr(int16_t v);
QString CStr(struct Currency v); // up to four decimals, no trailing zeros
// Str: as CStr with a leading blank for numbers that are not negative.
QString Str(double v);
QString Str(float v);
QString Str(int32_t v);
QString Str(int16_t v);
QString Str(const Variant& v);

// VB's Val: blanks anywhere are skipped, &H and &O prefixes read hexadecimal and
// octal (four digits or fewer as a 16-bit value, so Val("&HFFFF") is -1), "." is
// the only decimal point, and reading stops at the first character that cannot
// continue the number. Never fails: no number gives 0.
double Val(QStringView text);

// Hexadecimal and octal text. A 16-bit value is shown in 16 bits (Hex(-1) of an
// Integer is "FFFF"); a real number is rounded to a Long first.
QString Hex(int16_t v);
QString Hex(int32_t v);
QString Hex(double v);
QString Hex(const Variant& v);
QString Oct(int16_t v);
QString Oct(int32_t v);
QString Oct(double v);
QString Oct(const Variant& v);

// The number a text converts to when VB coerces it (CDbl("1,234.5")): blanks
// around it, a sign, the regional decimal and thousands separators, an
// exponent, &H/&O. nullopt when it is no number; Overflow when it is one too
// large for a Double.
std::optional<double> numberFromText(QStringView text);

} // namespace vb
