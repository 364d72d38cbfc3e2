// One acquisition tick of the on-line imaging window (position, gate,
// measurement, plot, the drawing imaging control) on the simulated
// instrument.
#include "inspformbench.h"

namespace {

using tmpl::InspForm;
using tmpl::bench::kTimedTicks;
using tmpl::bench::recording;

// The tick alone: position, gate, measurement, plot. The figure: at most 2 ms of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    recording<InspForm>(state, [](InspForm& form) { form.Fenwright1_ScanTick(); });
}
BENCHMARK(BM_AcquisitionTick)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

// The tick and the imaging control's repaint it causes at the end of a scan:
// the control draws the whole scan afresh at every paint.
void BM_AcquisitionTickDrawn(benchmark::State& state)
{
    recording<InspForm>(state, [](InspForm& form) {
        form.Fenwright1_ScanTick();
        form.controlNamed(QStringLiteral("Fenwright1"))->widget()->repaint();
    });
}
BENCHMARK(BM_AcquisitionTickDrawn)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

} // namespace
