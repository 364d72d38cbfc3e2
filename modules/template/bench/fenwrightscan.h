#pragma once
// A full scan in the nozzle and planar imaging control's format, for the file
// benchmarks that store and reopen one: the probe over 20 mm of weld from
// X = 100 mm on, a 400-point trace at every tick, and 50 indications.
#include "scantick.h"

#include <outside/fenwright/scan.h>

#include <cstdint>
#include <utility>

namespace tmpl::bench {

// `ticks` ticks; aboveWeld as the module's window stores it.
inline fenwright::Scan fenwrightScan(int ticks, int16_t aboveWeld)
{
    fenwright::Scan scan;
    scan.weld = {300, 20, 20, 40, 3, aboveWeld, 0};
    for (int i = 0; i < ticks; ++i) {
        fenwright::Tick t;
        t.l = float(i % 100) / 5;
        t.x = float(100 + i / 100);
        fillScanTick(t, i);
        scan.ticks.push_back(std::move(t));
    }
    for (int i = 0; i < 50; ++i)
        scan.indications.push_back({float(i % 20), float(100 + i % 2), float(5 + i % 10), int16_t(i % 13)});
    return scan;
}

} // namespace tmpl::bench
