#pragma once
// The floor-map report's instrument settings block: a centred title and a
// table of four rows by four columns holding the stored pulser-receiver
// values in eight groups, written into the composer's flow. A code without a
// label (tuning, pulse width, damping) is error 9 at its line: the block ends
// there, the report goes on.
#include <prsettings.h>

namespace reportprinter {
class _ReportPrinter;
}

namespace nerrin06 {

// settings: with plain numbers (the general form of each value).
void PrintSettingsTable(reportprinter::_ReportPrinter& report, const tmpl::PRSettings& settings);

} // namespace nerrin06
