#pragma once
// A full scan of the multi-view map control, for the benchmarks that store
// and reopen one: a 200 x 100-cell map over a 200 mm base and a 100 mm
// region, every cell read once.
#include <outside/tarrant/scandata.h>

#include <QByteArray>

namespace module_e2e {

inline constexpr int kFullMapCells = 200 * 100;

// The map's payload, not yet framed as a block.
inline QByteArray fullEchoMap()
{
    tarrant::ScanData scan;
    scan.geometry.arcBase = 200;
    scan.geometry.regionWidth = 100;
    scan.geometry.scanIndex = 1;
    scan.resetMaps();
    for (int l = 0; l < 200; ++l)
        for (int x = 0; x < 100; ++x)
            scan.record(float(l) + 0.5f, float(x) + 0.5f, {float(10 + (l + x) % 30), float((l * x) % 40 - 20)});
    scan.ticks = kFullMapCells;
    return scan.payload();
}

} // namespace module_e2e
