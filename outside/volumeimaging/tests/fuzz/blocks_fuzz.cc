// Fuzz target of a control's block readers: BLOCK_HEADER declares them,
// READ_IMAGE and WRITE_IMAGE read and write its image block (or its file),
// READ_DEFECTS and WRITE_DEFECTS, where it has one, its defect block (written
// from a scan holding the indications). Whatever the bytes, a reader stays
// inside them and either refuses the block or gives one that writes back to
// the same bytes.
#include BLOCK_HEADER

#include <outside/volumeimaging/recording.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// A tick keeps no longer trace than a control records.
template <class Scan>
void checkTraces(const Scan& scan)
{
    if constexpr (requires { scan.ticks; }) {
        for (const auto& t : scan.ticks)
            if (t.trace.size() > size_t(volumeimaging::kMaxTrace))
                std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    using Scan = std::decay_t<decltype(*READ_IMAGE(bytes))>;
    if (const auto scan = READ_IMAGE(bytes)) {
        checkTraces(*scan);
        if (WRITE_IMAGE(*scan) != bytes)
            std::abort();
    }
#ifdef READ_DEFECTS
    std::vector<uint32_t> ticks;
    if (const auto indications = READ_DEFECTS(bytes, &ticks)) {
        Scan s;
        s.indications = *indications;
        s.indicationTicks = ticks;
        if (WRITE_DEFECTS(s) != bytes)
            std::abort();
    }
#endif
    return 0;
}
