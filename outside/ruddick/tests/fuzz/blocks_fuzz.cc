// Fuzz target of the imaging control's two block readers (LoadImageData,
// LoadDefectData): whatever the bytes, a reader stays inside them and either
// refuses the block or gives one that writes back to the same bytes.
#include "scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto scan = ruddick::readImageBlock(bytes)) {
        for (const ruddick::Tick& t : scan->ticks)
            if (t.trace.size() > size_t(ruddick::kMaxTrace))
                std::abort();
        if (ruddick::imageBlock(*scan) != bytes)
            std::abort();
    }
    if (const auto indications = ruddick::readDefectBlock(bytes)) {
        ruddick::Scan s;
        s.indications = *indications;
        if (ruddick::defectBlock(s) != bytes)
            std::abort();
    }
    return 0;
}
