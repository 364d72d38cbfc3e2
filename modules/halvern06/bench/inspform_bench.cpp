// One acquisition tick of the transverse-scan on-line imaging window
// (position, swivel, measurement, the echo placed, the probe's place drawn by
// the imaging control) on the simulated instrument, its libraries and the
// outside stand-ins found registered as a module finds them.
#include "testsupport/buildfiles.h"
#include "frmback_halvern.h"
#include "halvern.h"
#include "inspform_halvern.h"

#include <inspector.h>

#include <tests/integration/instrument/e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>

namespace {

using namespace halvern06;

// Ticks timed at the end of a scan; those before them run untimed.
constexpr int kTimedTicks = 20;

// The window on the simulated instrument, recording with the probe beside
// the weld: a scan of state.range(0) ticks, of which the last kTimedTicks are
// the benchmark's iterations, each running `tick` once.
template <class Tick>
void recording(benchmark::State& state, Tick tick)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    e2e::requireImagingLibraries("Ommel");
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    halvernModule().resetContext();
    halvernModule().showWizard = nullptr;
    auto inspector = com::make<tmpl::Inspector>();
    inspector->Start();
    inspector->SetX1(100);
    inspector->SetX2(120);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(75, 150);

    frmBack back;
    back.Load();
    back.startTimer()->setEnabled(false);
    {
        InspForm form;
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
            form.Ommel1_ScanTick();
        for (auto _ : state)
            tick(form);
        state.counters["scan_ticks"] = double(untimed + int64_t(state.iterations()));
        form.Unload();
    }
    back.Unload();
    halvernModule().resetContext();
}

// The tick alone. The figure: at most 2 ms of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    recording(state, [](InspForm& form) { form.Ommel1_ScanTick(); });
}
BENCHMARK(BM_AcquisitionTick)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

// The tick and the imaging control's repaint it causes at the end of a scan.
void BM_AcquisitionTickDrawn(benchmark::State& state)
{
    recording(state, [](InspForm& form) {
        form.Ommel1_ScanTick();
        form.controlNamed(QStringLiteral("Ommel1"))->widget()->repaint();
    });
}
BENCHMARK(BM_AcquisitionTickDrawn)->Unit(benchmark::kMicrosecond)->Arg(2000)->Arg(20000)->Iterations(kTimedTicks);

} // namespace
