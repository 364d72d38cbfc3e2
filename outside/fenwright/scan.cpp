/*
 * Turns a nozzle scan into its image and defect blocks and back, and works out how far across the
 * weld the pictures reach. Writer and reader walk the same fields in the same order and share the
 * magics and the version, so a change to one must be made in the other. The image reader fills a
 * local Scan and hands it over only when the whole block fits.
 */
#include "scan.h"

#include <algorithm>
#include <cmath>

namespace fenwright {

namespace {

using volumeimaging::BlockReader;
using volumeimaging::BlockWriter;

constexpr char kImageMagic[4] = {'F', 'N', 'W', '1'};
constexpr char kDefectMagic[4] = {'F', 'N', 'W', '2'};
constexpr uint16_t kVersion = 1;

// Rejects NaN and infinity as well as zero and negatives.
bool positive(float v) { return std::isfinite(v) && v > 0; }

} // namespace

float Weld::reach() const { return std::max(skipDistance, width); }

// With width 20 and skip distance 80 this is 100 beside the weld and 80 above it.
float Weld::viewReach() const { return aboveWeld ? reach() : width + std::max(skipDistance, 0.0f); }

// A NaN skip distance passes through std::max in reach(), so the last test refuses it even with a
// good width.
bool Weld::drawable() const { return positive(base) && positive(width) && positive(thickness) && positive(reach()); }

QByteArray imageBlock(const Scan& scan)
{
    BlockWriter w;
    w.raw(kImageMagic, 4);
    w.u16(kVersion);
    const Weld& g = scan.weld;
    for (float v : {g.base, g.width, g.thickness, g.skipDistance, g.scanIndex})
        w.f32(v);
    w.i16(g.aboveWeld);
    w.i16(g.inch);
    w.i16s(scan.ascanArea);
    w.i16s(scan.layout);
    w.f32s(scan.probe);
    volumeimaging::writeDac(w, scan.dac);
    w.u32(uint32_t(scan.ticks.size()));
    volumeimaging::writeTracedTicks(w, scan.ticks);
    return w.out;
}

QByteArray defectBlock(const Scan& scan) { return volumeimaging::indicationBlock(kDefectMagic, scan.indications, scan.indicationTicks); }

std::optional<Scan> readImageBlock(QByteArrayView block)
{
    BlockReader r(block);
    uint16_t version = 0;
    if (!r.magic(kImageMagic) || !r.u16(version) || version != kVersion)
        return std::nullopt;
    Scan s;
    Weld& g = s.weld;
    for (float* v : {&g.base, &g.width, &g.thickness, &g.skipDistance, &g.scanIndex})
        if (!r.f32(*v))
            return std::nullopt;
    if (!r.i16(g.aboveWeld) || !r.i16(g.inch))
        return std::nullopt;
    if (!r.i16s(s.ascanArea) || !r.i16s(s.layout) || !r.f32s(s.probe))
        return std::nullopt;
    uint32_t ticks = 0;
    if (!volumeimaging::readDac(r, s.dac) || !r.u32(ticks) || !volumeimaging::readTracedTicks(r, ticks, s.ticks) ||
        !r.atEnd())
        return std::nullopt;
    return s;
}

std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block, std::vector<uint32_t>* ticks)
{
    return volumeimaging::readIndicationBlock(kDefectMagic, block, ticks);
}

} // namespace fenwright
