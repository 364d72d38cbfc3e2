#pragma once
// VB's Format$. Numeric patterns: 0 # . , % E+ E- e+ e-, quoted text,
// backslash, other characters as they stand, up to four sections (positive;
// negative; zero; Null). Named formats: "General Number", "Fixed", "Standard",
// "Percent", "Scientific", "Yes/No", "True/False", "On/Off", "General Date",
// "Short Date", "Long Time". Date patterns: d dd ddd dddd ddddd, w ww, m mm mmm
// mmmm (minutes after h), q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM
// am/pm A/P a/p AMPM, / and :. Digits are cut with halves away from zero;
// the decimal and thousands separators, month and day names come from the
// regional settings. An empty pattern gives the plain text (CStr).
#include <QString>
#include <QStringView>

namespace vb {

class Variant;

QString Format(const Variant& value, QStringView pattern = {});

} // namespace vb
