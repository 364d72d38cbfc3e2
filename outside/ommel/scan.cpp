/*
 * Turns a scan into its byte block and back, and decides whether a weld can be drawn at all.
 * imageBlock and readImageBlock walk the same fields in the same order, so a change to one needs
 * the same change in the other. The reader fills a local Scan and returns it only when the whole
 * block has been accepted.
 */
#include "scan.h"

#include <cmath>

namespace ommel {

namespace {

constexpr char kMagic[4] = {'O', 'M', 'L', '1'};
constexpr uint16_t kVersion = 1;
// L, X and swivel as singles and the 16-bit noise flag, 14 bytes; it must match what imageBlock
// writes per tick.
constexpr qsizetype kTickBytes = 3 * 4 + 2;

} // namespace

bool Geometry::drawable() const
{
    // The finite test also turns away NaN and infinity. A zone of 0 is accepted below, a negative
    // one is not.
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    return positive(weldLength) && positive(weldWidth) && positive(weldThick) && std::isfinite(haz) && haz >= 0;
}

QByteArray imageBlock(const Scan& scan)
{
    volumeimaging::BlockWriter w;
    w.raw(kMagic, 4);
    w.u16(kVersion);
    w.u32(uint32_t(scan.ticks.size()));
    w.u32(uint32_t(scan.indications.size()));
    const Geometry& g = scan.geometry;
    for (float v : {g.weldLength, g.weldWidth, g.haz, g.weldThick, g.scanIndex, g.probeWidth})
        w.f32(v);
    w.i16(g.probeAngle);
    w.f32(g.xValue);
    w.i16(g.respectAngle);
    w.f32(g.skipHalf);
    w.i32(g.unit);
    for (const Tick& t : scan.ticks) {
        w.f32(t.l);
        w.f32(t.x);
        w.f32(t.swivel);
        w.i16(t.noise);
    }
    volumeimaging::writeIndications(w, scan.indications);
    return w.out;
}

std::optional<Scan> readImageBlock(QByteArrayView block)
{
    volumeimaging::BlockReader r(block);
    uint16_t version = 0;
    uint32_t ticks = 0, indications = 0;
    if (!r.magic(kMagic) || !r.u16(version) || version != kVersion || !r.u32(ticks) || !r.u32(indications))
        return std::nullopt;
    Scan s;
    Geometry& g = s.geometry;
    for (float* v : {&g.weldLength, &g.weldWidth, &g.haz, &g.weldThick, &g.scanIndex, &g.probeWidth})
        if (!r.f32(*v))
            return std::nullopt;
    if (!r.i16(g.probeAngle) || !r.f32(g.xValue) || !r.i16(g.respectAngle) || !r.f32(g.skipHalf) || !r.i32(g.unit))
        return std::nullopt;
    // Both counts against the bytes left, before anything is made for them.
    if (!r.fits(ticks, kTickBytes) ||
        !r.fits(uint64_t(ticks) * kTickBytes + uint64_t(indications) * volumeimaging::kIndicationBytes, 1))
        return std::nullopt;
    s.ticks.resize(ticks);
    // The reads go unchecked because the counts were already held against the bytes left.
    for (Tick& t : s.ticks) {
        r.f32(t.l);
        r.f32(t.x);
        r.f32(t.swivel);
        r.i16(t.noise);
        t.swivelAbs = std::fabs(t.swivel);
    }
    // Bytes left over after the last indication also refuse the block.
    if (!volumeimaging::readIndications(r, indications, s.indications) || !r.atEnd())
        return std::nullopt;
    return s;
}

} // namespace ommel
