// One acquisition tick of the on-line TOFD view (the probes' place, the
// averaged A-scan of 1600 points, the trace added to the map) with every
// paint it causes, on the simulated instrument, its libraries and the outside
// stand-ins found registered as a module finds them. The figure: the tick at
// the end of a scan of 2 000 and of 20 000 traces (about 1 1/2 and 13 minutes
// of recording) costs the same, within the tick budget, since the map paints
// only the columns a trace changes.
#include "testsupport/buildfiles.h"
#include "frmback_pesko.h"
#include "inspform_tofd.h"
#include "pesko.h"

#include <moduleclass.h>

#include "bench/recording.h"

#include <instrument/interface/dravik36.h>
#include <tests/integration/instrument/e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/orwen/interface/orwen.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>
#include <testsupport/budgets.h>
#include <cstdio>
#include <cstdlib>

namespace {

void requireLibraries()
{
    const bool instrument = e2e::registerInstrumentLibraries();
    const std::string failed = testsupport::registerLibraries(
        e2e::buildLibraryFolder(), {"Baskel2005", "Orwen", "Quillon", "Corvex2006", "Brantle06", "Chimet"});
    if (!instrument || !failed.empty()) {
        std::fprintf(stderr, "pesko06_inspform_bench: the libraries could not be registered\n");
        std::exit(1);
    }
}

// The view recording on the simulated instrument on the real clock, the
// probes walking along the weld over the specimen's holes and notch (X 110,
// L 150 to 250 and back): a scan of state.range(0) ticks, of which the last
// are the benchmark's iterations, each a tick with the paints it causes,
// timed in the processor time of the whole process (tmpl::bench). The map
// keeps every trace, so the figure is that of a scan of that length.
void BM_TofdAcquisitionTick(benchmark::State& state)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    requireLibraries();
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    tmpl::thisModule().resetContext();
    tmpl::thisModule().showWizard = nullptr;
    auto inspector = com::make<pesko06::Inspector>();
    inspector->Start();
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(110, 150);
    tmpl::bench::ProbeWalk walk(*probe, 110, 150);
    tmpl::bench::onBackground<pesko06::frmBack, pesko06::InspForm>(*inspector, [&](pesko06::InspForm& form) {
        form.cmdStart_Click();
        // The ticks come from here only.
        const vb::Variant off[] = {vb::False};
        com::invoke(com::qobjectOf(form.Timer1.get()), orwen::dispid::Enabled, com::CallKind::Let, off);
        e2e::runFor(50); // the first traces arrive
        const auto tick = [&] { form.Timer1_Tick(); };
        tmpl::bench::walkedScan(state, walk, untimed, tick, tick);
        state.counters["whole_draws"] =
            vb::CLng(com::invoke(com::qobjectOf(form.Tofd1.get()), u"WholeDraws", com::CallKind::Get));
        state.counters["points"] = form.pointCount();
        state.counters["scan_ticks"] = double(untimed + int64_t(state.iterations()));
        form.CmdStop_Click();
    });
    tmpl::thisModule().resetContext();
}
BENCHMARK(BM_TofdAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
