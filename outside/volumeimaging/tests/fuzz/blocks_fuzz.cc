// Fuzz target of a control's block readers: BLOCK_HEADER declares them,
// READ_IMAGE and WRITE_IMAGE read and write its image block (or its file),
// READ_DEFECTS and WRITE_DEFECTS, where it has one, its defect block (written
// from a scan holding the indications). Whatever the bytes, a reader stays
// inside them and either refuses the block or gives one that writes back to
// the same bytes (a defect block of the earlier layout: to one that reads the same).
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
        const QByteArray again = WRITE_DEFECTS(s);
        // A version 1 block (no ticks) is written back in the current layout, which reads the same.
        if (bytes.size() > 4 && bytes[4] == 1) {
            // Same records (compared as bytes: a NaN is a NaN), every tick unknown, and it round-trips.
            const qsizetype records = qsizetype(indications->size()) * volumeimaging::kIndicationBytes;
            std::vector<uint32_t> againTicks;
            const auto reread = READ_DEFECTS(again, &againTicks);
            if (!reread || reread->size() != indications->size() ||
                again.mid(10, records) != bytes.sliced(10, records).toByteArray() ||
                againTicks != std::vector<uint32_t>(ticks.size(), volumeimaging::kNoTick) || ticks.size() != reread->size())
                std::abort();
        } else if (again != bytes) {
            std::abort();
        }
    }
#endif
    return 0;
}
