// One acquisition tick of the on-line TOFD view (the probes' place, the
// averaged A-scan of 1600 points, the trace added to the map) with every
// paint it causes, on the simulated instrument, its libraries and the outside
// stand-ins found registered as a module finds them. The figure: the tick at
// the end of a scan of 2 000 and of 20 000 traces (about 1 1/2 and 13 minutes
// of recording) costs the same, within the tick budget of the real clock
// ("of_budget" is the tick's share of it), since the map paints only the
// columns a trace changes.
#include "testsupport/buildfiles.h"
#include "frmback_pesko.h"
#include "inspform_tofd.h"
#include "pesko.h"

#include <moduleclass.h>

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
#include <chrono>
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

// Ticks timed at the end of a scan; those before them run untimed.
constexpr int kTimedTicks = 200;
constexpr double kBudgetMs = budgets::kTickMs;

// One tick and the paints it causes.
void tickAndPaint(pesko06::InspForm& form)
{
    form.Timer1_Tick();
    forms::DoEvents();
}

// The view recording on the simulated instrument, the probe moving along
// the weld: a scan of state.range(0) ticks, of which the last kTimedTicks
// are the benchmark's iterations. The map keeps every trace, so the figure
// is that of a scan of that length.
void BM_TofdAcquisitionTick(benchmark::State& state)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    requireLibraries();
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    tmpl::thisModule().resetContext();
    tmpl::thisModule().showWizard = nullptr;
    auto inspector = com::make<pesko06::Inspector>();
    inspector->Start();
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(0, 100);

    pesko06::frmBack back;
    back.Load();
    back.startTimer()->setEnabled(false);
    {
        pesko06::InspForm form;
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.AttachInspector(*inspector);
        form.Show();
        form.cmdStart_Click();
        // The ticks come from here only.
        const vb::Variant off[] = {vb::False};
        com::invoke(com::qobjectOf(form.Timer1.get()), orwen::dispid::Enabled, com::CallKind::Let, off);
        e2e::runFor(50); // the first traces arrive
        float l = 100;
        for (int64_t i = 0; i < untimed; ++i) {
            probe->MoveTo(0, l += 0.5f);
            tickAndPaint(form);
        }
        double timedMs = 0;
        for (auto _ : state) {
            probe->MoveTo(0, l += 0.5f);
            const auto from = std::chrono::steady_clock::now();
            tickAndPaint(form);
            timedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        }
        const double perTick = timedMs / double(std::max<int64_t>(1, int64_t(state.iterations())));
        state.counters["ms_per_tick"] = perTick;
        state.counters["of_budget"] = perTick / kBudgetMs;
        state.counters["whole_draws"] =
            vb::CLng(com::invoke(com::qobjectOf(form.Tofd1.get()), u"WholeDraws", com::CallKind::Get));
        state.counters["points"] = form.pointCount();
        state.counters["scan_ticks"] = double(untimed + int64_t(state.iterations()));
        form.CmdStop_Click();
        form.Unload();
    }
    back.Unload();
    tmpl::thisModule().resetContext();
}
BENCHMARK(BM_TofdAcquisitionTick)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

} // namespace
