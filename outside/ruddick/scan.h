#pragma once
// What the imaging control keeps of a scan: the recording (ticks with their
// traces, block 1; indications, block 2) and the set-up it was given, and the
// two blocks in our own format.
//
// Both blocks are little-endian: a four-byte magic ("RDK1", "RDK2"), a 16-bit
// version (1), then the counts and records below. A reader checks every
// count against the bytes that remain and refuses the whole block otherwise.
//   block 1: weld set-up (6 singles, 16-bit inch flag), A-scan area (4 x
//            16-bit), layout (5 x 16-bit), probe set-up (12 singles), DAC
//            point count (0 or 400, 16-bit) and the points, tick count
//            (32-bit), then per tick L, X, |swivel|, swivel (singles), noise
//            flag and level (16-bit), trace length (16-bit) and the trace.
//   block 2: indication count (32-bit), then per indication L, X, depth
//            (singles) and size class (16-bit).
#include <outside/volumeimaging/recording.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ruddick {

using volumeimaging::Indication;
using volumeimaging::kMaxTrace;
using volumeimaging::Tick;

struct WeldSetup {
    float length = 0, width = 0, haz = 0, thickness = 0, zoneLimit = 0, scanIndex = 0;
    int16_t inch = 0;
    bool operator==(const WeldSetup&) const = default;
};

struct Scan : volumeimaging::Recording {
    WeldSetup weld;
    std::array<int16_t, 4> ascanArea{};
    std::array<int16_t, 5> layout{};
    std::array<float, 12> probe{};
    std::vector<int16_t> dac; // empty or 400 points
};

QByteArray imageBlock(const Scan& scan);
QByteArray defectBlock(const Scan& scan);
// The set-up and ticks of a block 1, or nothing when the block is damaged.
std::optional<Scan> readImageBlock(QByteArrayView block);
// The indications of a defect block and, into `ticks`, the tick each came with.
std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block, std::vector<uint32_t>* ticks = nullptr);

} // namespace ruddick
