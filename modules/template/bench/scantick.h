#pragma once
// The readings of tick i of a benchmark's full scan, whatever imaging
// control's tick it is: no noise reading, the level going round the 13
// colours, and a 400-point trace whose echo walks over 40 points.
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tmpl::bench {

template <class Tick>
void fillScanTick(Tick& t, int i)
{
    t.noise = -1;
    t.level = int16_t(i % 13);
    t.trace.resize(400);
    for (int k = 0; k < 400; ++k)
        t.trace[size_t(k)] = int16_t(200 * std::exp(-std::pow((k - 150 - i % 40) / 6.0, 2)));
}

} // namespace tmpl::bench
