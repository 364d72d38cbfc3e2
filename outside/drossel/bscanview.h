#pragma once
// A raw-data B-scan as a picture: one column per trace across, the trace's
// samples down, each sample's height on the instrument's screen (0 ... its
// full height, 511; more lies above it) a colour of the chosen
// B-scan palette. The filter blanks what lies below its level; normalised to
// the B-scan's DAC curve, a sample at the curve's height reads half scale.
// A row shows a sample of the traces, read as the depth the beam reaches
// at its sound path: the capture covers the probe's face to the end of the
// raw range (the skip number's legs and the root), the beam at the probe
// angle folded at the back wall and the surface, leg after leg, and past
// the last leg on into the root bead or the cap.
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

// Where a pixel of a picture of `size` falls: its column, the sample its row shows and that row's depth.
int columnAt(const BScan& b, int x, int width);
int xOfColumn(const BScan& b, int column, int width);
int sampleAt(const BScan& b, int y, int height);
float depthAt(const Geometry& g, const BScan& b, int y, int height);
// A sample's sound path on the capture's span, and the depth the beam reaches there.
float soundPathOf(const Geometry& g, const BScan& b, int sample);
float depthOfPath(const Geometry& g, float path);

} // namespace drossel
