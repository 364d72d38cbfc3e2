#include "vb/block.h"

#include <sys/mman.h>

#include <vector>

namespace vb {

Array<uint8_t> ZeroedBlock(int32_t count)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    std::vector<uint8_t> bytes;
    if (count >= int32_t(2 * kLargePage)) {
        // Reserved but not yet touched: the advice is taken before the zeros
        // are written. Only the whole large pages inside the block are asked for.
        bytes.reserve(size_t(count));
        const uintptr_t begin = (uintptr_t(bytes.data()) + kLargePage - 1) & ~(kLargePage - 1);
        const uintptr_t end = (uintptr_t(bytes.data()) + uintptr_t(count)) & ~(kLargePage - 1);
        if (end > begin)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE); // advice only: failure is harmless
    }
    bytes.resize(size_t(count));
    return Array<uint8_t>::fromVector(std::move(bytes));
}

} // namespace vb
