// One acquisition tick of the plate-crossing on-line imaging window on the
// simulated instrument: the tick alone (at most 2 ms of CPU) and with the
// imaging control's repaint, at the end of scans of 2000 and 20000 ticks.
#include "inspform_brisel.h"

#include <bench/recording.h>
#include <frmback.h>

namespace {

using brisel06::InspForm;

template <class Tick>
void plateScan(benchmark::State& state, Tick tick)
{
    tmpl::bench::recording<tmpl::frmBack, InspForm>(
        state, tmpl::thisModule(), "Ruddick", &InspForm::Fenwright1_ScanTick, tick,
        [](InspForm& form, benchmark::State& s) { s.counters["level"] = form.tickState().level; });
}

void BM_PlateTick(benchmark::State& state)
{
    plateScan(state, [](InspForm& form) { form.Fenwright1_ScanTick(); });
}
BENCHMARK(BM_PlateTick)->Apply(tmpl::bench::tickScanLengths);

void BM_PlateTickDrawn(benchmark::State& state)
{
    plateScan(state, [](InspForm& form) {
        form.Fenwright1_ScanTick();
        form.controlNamed(QStringLiteral("Fenwright1"))->widget()->repaint();
    });
}
BENCHMARK(BM_PlateTickDrawn)->Apply(tmpl::bench::tickScanLengths);

} // namespace
