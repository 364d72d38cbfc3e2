#include "colouring.h"

#include "interface/selvane.h"

#include <outside/mapimaging/mapgrid.h>

#include <algorithm>
#include <cmath>

namespace selvane {

namespace {

// The colour-scale palette that goes with a colouring: the attenuation scale
// in its shadow palettes (the strongest echo at entry 0), the positive scale
// in the plain pseudo-colour one.
int32_t paletteOf(int16_t mode)
{
    switch (mode) {
    case ModePseudo2: return gdi::PalettePseudo2Shadow;
    case ModeThermal: return gdi::PaletteThermalShadow;
    case ModeGray: return gdi::PaletteGrayShadow;
    case ModePositiveDb: return gdi::PalettePseudo;
    default: return gdi::PalettePseudoShadow;
    }
}

} // namespace

gdi::ColorTable colourTable(const Colouring& c)
{
    gdi::ColorTable table;
    table.fill(0);
    gdi::BuildPalette(table, paletteOf(c.mode), c.numberOfColors, c.origin, c.interval);
    return table;
}

int scaleEntry(int16_t mode, float db)
{
    // The scale's entries are linear in the echo's amplitude, as the legend
    // beside it marks its dB levels. Entry 0 lies under the frame of the
    // on-line bar: the readings take the 254 entries after it.
    const double along = std::clamp(mode == ModePositiveDb ? double(db) : -double(db), 0.0, double(kScaleDb));
    return std::clamp(1 + int(std::floor((1 - std::pow(10.0, -along / 20)) * 254)), 1, 254);
}

QRgb colourOf(const Colouring& c, float db)
{
    // One table per colouring: a map asks for every cell in turn.
    thread_local Colouring built{-1, 0, 0, 0};
    thread_local gdi::ColorTable table{};
    if (built.mode != c.mode || built.numberOfColors != c.numberOfColors || built.origin != c.origin
        || built.interval != c.interval) {
        table = colourTable(c);
        built = c;
    }
    return mapimaging::toQRgb(table[size_t(scaleEntry(c.mode, db))]);
}

} // namespace selvane
