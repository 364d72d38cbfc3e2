#pragma once
// The colours of the shadow map's five colourings: those of the colour-scale
// control beside it, entry by entry.
#include "shadowmap.h"

#include <gdi/scalepalette.h>

#include <QColor>
#include <cstdint>

namespace selvane {

// The colour-scale control's table for a colouring: Pseudo, Pseudo2,
// Thermal and GrayScale in the scale's shadow palettes (its modes 4 to 7),
// the positive dB scale in its plain pseudo-colours (mode 0), from the same
// number of colours, origin and interval.
gdi::ColorTable colourTable(const Colouring& c);
// The entry of that table a dB value takes: its amplitude against the
// reference (10^(dB / 20), or 10^(-dB / 20) on the positive scale) on the
// scale's bands 1 … 254, linear in it: the reference at entry 1, 1 % at
// entry 252; values beyond the scale's ends held to them.
int scaleEntry(int16_t mode, float db);
// The colour of a dB value in a colouring: its entry of the colouring's table.
QRgb colourOf(const Colouring& c, float db);

} // namespace selvane
