// What the operator waits for in the planar module's on-line window, on the
// simulated instrument with its libraries and the outside stand-ins
// registered as the module finds them (its Start: start_bench; a full scan
// saved and opened again: file_bench): one acquisition tick (at most 0.5 ms
// of CPU).
#include "module_golith.h"
#include "testsupport/buildfiles.h"
#include "frmback_golith.h"
#include "golith06.h"
#include "inspform_golith.h"

#include <instrument/interface/dravik36.h>
#include <tests/integration/instrument/e2e.h>

#include "bench/libraries.h"
#include "bench/recording.h"

#include <objform.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace golith06;

// The instrument's libraries and the imaging and printing libraries the module places.
void registerLibraries()
{
    tmpl::bench::requireLibraries("golith06_bench", {"Fenwright", "Murrow", "Corvex2006", "Brantle06", "Gastrow",
                                                     "Hollin", "ReportPrinter"});
}

// The window recording with the probe beside the weld and every peak
// searched: a scan of state.range(0) ticks, the
// last timedTicks() timed, one tick period apart on the real clock.
void BM_PlanarAcquisitionTick(benchmark::State& state)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    registerLibraries();
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    golithModule().resetContext();
    golithModule().showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->param(u"MultiEcho")->setValue(int16_t(1));
    inspector->param(u"WeldWidth")->setValue(20.0f);
    inspector->SetCoordZero(87);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(100, 87 + 20); // over the first leg, where the block's flaw answers

    tmpl::bench::ProbeWalk walk(*probe, 100, 87 + 20);
    tmpl::bench::onBackground<frmBack, InspForm>(*inspector, [&](InspForm& form) {
        com::invoke(com::qobjectOf(form.Fenwright1.get()), u"PauseScan", com::CallKind::Method);
        e2e::runFor(50); // the first traces arrive
        const auto tick = [&] { form.Fenwright1_ScanTick(); };
        tmpl::bench::walkedScan(state, walk, untimed, tick, tick);
    });
    golithModule().resetContext();
}
BENCHMARK(BM_PlanarAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
