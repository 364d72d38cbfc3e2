// One acquisition tick of the transverse-scan on-line imaging window
// (position, swivel, measurement, the echo placed, the probe's place drawn by
// the imaging control) on the simulated instrument, its libraries and the
// outside stand-ins found registered as a module finds them.
#include "frmback_halvern.h"
#include "halvern.h"
#include "inspform_halvern.h"
#include "module_halvern.h"
#include "testsupport/buildfiles.h"

#include <inspector.h>

#include "bench/recording.h"

#include <benchmark/benchmark.h>

namespace {

using namespace halvern06;

// The tick alone. The figure: at most 2 ms of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    tmpl::bench::recording<frmBack, InspForm>(
        state, halvernModule(), "Ommel", &InspForm::Ommel1_ScanTick, [](InspForm& form) { form.Ommel1_ScanTick(); });
}
BENCHMARK(BM_AcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

// The tick and the imaging control's repaint it causes at the end of a scan.
void BM_AcquisitionTickDrawn(benchmark::State& state)
{
    tmpl::bench::recording<frmBack, InspForm>(
        state, halvernModule(), "Ommel", &InspForm::Ommel1_ScanTick, [](InspForm& form) {
            form.Ommel1_ScanTick();
            form.controlNamed(QStringLiteral("Ommel1"))->widget()->repaint();
        });
}
BENCHMARK(BM_AcquisitionTickDrawn)->Apply(tmpl::bench::tickScanLengths);

} // namespace
