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
// A tick without its trace: four singles, noise, level and the trace length.
constexpr qsizetype kTickBytes = 4 * 4 + 3 * 2;

bool positive(float v) { return std::isfinite(v) && v > 0; }

} // namespace

float Weld::reach() const { return std::max(skipDistance, width); }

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
    for (int16_t v : scan.ascanArea)
        w.i16(v);
    for (int16_t v : scan.layout)
        w.i16(v);
    for (float v : scan.probe)
        w.f32(v);
    w.u16(uint16_t(scan.dac.size()));
    for (int16_t v : scan.dac)
        w.i16(v);
    w.u32(uint32_t(scan.ticks.size()));
    for (const Tick& t : scan.ticks) {
        for (float v : {t.x, t.l, t.swivelAbs, t.swivel})
            w.f32(v);
        w.i16(t.noise);
        w.i16(t.level);
        w.u16(uint16_t(t.trace.size()));
        for (int16_t v : t.trace)
            w.i16(v);
    }
    return w.out;
}

QByteArray defectBlock(const Scan& scan)
{
    BlockWriter w;
    w.raw(kDefectMagic, 4);
    w.u16(kVersion);
    w.u32(uint32_t(scan.indications.size()));
    volumeimaging::writeIndications(w, scan.indications);
    return w.out;
}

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
    for (int16_t& v : s.ascanArea)
        if (!r.i16(v))
            return std::nullopt;
    for (int16_t& v : s.layout)
        if (!r.i16(v))
            return std::nullopt;
    for (float& v : s.probe)
        if (!r.f32(v))
            return std::nullopt;
    uint16_t dac = 0;
    if (!r.u16(dac) || (dac != 0 && dac != kDacPointsInBlock) || !r.fits(dac, 2))
        return std::nullopt;
    s.dac.resize(dac);
    for (int16_t& v : s.dac)
        r.i16(v);
    uint32_t ticks = 0;
    if (!r.u32(ticks) || !r.fits(ticks, kTickBytes))
        return std::nullopt;
    s.ticks.resize(ticks);
    for (Tick& t : s.ticks) {
        uint16_t n = 0;
        if (!r.f32(t.x) || !r.f32(t.l) || !r.f32(t.swivelAbs) || !r.f32(t.swivel) || !r.i16(t.noise) ||
            !r.i16(t.level) || !r.u16(n) || n > volumeimaging::kMaxTrace || !r.fits(n, 2))
            return std::nullopt;
        t.trace.resize(n);
        for (int16_t& v : t.trace)
            r.i16(v);
    }
    if (!r.atEnd())
        return std::nullopt;
    return s;
}

std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block)
{
    BlockReader r(block);
    uint16_t version = 0;
    uint32_t count = 0;
    std::vector<Indication> out;
    if (!r.magic(kDefectMagic) || !r.u16(version) || version != kVersion || !r.u32(count) ||
        !volumeimaging::readIndications(r, count, out) || !r.atEnd())
        return std::nullopt;
    return out;
}

} // namespace fenwright
