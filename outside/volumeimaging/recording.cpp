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

} // namespace volumeimaging
