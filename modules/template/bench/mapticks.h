#pragma once
// The acquisition tick of an on-line map window as the operator waits for it:
// the simulated probe moved one step of a raster over the map's field, the
// window's tick, and every paint the tick causes (the window's updates drawn
// and shown). state.range(0) ticks are taken first (untimed, painted at the
// end), so that the map holds what a scan of that length leaves in it. The
// figure is the processor time of a tick; the budget 0.5 ms.
#include "figures.h"

#include <com/dispatch.h>
#include <outside/corvex2006/interface/corvex2006.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tmpl::bench {

// The probe's steps over the field of a map (its extent along L and X, read
// from the control), in the probe's own units: L from the module's zero, both
// in its unit factor. Rows of `across` steps, one cell-sized step apart.
class FieldRaster {
public:
    FieldRaster(QObject* map, float lZero, float factor) : z_(lZero), f_(factor > 0 ? factor : 1)
    {
        const QStringList extent = vb::CStr(com::invoke(map, u"MapField", com::CallKind::Get)).split(u' ');
        l_ = extent.value(0).toDouble();
        x_ = extent.value(1).toDouble();
    }
    bool empty() const { return !(l_ > 0) || !(x_ > 0); }
    // Step i: L runs along a row, X steps at each row's end; the field is
    // covered in about 20 000 steps and then gone over again.
    void moveTo(corvex2006::_Probe& probe, int64_t i) const
    {
        const double step = std::max(std::sqrt(l_ * x_ / 20000), 1e-3);
        const int64_t across = std::max<int64_t>(1, int64_t(l_ / step));
        const int64_t down = std::max<int64_t>(1, int64_t(x_ / step));
        const double l = (double(i % across) + 0.5) * step, x = (double((i / across) % down) + 0.5) * step;
        probe.MoveTo(float(x * f_), float(z_ + l * f_));
    }

private:
    float z_, f_;
    double l_ = 0, x_ = 0;
};

inline void mapTicks(benchmark::State& state, corvex2006::_Probe& probe, const FieldRaster& raster,
                     const std::function<void()>& tick, QObject* map,
                     const QString& drawCall = QStringLiteral("DrawIndication"))
{
    if (raster.empty()) {
        state.SkipWithError("the map has no field");
        return;
    }
    // The ticks come from here only: the map's own 40 ms tick (which the virtual
    // clock of the benchmark lets fire at every paint) would double them.
    com::invoke(map, u"PauseScan", com::CallKind::Method);
    int64_t i = 0;
    for (; i < state.range(0); ++i) {
        raster.moveTo(probe, i);
        tick();
    }
    const auto draws = [&] {
        return vb::CStr(com::invoke(map, u"CallLog", com::CallKind::Get)).split(u'\n').filter(drawCall).size();
    };
    const qsizetype before = draws();
    paintedTicks(state, [&] {
        raster.moveTo(probe, i++);
        tick();
    });
    const qsizetype after = draws();
    state.counters["drawn"] = double(after);
    // One drawing call for each timed tick: no tick runs that is not timed.
    state.counters["timed_draws"] = double(after - before);
}

} // namespace tmpl::bench
