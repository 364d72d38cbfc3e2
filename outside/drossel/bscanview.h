#pragma once
// A raw-data B-scan as a picture: one column per trace across, the trace's
// samples down, each sample's height (0 ... 255) a colour of the chosen
// B-scan palette. The filter blanks what lies below its level; normalised to
// the B-scan's DAC curve, a sample at the curve's height reads half scale.
// The rows are read as depth from the top of the cap (−TopRoot) to the bottom
// of the root bead (thickness + BottomRoot).
#include "scan.h"

#include <QImage>
#include <QSize>

namespace drossel {

enum BScanPalettes : int16_t { Pseudo1 = 0, Pseudo2 = 1, Thermal = 2, GrayScale = 3 };
// BScanFilterLevel's levels in dB: below -14.01 the filter is off.
inline constexpr float kFilterOnLevel = -6, kFilterOffLevel = -20;

struct BScanLook {
    int16_t palette = Pseudo1;
    bool filtered = false, normalized = false;
};

QRgb bscanColour(int16_t palette, int value);
QImage bscanImage(const BScan& b, QSize size, const BScanLook& look);

// Where a pixel of a picture of `size` falls: its column, and the depth of its row.
int columnAt(const BScan& b, int x, int width);
float depthAt(const Geometry& g, int y, int height);
int xOfColumn(const BScan& b, int column, int width);
int yOfDepth(const Geometry& g, float depth, int height);

} // namespace drossel
