#include "scan.h"


namespace ruddick {

namespace {

using Writer = volumeimaging::BlockWriter;
using Reader = volumeimaging::BlockReader;

constexpr char kImageMagic[4] = {'R', 'D', 'K', '1'};
constexpr char kDefectMagic[4] = {'R', 'D', 'K', '2'};
constexpr uint16_t kVersion = 1;

constexpr qsizetype kTickFixedBytes = 4 * 4 + 2 + 2 + 2;
constexpr qsizetype kIndicationBytes = 3 * 4 + 2;

} // namespace

QByteArray imageBlock(const Scan& scan)
{
    Writer w;
    w.raw(kImageMagic, 4);
    w.u16(kVersion);
    const WeldSetup& g = scan.weld;
    for (float v : {g.length, g.width, g.haz, g.thickness, g.zoneLimit, g.scanIndex})
        w.f32(v);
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
        for (float v : {t.l, t.x, t.swivelAbs, t.swivel})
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
    Writer w;
    w.raw(kDefectMagic, 4);
    w.u16(kVersion);
    w.u32(uint32_t(scan.indications.size()));
    for (const Indication& d : scan.indications) {
        w.f32(d.l);
        w.f32(d.x);
        w.f32(d.depth);
        w.i16(d.size);
    }
    return w.out;
}

std::optional<Scan> readImageBlock(QByteArrayView block)
{
    Reader r(block);
    uint16_t version = 0;
    if (!r.magic(kImageMagic) || !r.u16(version) || version != kVersion)
        return std::nullopt;
    Scan s;
    WeldSetup& g = s.weld;
    for (float* v : {&g.length, &g.width, &g.haz, &g.thickness, &g.zoneLimit, &g.scanIndex})
        if (!r.f32(*v))
            return std::nullopt;
    if (!r.i16(g.inch))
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
    uint16_t dacCount = 0;
    if (!r.u16(dacCount) || (dacCount != 0 && dacCount != kDacPointsInBlock) || !r.has(qsizetype(dacCount) * 2))
        return std::nullopt;
    s.dac.resize(dacCount);
    for (int16_t& v : s.dac)
        r.i16(v);
    uint32_t ticks = 0;
    if (!r.u32(ticks) || !r.fits(ticks, kTickFixedBytes))
        return std::nullopt;
    s.ticks.resize(ticks);
    for (Tick& t : s.ticks) {
        uint16_t n = 0;
        if (!r.f32(t.l) || !r.f32(t.x) || !r.f32(t.swivelAbs) || !r.f32(t.swivel) || !r.i16(t.noise) ||
            !r.i16(t.level) || !r.u16(n) || n > kMaxTrace || !r.has(qsizetype(n) * 2))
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
    Reader r(block);
    uint16_t version = 0;
    uint32_t count = 0;
    if (!r.magic(kDefectMagic) || !r.u16(version) || version != kVersion || !r.u32(count) ||
        !r.fits(count, kIndicationBytes))
        return std::nullopt;
    std::vector<Indication> out(count);
    for (Indication& d : out) {
        r.f32(d.l);
        r.f32(d.x);
        r.f32(d.depth);
        r.i16(d.size);
        if (d.size < 0 || d.size > 12)
            return std::nullopt;
    }
    if (!r.atEnd())
        return std::nullopt;
    return out;
}

} // namespace ruddick
