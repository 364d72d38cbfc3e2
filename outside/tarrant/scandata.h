#pragma once
// What the multi-view map control keeps of a scan: the answers of its request
// events, its colouring, two maps over the same cells (the depth of the
// strongest echo and its amplitude), the ticks recorded; the rule that turns
// a tick's trace into an echo; and the control's data block.
//
// The block (framed by mapimaging/appendedblock.h, magic "TRN1", version 1)
// holds, little-endian: the geometry (32-bit unit flag, arc base, region
// width, gate start, gate width, scan index: singles), the settings (16-bit
// RF flag, display delay, range: singles, 32-bit point count, velocity, probe
// delay, gate start, gate width: singles, 16-bit threshold), the curvature
// (16-bit flag, radius, gate end), the DAC answer (16-bit flag and curve
// mode, 16-bit point count 0 or 400, the points), the colouring (16-bit
// scheme, colours, origin, interval, 32-bit table count, the table), the
// cells (cell size, 32-bit columns and rows, then a depth and an amplitude
// single per cell, column by column, NaN for none), the place of the last
// reading (L, X) and the 32-bit count of ticks recorded.
#include <outside/mapimaging/appendedblock.h>
#include <outside/mapimaging/mapgrid.h>

#include <QByteArray>
#include <QPointF>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarrant {

struct Geometry {
    int32_t units = 0; // 0 mm, 1 inch
    float arcBase = 300, regionWidth = 100, gateStart = 0, gateWidth = 50, scanIndex = 1;
};

struct Settings {
    int16_t rf = 0;
    float displayDelay = 0, range = 50;
    int32_t pointCount = 400;
    float velocity = 5920, probeDelay = 0, gateStart = 0, gateWidth = 50;
    int16_t threshold = 30;
};

struct Curvature {
    int16_t curved = 0;
    float radius = 0, gateEnd = 50;
};

struct Dac {
    int16_t on = 0, curveMode = 0;
    std::vector<int16_t> curve; // empty or 400
};

// The colouring method last called (SetColorsDefault …) and what it was given.
enum class Scheme : int16_t { Default = 0, Thermal = 1, Gray = 2, Default2 = 3 };

struct Colouring {
    Scheme scheme = Scheme::Default;
    int16_t colours = 13, origin = 1, interval = 1;
    std::vector<uint32_t> table; // `colours` RGB values

    Colouring();
    // The colour of step `step` of the table.
    QRgb colour(int step) const;
};

// One echo read from a trace.
struct Echo {
    float depth;     // sound path
    float amplitude; // dB against the gate threshold
};

// The highest point above the threshold inside gate A (see NOTES.md), or nothing.
std::optional<Echo> echoOf(std::span<const int16_t> trace, const Settings& s);

inline constexpr int16_t kDacPointsInBlock = 400;
inline constexpr mapimaging::BlockKind kBlockKind{{'T', 'R', 'N', '1'}, 1};

struct ScanData {
    Geometry geometry;
    Settings settings;
    Curvature curvature;
    Dac dac;
    Colouring colouring;
    mapimaging::MapGrid depth{300, 100, 1}, amplitude{300, 100, 1};
    QPointF lastReading{-1, -1}; // L, X; negative: none yet
    int32_t ticks = 0;

    // Fresh maps for the geometry; the readings go.
    void resetMaps();
    void clearReadings();
    // Keeps an echo in its cell when it is the strongest there; false outside the map.
    bool record(float l, float x, const Echo& e);
    int32_t readingCount() const;
    QByteArray payload() const;
    static std::optional<ScanData> fromPayload(QByteArrayView payload);
};

} // namespace tarrant
