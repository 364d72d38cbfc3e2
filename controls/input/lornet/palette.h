#pragma once
// The colour table of the colour-scale control: the platform's scale palette,
// numbered by the control's colour modes.
#include "interface/lornet.h"

#include <gdi/scalepalette.h>

namespace lornet {

using gdi::BuildPalette;
using gdi::ColorTable;

static_assert(LornetPseudo == gdi::PalettePseudo && LornetThermal == gdi::PaletteThermal
              && LornetGray == gdi::PaletteGray && LornetPseudo2 == gdi::PalettePseudo2
              && LornetPseudoShadow == gdi::PalettePseudoShadow && LornetPseudo2Shadow == gdi::PalettePseudo2Shadow
              && LornetThermalShadow == gdi::PaletteThermalShadow && LornetGrayShadow == gdi::PaletteGrayShadow);

} // namespace lornet
