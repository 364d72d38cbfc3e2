#pragma once
// What the corrosion map control keeps: the answers of its request events,
// the palette, the thickness map and the marked scan points; the rule that
// turns a tick's trace into a thickness; and the control's data block.
//
// The block (framed by mapimaging/appendedblock.h, magic "KLV1", version 1)
// holds, little-endian: the geometry (32-bit unit flag, base arc length,
// region width, depth and thickness, scan index: singles), the settings
// (16-bit RF flag, display delay, range: singles, 32-bit point count,
// velocity, probe delay, gate start, gate width: singles, 16-bit threshold),
// the curvature (16-bit flag, radius, thickness), the DAC answer (16-bit flag
// and curve value, 16-bit point count 0 or 400, the points), the palette
// (32-bit count 13, the colours), the map (cell size, 32-bit columns and
// rows, a single per cell column by column, NaN for none), the place of the
// last reading (L, X) and the scan points (32-bit count, X and L each).
#include <outside/mapimaging/appendedblock.h>
#include <outside/mapimaging/mapgrid.h>

#include <QByteArray>
#include <QPointF>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kilvane {

struct Geometry {
    int32_t unit = 0; // 0 mm, 1 inch
    float base = 300, width = 100, depth = 0, thick = 20, scanIndex = 1;
};

struct Settings {
    int16_t rf = 0;
    float displayDelay = 0, range = 50;
    int32_t count = 400;
    float velocity = 5920, probeDelay = 0, aStart = 0, aWidth = 50;
    int16_t threshold = 30;
};

struct Curvature {
    int16_t curved = 0;
    float radius = 0, thick = 0;
};

struct Dac {
    int16_t hasCurve = 0, curveValue = 0;
    std::vector<int16_t> points; // empty or 400
};

inline constexpr int16_t kDacPointsInBlock = 400;
inline constexpr mapimaging::BlockKind kBlockKind{{'K', 'L', 'V', '1'}, 1};

struct MapData {
    Geometry geometry;
    Settings settings;
    Curvature curvature;
    Dac dac;
    mapimaging::Palette palette = mapimaging::greySteps();
    mapimaging::MapGrid grid{300, 100, 1};
    QPointF lastReading; // L, X
    std::vector<QPointF> scanPoints; // X, L as marked

    // A fresh grid for the geometry; the readings go.
    void resetGrid();
    QByteArray payload() const;
    static std::optional<MapData> fromPayload(QByteArrayView payload);
};

// The thickness a trace shows: the sound path from the probe's face of the
// highest point above the threshold inside gate A (see NOTES.md), or nothing
// when no echo is there.
std::optional<float> thicknessOf(std::span<const int16_t> trace, const Settings& s);

} // namespace kilvane
