// One acquisition tick of the plate-crossing on-line imaging window on the
// simulated instrument: the tick alone (at most 2 ms of CPU) and with the
// imaging control's repaint, at the end of scans of 2000 and 20000 ticks.
#include "inspform_brisel.h"

#include <bench/inspformbench.h>

namespace {

using brisel06::InspForm;
using tmpl::bench::kTimedTicks;
using tmpl::bench::recording;

void BM_PlateTick(benchmark::State& state)
{
    recording<InspForm>(state, [](InspForm& form) { form.Fenwright1_ScanTick(); });
}
BENCHMARK(BM_PlateTick)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

void BM_PlateTickDrawn(benchmark::State& state)
{
    recording<InspForm>(state, [](InspForm& form) {
        form.Fenwright1_ScanTick();
        form.controlNamed(QStringLiteral("Fenwright1"))->widget()->repaint();
    });
}
BENCHMARK(BM_PlateTickDrawn)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

} // namespace
