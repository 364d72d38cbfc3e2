#pragma once
// The scan length of a benchmark: the full one under tools/bench
// (SORVIK_BENCH_FULL set), a hundredth of it in the test suite's short pass,
// so that the suite notices a benchmark that stops working and stays quick.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tmpl::bench {

inline int64_t scanLength(int64_t full)
{
    return std::getenv("SORVIK_BENCH_FULL") ? full : std::max<int64_t>(1, full / 100);
}

} // namespace tmpl::bench
