#pragma once
// A scan recorded by a module's on-line imaging window on the simulated
// instrument, its libraries and the outside stand-ins found registered as a
// module finds them; the benchmarks of the template's window and of a
// module's window time its last ticks.
#include "testsupport/buildfiles.h"
#include "frmback.h"
#include "inspector.h"
#include "inspform.h"

#include <tests/integration/instrument/e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>

namespace tmpl::bench {

// Ticks timed at the end of a scan; those before them run untimed.
constexpr int kTimedTicks = 20;

// The window on the simulated instrument, recording with the probe on the
// X1 side: a scan of state.range(0) ticks, of which the last kTimedTicks are
// the benchmark's iterations, each running `tick` once. What a tick costs
// grows with the scan, so the figure is that of a scan of that length, not
// an average over one growing from empty.
template <class Form, class Tick>
void recording(benchmark::State& state, Tick tick)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    e2e::requireImagingLibraries("Ruddick");
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    thisModule().resetContext();
    thisModule().showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->SetX1(100);
    inspector->SetX2(120);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(75, 150); // on the X1 side, the gate over the weld

    frmBack back;
    back.Load();
    back.startTimer()->setEnabled(false);
    {
        Form form;
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.AttachInspector(*inspector);
        form.Show();
        // The ticks come from here only.
        com::invoke(com::qobjectOf(form.Fenwright1.get()), u"PauseScan", com::CallKind::Method);
        e2e::runFor(50); // the first traces arrive
        for (int64_t i = 0; i < untimed; ++i)
            form.Fenwright1_ScanTick();
        for (auto _ : state)
            tick(form);
        state.counters["level"] = form.tickState().level;
        state.counters["scan_ticks"] = double(untimed + int64_t(state.iterations()));
        form.Unload();
    }
    back.Unload();
    thisModule().resetContext();
}

} // namespace tmpl::bench
