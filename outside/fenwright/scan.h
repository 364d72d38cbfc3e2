#pragma once
// What Fenwright keeps of a nozzle scan: the set-up it was given, the probe's
// ticks with their traces and the indications, and its two blocks.
//
// Both blocks are little-endian, with a four-byte magic ("FNW1", "FNW2") and a
// 16-bit version (1):
//   image block: the weld (base, weld width, weld thickness, skip distance,
//     scan index as singles; above-weld and inch flags 16-bit), the A-scan
//     area (4 x 16-bit), the layout (4 x 16-bit), the probe set-up (12
//     singles), the DAC point count (0 or 400, 16-bit) and the points, the
//     tick count (32-bit), then per tick L, X, |swivel|, swivel (singles),
//     noise flag and level (16-bit), trace length (16-bit, at most 1024) and
//     the trace.
//   defect block: the indication count (32-bit), then per indication L, X,
//     depth (singles) and size class (16-bit).
// A reader checks every count against the bytes left and refuses the whole
// block when anything does not fit or bytes are left over.
#include <outside/volumeimaging/acrossweld.h>
#include <outside/volumeimaging/recording.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace fenwright {

using volumeimaging::Indication;
using volumeimaging::Tick;

struct Weld {
    float base = 0, width = 0, thickness = 0, skipDistance = 0, scanIndex = 0;
    int16_t aboveWeld = 0, inch = 0;
    bool operator==(const Weld&) const = default;

    // The imaged zone handed as the skip distance, never shorter than the weld.
    float reach() const;
    // The views run across from the weld's far edge (L 0), where the indications count from, to the
    // probe's farthest place: the zero edge lies at the weld width.
    float viewReach() const;
    volumeimaging::AcrossWeld across() const { return {width}; }
    // The probe's place across as the windows hand it (beside the weld the front's distance from the zero
    // edge; over it, the index point's already from the far edge: the windows add the weld width) in that frame.
    float probeAcross(float handed) const { return aboveWeld ? handed : across().fromZeroEdge(handed); }
    // A nozzle without circumference (base), weld width or thickness is drawn as empty frames.
    bool drawable() const;
};

struct Scan : volumeimaging::Recording {
    Weld weld;
    std::array<int16_t, 4> ascanArea{}; // left, width, height, top (pixels)
    std::array<int16_t, 4> layout{};
    std::array<float, 12> probe{};
    std::vector<int16_t> dac; // empty or 400 points
};

QByteArray imageBlock(const Scan& scan);
QByteArray defectBlock(const Scan& scan);
// The set-up and ticks of an image block, or nothing when anything in it does not fit.
std::optional<Scan> readImageBlock(QByteArrayView block);
// The indications of a defect block and, into `ticks`, the tick each came with.
std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block, std::vector<uint32_t>* ticks = nullptr);

} // namespace fenwright
