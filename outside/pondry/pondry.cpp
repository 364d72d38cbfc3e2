/*
 * Counts calls in an atomic, so concurrent callers lose no increment.
 */
#include "pondry.h"

#include <atomic>

namespace pondry {

namespace {
std::atomic<int> calls{0};
} // namespace

bool AllowDGSSave()
{
    ++calls;
    return true;
}

int allowDGSSaveCalls()
{
    return calls.load();
}

} // namespace pondry
