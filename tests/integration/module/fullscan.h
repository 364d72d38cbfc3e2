#pragma once
// A full scan in the imaging control's format, for the benchmarks that store
// and reopen one: the probe along 500 mm of weld on both sides, a 400-point
// trace at every tick, and 500 indications.
#include <modules/template/bench/scantick.h>
#include <outside/ruddick/scan.h>
#include <testsupport/vbbytes.h>
#include <vb/array.h>

#include <QByteArray>
#include <vector>

namespace module_e2e {

inline ruddick::Scan fullScan(int ticks)
{
    ruddick::Scan scan;
    scan.weld = {500, 20, 0, 20, 27, 1, 0};
    for (int i = 0; i < ticks; ++i) {
        ruddick::Tick t;
        t.l = float(i % 1000) / 2;
        t.x = i < 1000 ? 12 : -12;
        t.swivelAbs = float(i % 7);
        t.swivel = t.swivelAbs;
        tmpl::bench::fillScanTick(t, i);
        scan.ticks.push_back(std::move(t));
    }
    for (int i = 0; i < 500; ++i)
        scan.indications.push_back({float(i), float(i % 2 ? 5 : 15), float(5 + i % 10), int16_t(i % 13)});
    return scan;
}

inline vb::Array<uint8_t> bytes(const QByteArray& block)
{
    return testsupport::vbBytes(block);
}

} // namespace module_e2e
