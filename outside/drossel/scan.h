#pragma once
// What Drossel keeps of an expert scan: the set-up it was given, the probe's
// ticks with their traces, the raw-data B-scans it stored and the
// indications, and its two blocks.
//
// Both blocks are little-endian, with a four-byte magic ("DRS1", "DRS2") and a
// 16-bit version (1):
//   image block: the geometry (unit 16-bit; base, weld width, weld thickness,
//     scan index, skip distance as singles; above-weld flag and skip number
//     16-bit; probe angle single), the weld section (top root, bottom root,
//     bead width, swivel limit as singles), the noise check flag (16-bit), the
//     probe set-up (12 singles), the DAC point count (0 or 400, 16-bit) and the
//     points, the tick count (32-bit) and the ticks (L = position along the
//     scan, X = across the weld, |swivel|, swivel as singles; noise flag,
//     level, trace length 16-bit; the trace), then the B-scan count (32-bit)
//     and per B-scan its position and probe front (singles), display and curve mode (16-bit),
//     its DAC points (count and points as above), the points per column
//     (16-bit, at most 1024), the column count (32-bit) and the columns (each the
//     probe's position across the weld as a single, then its points).
//   defect block: the indication count (32-bit), then per indication the
//     position along the scan, across the weld, the depth (singles) and the
//     size class (16-bit).
// A reader checks every count against the bytes left and refuses the whole
// block when anything does not fit or bytes are left over.
#include <outside/volumeimaging/recording.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace drossel {

using volumeimaging::Indication;
using volumeimaging::Tick;

// SetupGeometry's values, and the weld section the parameter objects give.
struct Geometry {
    int16_t unit = 0; // 0 mm, 1 in
    float base = 0, weldWidth = 0, weldThick = 0, scanIndex = 0, skipDistance = 0;
    int16_t aboveWeld = 0, skipNo = 0;
    float probeAngle = 0;
    float topRoot = 0, bottomRoot = 0, beadWidth = 0, swivelLimit = -1;
    bool operator==(const Geometry&) const = default;

    // A scan without a base, weld width or thickness draws empty frames.
    bool drawable() const;
    // Across the weld the views run from one weld width before it to the skip distance past it.
    float crossMin() const { return -weldWidth; }
    float crossMax() const;
    // Depth runs from the surface to the bottom of the root bead.
    float depthMax() const;
};

// A raw-data B-scan: one column per trace, taken at `position` along the scan.
struct BScan {
    float position = 0, xValue = 0; // along the scan; the probe front the capture started with
    int16_t display = 0, curveMode = 0;
    std::vector<int16_t> dac;  // empty or 400 points
    int16_t points = 0;        // per column
    std::vector<int16_t> data; // columns one after another
    std::vector<float> cross;  // each column's probe position across the weld, as the window handed it
    bool operator==(const BScan&) const = default;

    int32_t columns() const { return int32_t(cross.size()); }
    // Takes the first `points` values of a trace (zeros where it is shorter), taken at `across`.
    void addColumn(std::span<const int16_t> trace, float across);
    void clearColumns()
    {
        data.clear();
        cross.clear();
    }
};

inline constexpr int kMaxColumns = 4096;
inline constexpr int kMaxBScans = 32;
inline constexpr size_t kMaxTicks = 120000;

struct Scan : volumeimaging::Recording {
    Geometry geometry;
    int16_t noiseCheck = 0;
    std::array<float, 12> probe{};
    std::vector<int16_t> dac; // empty or 400 points
    std::vector<BScan> bscans;
};

QByteArray imageBlock(const Scan& scan);
QByteArray defectBlock(const Scan& scan);
// The set-up, ticks and B-scans of an image block, or nothing when anything in it does not fit.
std::optional<Scan> readImageBlock(QByteArrayView block);
// The indications of a defect block and, into `ticks`, the tick each came with.
std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block, std::vector<uint32_t>* ticks = nullptr);

} // namespace drossel
