// What the operator waits for in the expert module's on-line imaging window
// (its Start: start_bench; a full expert scan saved and opened again:
// file_bench): one acquisition tick.
#include "module_calden.h"
#include "testsupport/buildfiles.h"
#include "calden.h"
#include "frmback_calden.h"
#include "inspform_calden.h"

#include <tests/integration/instrument/e2e.h>

#include "bench/figures.h"

#include "bench/recording.h"


#include <com/create.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <outside/drossel/classes.h>
#include <outside/drossel/drosselctrl.h>
#include <outside/murrow/classes.h>
#include <registry/key.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace calden06;

// The expert tick with the probe between the gates, the imaging control and
// the arrow control of this process. The figure: at most 2 ms of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    com::ClassRegistration imaging(drossel::kClasses[0]);
    com::ClassRegistration arrows(murrow::kClasses[0]);
    tmpl::bench::recording<frmBack, InspForm>(
        state, caldenModule(), "Drossel", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) { form.Fenwright1_ScanTick(); },
        [](InspForm& form, benchmark::State& s) {
            const auto& scan = static_cast<drossel::DrosselCtrl*>(com::qobjectOf(form.Fenwright1.get()))->scan();
            s.counters["drawn_ticks"] = double(scan.ticks.size());
        });
}
BENCHMARK(BM_AcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
