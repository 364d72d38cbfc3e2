/*
 * Reads and writes the parts of a scan's blocks: ticks with traces, DAC curves and indications.
 * Each writer has a reader that takes the same fields in the same order, so the two must change
 * together. The readers share the position of the BlockReader they are given and stop at the first
 * count or value that does not fit, which can leave the output part filled.
 */
#include "recording.h"

namespace volumeimaging {

bool BlockReader::magic(const char (&m)[4])
{
    // The position moves only on a match, so a refused magic leaves the reader where it was.
    if (!has(4) || std::memcmp(b_.data() + pos_, m, 4) != 0)
        return false;
    pos_ += 4;
    return true;
}

bool BlockReader::f32(float& v)
{
    uint32_t bits;
    if (!get(bits))
        return false;
    std::memcpy(&v, &bits, 4);
    return true;
}

void writeTracedTicks(BlockWriter& w, const std::vector<Tick>& ticks)
{
    // A full scan is megabytes: its room is taken once.
    qsizetype bytes = w.out.size();
    for (const Tick& t : ticks)
        bytes += kTracedTickBytes + 2 * qsizetype(t.trace.size());
    w.out.reserve(bytes);
    for (const Tick& t : ticks) {
        for (float v : {t.l, t.x, t.swivelAbs, t.swivel})
            w.f32(v);
        w.i16(t.noise);
        w.i16(t.level);
        w.u16(uint16_t(t.trace.size()));
        w.i16s(t.trace);
    }
}

bool readTracedTicks(BlockReader& r, uint64_t count, std::vector<Tick>& out)
{
    // 22 bytes is a tick with an empty trace, the least one can take, so this bounds the resize
    // below; each trace's length is checked as it is reached.
    if (!r.fits(count, kTracedTickBytes))
        return false;
    out.resize(size_t(count));
    for (Tick& t : out) {
        uint16_t n = 0;
        if (!r.f32(t.l) || !r.f32(t.x) || !r.f32(t.swivelAbs) || !r.f32(t.swivel) || !r.i16(t.noise) ||
            !r.i16(t.level) || !r.u16(n) || n > kMaxTrace || !r.fits(n, 2))
            return false;
        t.trace.resize(n);
        r.i16s(t.trace);
    }
    return true;
}

void writeDac(BlockWriter& w, const std::vector<int16_t>& dac)
{
    w.u16(uint16_t(dac.size()));
    w.i16s(dac);
}

bool readDac(BlockReader& r, std::vector<int16_t>& dac)
{
    uint16_t n = 0;
    if (!r.u16(n) || (n != 0 && n != kDacPoints) || !r.fits(n, 2))
        return false;
    dac.resize(n);
    return r.i16s(dac);
}

void writeIndications(BlockWriter& w, const std::vector<Indication>& indications)
{
    for (const Indication& d : indications) {
        w.f32(d.l);
        w.f32(d.x);
        w.f32(d.depth);
        w.i16(d.size);
    }
}

bool readIndications(BlockReader& r, uint64_t count, std::vector<Indication>& out)
{
    if (!r.fits(count, kIndicationBytes))
        return false;
    out.resize(size_t(count));
    for (Indication& d : out) {
        // These results need no check: fits() has found 14 bytes for each record, and the four
        // reads take exactly 14.
        r.f32(d.l);
        r.f32(d.x);
        r.f32(d.depth);
        r.i16(d.size);
        if (d.size < 0 || d.size >= kLevels)
            return false;
    }
    return true;
}

QByteArray indicationBlock(const char (&magic)[4], const std::vector<Indication>& indications,
                           const std::vector<uint32_t>& ticks)
{
    BlockWriter w;
    w.raw(magic, 4);
    w.u16(2);
    w.u32(uint32_t(indications.size()));
    writeIndications(w, indications);
    // A tick list shorter than the indications is filled up with kNoTick, so the reader finds one
    // entry for each record.
    for (size_t i = 0; i < indications.size(); ++i)
        w.u32(i < ticks.size() ? ticks[i] : kNoTick);
    return w.out;
}

std::optional<std::vector<Indication>> readIndicationBlock(const char (&magic)[4], QByteArrayView block,
                                                           std::vector<uint32_t>* ticks)
{
    BlockReader r(block);
    uint16_t version = 0;
    uint32_t count = 0;
    std::vector<Indication> out;
    if (!r.magic(magic) || !r.u16(version) || (version != 1 && version != 2) || !r.u32(count) ||
        !readIndications(r, count, out))
        return std::nullopt;
    // Version 1, written before indications kept their ticks: none known.
    std::vector<uint32_t> of(count, kNoTick);
    if (version == 2) {
        if (!r.fits(count, 4))
            return std::nullopt;
        for (uint32_t& t : of)
            r.u32(t);
    }
    // Left-over bytes refuse the block: with two indications, version 2 ends at 10 + 28 + 8 = 46
    // bytes and version 1 at 38.
    if (!r.atEnd())
        return std::nullopt;
    // Reached only when the whole block was good, so a refused one leaves the caller's list as it
    // was.
    if (ticks)
        *ticks = std::move(of);
    return out;
}

} // namespace volumeimaging
