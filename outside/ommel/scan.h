#pragma once
// What Ommel keeps of a scan: the weld geometry it was given, the probe's
// ticks and the indications, and its image block.
//
// The block is little-endian: magic "OML1", 16-bit version (1), tick count and
// indication count (32-bit each), the geometry (weld length, weld width,
// heat-affected zone, weld thickness, scan index, probe width as singles;
// probe angle 16-bit; X-value single; respect angle 16-bit; skip × 0.5
// single; unit 32-bit), then per tick L, X, swivel (singles) and the noise
// flag (16-bit), then per indication L, X, depth (singles) and the level
// index 0 … 12 (16-bit). The counts must account for every byte of the block.
#include <outside/volumeimaging/recording.h>

#include <cstdint>
#include <optional>

namespace ommel {

using volumeimaging::Indication;
using volumeimaging::Tick;

struct Geometry {
    float weldLength = 0, weldWidth = 0, haz = 0, weldThick = 0, scanIndex = 0, probeWidth = 0;
    int16_t probeAngle = 0;
    float xValue = 0;
    int16_t respectAngle = 0;
    float skipHalf = 0;
    int32_t unit = 0;
    bool operator==(const Geometry&) const = default;

    // A weld without length, width or thickness is drawn as empty frames.
    bool drawable() const;
    // Half the weld band and its heat-affected zone, across the weld centre line (X = 0).
    float halfWeld() const { return weldWidth / 2; }
    float halfZone() const { return weldWidth / 2 + haz; }
    // The X the views reach on either side of the centre line.
    float reach() const { return 2 * halfZone(); }
};

struct Scan : volumeimaging::Recording {
    Geometry geometry;
};

QByteArray imageBlock(const Scan& scan);
// The scan of a block, or nothing when anything in it does not fit.
std::optional<Scan> readImageBlock(QByteArrayView block);

} // namespace ommel
