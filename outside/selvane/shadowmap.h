#pragma once
// What the shadow map control keeps: the answers of its request events, the
// colouring, the amplitude map in dB and the marked points; the rule that
// turns a tick's trace into an attenuation; and the control's data block.
//
// The block (framed by mapimaging/appendedblock.h, magic "SLV1", version 1)
// holds, little-endian: the geometry (base, region width, scan index:
// singles, 32-bit inch flag), the settings (16-bit RF flag, display delay,
// range: singles, 32-bit point count, velocity, probe delay, gate start,
// gate width: singles, 16-bit threshold), the DAC answer (16-bit flag and
// curve, 16-bit point count 0 or 400, the points), the reference level
// (single, 0 for none), the colouring (16-bit mode, number of colours,
// interval, origin), the map (cell size, 32-bit columns and rows, a single
// per cell column by column, NaN for none) and the points (32-bit count 0 …
// 10, L, X and dB each).
#include <outside/mapimaging/appendedblock.h>
#include <outside/mapimaging/mapgrid.h>

#include <QByteArray>
#include <QColor>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace selvane {

struct Geometry {
    float base = 300, width = 100, scanIndex = 2;
    int32_t inch = 0;
};

struct Settings {
    int16_t rf = 0;
    float displayDelay = 0, range = 100;
    int32_t count = 401;
    float velocity = 5920, probeDelay = 0, aStart = 0, aWidth = 100;
    int16_t threshold = 20;
};

struct Dac {
    int16_t hasCurve = 0, curve = 0;
    std::vector<int16_t> points; // empty or 400
};

struct Colouring {
    int16_t mode = 0, numberOfColors = 13, interval = 1, origin = 1;
};

struct TofPoint {
    float l = 0, x = 0, db = 0;
};

inline constexpr mapimaging::BlockKind kBlockKind{{'S', 'L', 'V', '1'}, 1};

struct ShadowMap {
    Geometry geometry;
    Settings settings;
    Dac dac;
    float reference = 0; // the first echo's level, 0 before it
    Colouring colouring;
    mapimaging::MapGrid grid{300, 100, 2};
    std::vector<TofPoint> points;

    void resetGrid();
    QByteArray payload() const;
    static std::optional<ShadowMap> fromPayload(QByteArrayView payload);
};

// The level (0 … 511, RF up to 1022) of the first back-wall echo inside
// gate A: the highest point of the first run of points above the
// threshold; nothing when no point there exceeds it.
std::optional<double> echoLevel(std::span<const int16_t> trace, const Settings& s);
// The level of the highest point inside gate A, above the threshold or not;
// nothing when the gate holds no point above 0.
std::optional<double> gateLevel(std::span<const int16_t> trace, const Settings& s);
// The attenuation of an echo against the reference in dB, held to the
// scale: 20 log10(level / reference), at most +40, at least -40; no echo
// is the whole scale down (-40).
float attenuationDb(std::optional<double> level, double reference);

} // namespace selvane
