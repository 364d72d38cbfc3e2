// One acquisition tick of the nozzle on-line window (position, gates, every
// peak, their places, the drawing imaging control) on the simulated
// instrument, its libraries and the outside stand-ins found registered as
// the module finds them.
#include "module_trask.h"
#include "testsupport/buildfiles.h"
#include "frmback_trask.h"
#include "inspform_trask.h"
#include "trask.h"

#include <instrument/interface/dravik36.h>
#include <tests/integration/instrument/e2e.h>

#include "bench/libraries.h"
#include "bench/recording.h"

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace trask06;

void requireLibraries()
{
    tmpl::bench::requireLibraries("trask06 inspform_bench", {"Fenwright", "Murrow", "Corvex2006", "Brantle06"});
}

// The window recording with the probe in the zone above the weld and every
// peak searched: a scan of state.range(0) ticks, the
// last timedTicks() timed, one tick period apart on the real clock.
void BM_NozzleAcquisitionTick(benchmark::State& state)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    requireLibraries();
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    traskModule().resetContext();
    traskModule().showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->param(u"MultiEcho")->setValue(int16_t(1));
    inspector->param(u"AboveWeld")->setValue(int16_t(1));
    inspector->SetCoordZero(113);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(100, 118); // 5 mm over the weld from the zero

    // Round the nozzle, 5 mm from the zero all the way.
    tmpl::bench::ProbeWalk walk(*probe, 100, 118, tmpl::bench::ProbeWalk::X);
    tmpl::bench::onBackground<frmBack, InspForm>(*inspector, [&](InspForm& form) {
        com::invoke(com::qobjectOf(form.Fenwright1.get()), u"PauseScan", com::CallKind::Method);
        e2e::runFor(50); // the first traces arrive
        const auto tick = [&] { form.Fenwright1_ScanTick(); };
        tmpl::bench::walkedScan(state, walk, untimed, tick, tick);
        state.counters["level"] = form.nozzle().level;
        state.counters["stopper"] = form.nozzle().arrowsActive ? 1 : 0;
    });
    traskModule().resetContext();
}
BENCHMARK(BM_NozzleAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
