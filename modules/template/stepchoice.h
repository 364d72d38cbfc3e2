#pragma once
// The step size a page keeps from one module run to the next: the value
// Steps (REG_BINARY, a 32-bit little-endian number: 0 coarse, 1 medium,
// 2 fine) of Software\Sorvik2006\<module word>\<page>.
#include <QString>
#include <array>
#include <cstdint>

namespace forms {
class OptionButton;
}

namespace tmpl {

// The option to select: 1 (medium) when the key does not open, 0 (coarse)
// when it has no readable Steps, else the stored 0, 1 or 2; any other
// number gives 1.
int16_t LoadStepChoice(const QString& moduleWord, const QString& page);
// Creates the key when missing and writes Steps; selected -1 (no option
// selected) writes 1.
void SaveStepChoice(const QString& moduleWord, const QString& page, int16_t selected);

// The same for a page's three step options (coarse, medium, fine).
using StepOptions = std::array<forms::OptionButton*, 3>;
void LoadStepOptions(const QString& moduleWord, const QString& page, const StepOptions& options);
void SaveStepOptions(const QString& moduleWord, const QString& page, const StepOptions& options);

} // namespace tmpl
