#include "recording.h"

namespace volumeimaging {

bool BlockReader::magic(const char (&m)[4])
{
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
        r.f32(d.l);
        r.f32(d.x);
        r.f32(d.depth);
        r.i16(d.size);
        if (d.size < 0 || d.size >= kLevels)
            return false;
    }
    return true;
}

} // namespace volumeimaging
