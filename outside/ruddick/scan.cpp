/*
 * Turns a Scan into its two byte blocks and back. The writer and the reader of block 1 walk the
 * same fields in the same order, so a field added on one side must be added at the same place on
 * the other. Block 2 goes through the shared indication routines, told apart by its own magic.
 */
#include "scan.h"


namespace ruddick {

namespace {

using Writer = volumeimaging::BlockWriter;
using Reader = volumeimaging::BlockReader;

constexpr char kImageMagic[4] = {'R', 'D', 'K', '1'};
constexpr char kDefectMagic[4] = {'R', 'D', 'K', '2'};
constexpr uint16_t kVersion = 1;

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
    if (!r.i16s(s.ascanArea) || !r.i16s(s.layout) || !r.f32s(s.probe))
        return std::nullopt;
    uint32_t ticks = 0;
    // The count has to be read before the ticks it announces. The final atEnd refuses a block with
    // bytes left over, so an accepted block was used up to its last byte.
    if (!volumeimaging::readDac(r, s.dac) || !r.u32(ticks) || !volumeimaging::readTracedTicks(r, ticks, s.ticks) ||
        !r.atEnd())
        return std::nullopt;
    return s;
}

std::optional<std::vector<Indication>> readDefectBlock(QByteArrayView block, std::vector<uint32_t>* ticks)
{
    return volumeimaging::readIndicationBlock(kDefectMagic, block, ticks);
}

} // namespace ruddick
