#pragma once
// The colour table of a graded colour scale: 256 entries of 0x00BBGGRR, built
// from the palette and the three scale settings (number of colours, origin
// entries, interval). The colour-scale control shows it, and a map drawn
// beside such a scale colours its cells from the same table.
#include <array>
#include <cstdint>

namespace gdi {

using ColorTable = std::array<uint32_t, 256>;

// The palettes, numbered as the colour-scale control's colour modes.
inline constexpr int32_t PalettePseudo = 0, PaletteThermal = 1, PaletteGray = 2, PalettePseudo2 = 3,
                        PalettePseudoShadow = 4, PalettePseudo2Shadow = 5, PaletteThermalShadow = 6,
                        PaletteGrayShadow = 7;

// Rebuilds `table` for the palette `mode`. A mode outside 0 to 7, or a
// rainbow palette with settings outside its limits, leaves it as it was.
// Nothing is ever written outside the table.
void BuildPalette(ColorTable& table, int32_t mode, int numberOfColors, int originLength, int interval);

} // namespace gdi
