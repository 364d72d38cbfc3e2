// One acquisition tick of the on-line imaging window (position, gate,
// measurement, plot, the drawing imaging control) on the simulated
// instrument, its libraries and the outside stand-ins found registered as a
// module finds them.
#include "frmback.h"
#include "inspector.h"
#include "inspform.h"
#include "testsupport/buildfiles.h"

#include "bench/recording.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tmpl;

// The window's echo level after the last tick.
void levelCounter(InspForm& form, benchmark::State& state)
{
    state.counters["level"] = form.tickState().level;
}

// The tick alone: position, gate, measurement, plot. The figure: at most 2 ms
// of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    tmpl::bench::recording<frmBack, InspForm>(
        state, thisModule(), "Ruddick", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) { form.Fenwright1_ScanTick(); }, levelCounter);
}
BENCHMARK(BM_AcquisitionTick)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(tmpl::bench::kTimedTicks);

// The tick and the imaging control's repaint it causes at the end of a scan:
// the control draws the whole scan afresh at every paint.
void BM_AcquisitionTickDrawn(benchmark::State& state)
{
    tmpl::bench::recording<frmBack, InspForm>(
        state, thisModule(), "Ruddick", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) {
            form.Fenwright1_ScanTick();
            form.controlNamed(QStringLiteral("Fenwright1"))->widget()->repaint();
        },
        levelCounter);
}
BENCHMARK(BM_AcquisitionTickDrawn)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(tmpl::bench::kTimedTicks);

} // namespace
