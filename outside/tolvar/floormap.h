#pragma once
// What the floor-map control keeps: the frame of the map (A-scan range and
// span, microphone base), the palette, the DAC curve, the 51 pulser-receiver
// values and the samples, one per cell of the L × X map, each with the
// trace and angle it was taken with; the rule that turns a sample into a
// level 0 … 254 and the three colour scales; and the control's data block.
//
// The block (framed by mapimaging/appendedblock.h, magic "TLV1", version 1)
// holds, little-endian: range, base (singles), span start and stop
// (doubles), 32-bit RF flag, 32-bit palette, the DAC curve (16-bit code,
// 16-bit point count 0 or 400, the points), the 51 values (singles), the
// map's shape (cell size, 32-bit columns and rows), the 32-bit count of
// samples and each sample: 32-bit column and row, angle (single), 401 16-bit
// points.
#include <outside/mapimaging/appendedblock.h>
#include <outside/mapimaging/trace.h>

#include <QByteArray>
#include <QColor>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tolvar {

inline constexpr mapimaging::BlockKind kBlockKind{{'T', 'L', 'V', '1'}, 1};
// The map is this many cells along each side of the square over the base.
inline constexpr int kCellsPerSide = 100;

// The map's extent as the probe window shows it, over a base of that many mm.
QString floorMapExtent(float baseMm);

struct Sample {
    float angle = 0;
    std::vector<int16_t> trace; // 401 points
};

// The pulser-receiver values of gate A (on, start, width) and of the trace's frame.
inline constexpr size_t kPulserGateASwitch = 12, kPulserGateAStart = 23, kPulserGateAWidth = 24;
inline constexpr size_t kPulserVelocity = 3, kPulserDisplayDelay = 10, kPulserProbeDelay = 31;

struct FloorMap {
    float range = 100, base = 1000;
    double spanStart = 0, spanStop = 100;
    int32_t rf = 0;
    int32_t palette = 0;
    int16_t curveCode = 0;
    std::vector<int16_t> curve; // empty or 400
    std::array<float, 51> pulser{};
    // Samples by cell (column along L, row along X).
    std::map<std::pair<int32_t, int32_t>, Sample> samples;

    float cell() const { return base / float(kCellsPerSide); }
    int32_t cols() const { return kCellsPerSide; }
    int32_t rows() const { return kCellsPerSide; }
    // The cell (column, row) of a position, or nothing outside the map.
    std::optional<std::pair<int32_t, int32_t>> cellOf(float l, float x) const;
    // The frame of the instrument the traces come from: point i of a trace at
    // the sound path (display delay - probe delay) x velocity / 2000 + span
    // x i / 400 from the probe's face, from the values handed with the
    // pulser-receiver values (the span's start when none were handed).
    mapimaging::TraceScreen screen() const;
    // The echo of a trace where the map looks for it: the highest point
    // (RF: twice the distance from 511) inside gate A where the
    // pulser-receiver values have it on, else after the transmit pulse; its
    // sound path, height and index in the trace. None for no point there.
    struct Echo {
        double path;
        int height, index;
    };
    std::optional<Echo> echoOf(std::span<const int16_t> trace) const;
    // The level of a trace: its echo's height over the screen, on 0 … 254
    // counted down from the top (a full-screen echo is level 0, none at all
    // 254); referred to the curve (the curve's height reads 127) when
    // normalised and a curve is there.
    int level(std::span<const int16_t> trace, bool normalised) const;

    QByteArray payload() const;
    static std::optional<FloorMap> fromPayload(QByteArrayView payload);

private:
    // Where the echo is looked for in a trace of `points` points: the places
    // follow from the frame and gate A alone, so they are worked out once and
    // kept until a value they follow (or the trace's length) changes.
    struct EchoPlaces {
        mapimaging::TraceScreen screen;
        size_t points = 0;
        bool gated = false;
        float start = 0, width = 0;
        std::vector<mapimaging::GatePlace> places;
        bool run = false; // the places are points one after another of the trace
    };
    const EchoPlaces& echoPlaces(const mapimaging::TraceScreen& s, size_t points) const;
    mutable std::optional<EchoPlaces> m_places;
};

// The map's field where a cell holds no reading: a pale blue grey, in none of the scales.
inline const QColor kNoReading(208, 216, 232);

// The colour of a level (0 … 254, 0 the strongest) in a palette, as an RGB value of the
// system (red + 256 × green + 65536 × blue).
int32_t scaleColor(int32_t palette, int level);
inline QRgb scaleRgb(int32_t palette, int level)
{
    const uint32_t c = uint32_t(scaleColor(palette, level));
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace tolvar
