#pragma once
// The colour table of the colour-scale control: 256 entries of 0x00BBGGRR,
// built from the palette and the three scale settings.
#include <array>
#include <cstdint>

namespace lornet {

using ColorTable = std::array<uint32_t, 256>;

// Rebuilds `table` for the palette `mode`. A mode outside 0 to 7, or a
// rainbow palette with settings outside its limits, leaves it as it was.
// Nothing is ever written outside the table.
void BuildPalette(ColorTable& table, int32_t mode, int numberOfColors, int originLength, int interval);

} // namespace lornet
