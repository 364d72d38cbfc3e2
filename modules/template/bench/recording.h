#pragma once
// What the benchmarks of the on-line imaging windows share: the window opened
// on a wizard background over the simulated instrument, recording with the
// simulated probe walking along L from 150 mm at X 75 mm between X1 100 and X2
// 120, the ticks given by the benchmark alone, each timed tick followed by the
// paints it causes. Everything runs on the real clock, the instrument
// acquiring at its own pace (a virtual clock lets the acquisition thread
// cycle without pause and fight the window for the trace lock, which no
// operator sees). While recording a new trace comes once a tick period, so
// each timed tick also repaints the instrument's A-scans as a trace does.
#include "figures.h"
#include "inspector.h"
#include "moduleclass.h"
#include "testsupport/buildfiles.h"

#include <tests/integration/instrument/e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <testsupport/display.h>
#include <instrument/interface/dravik36.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <QPointer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

namespace tmpl::bench {

// The on-line window opened on a wizard background over the simulated
// instrument and attached to the started inspector; run gets it shown.
template <class Back, class Form>
void onBackground(Inspector& inspector, const std::function<void(Form&)>& run)
{
    Back back;
    back.Load();
    back.startTimer()->setEnabled(false);
    {
        Form form;
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.AttachInspector(inspector);
        form.Show();
        testsupport::waitUntilPainted(static_cast<forms::Form&>(form).window());
        run(form);
        form.Unload();
    }
    back.Unload();
}

// The probe's walk: from (x, l) 100 mm along L and back, a quarter of a
// millimetre a tick, at its distance x from the weld; or along X at l (round
// a nozzle).
class ProbeWalk {
public:
    enum Along { L, X };
    ProbeWalk(corvex2006::_Probe& probe, float x, float l, Along along = L)
        : probe_(probe), x_(x), l_(l), along_(along)
    {
    }
    void step()
    {
        const int64_t i = n_++ % 800;
        const float d = 0.25f * float(i < 400 ? i : 800 - i);
        probe_.MoveTo(along_ == X ? x_ + d : x_, along_ == L ? l_ + d : l_);
    }

private:
    corvex2006::_Probe& probe_;
    float x_, l_;
    Along along_;
    int64_t n_ = 0;
};

// The instrument's A-scans on the loaded forms, each repainted as a new
// trace repaints it.
class TraceRepaints {
public:
    TraceRepaints()
    {
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                if (forms::Control* c = f->controlNamed(QStringLiteral("Pirel35")); c && c->widget())
                    widgets_.emplace_back(c->widget());
    }
    size_t size() const { return widgets_.size(); }
    void operator()() const
    {
        for (const QPointer<QWidget>& w : widgets_)
            if (w)
                w->update();
    }

private:
    std::vector<QPointer<QWidget>> widgets_;
};

// A scan of `untimed` ticks of the window, then the timed ticks, each with
// the probe a step further, the A-scans' new trace and the paints they cause.
template <class Untimed, class Timed>
void walkedScan(benchmark::State& state, ProbeWalk& walk, int64_t untimed, Untimed untimedTick, Timed timedTick)
{
    for (int64_t i = 0; i < untimed; ++i) {
        walk.step();
        untimedTick();
    }
    const TraceRepaints traces;
    paintedTicks(state, [&] {
        walk.step();
        timedTick();
        traces();
    });
    state.counters["ascans"] = double(traces.size());
}

// A scan of state.range(0) ticks of the window's scanTick, of which the last
// timedTicks() are the benchmark's iterations, each running `tick` once. What
// a tick costs grows with the scan, so the figure is that of a scan of that
// length, not an average over one growing from empty. `counters` adds the
// window's own figures before it closes; `setUp` gives the started inspector
// what the module's set-up pages would before the window opens.
template <class Back, class Form, class Tick>
void recording(benchmark::State& state, Module& module, const char* imaging, void (Form::*scanTick)(), Tick tick,
    const std::function<void(Form&, benchmark::State&)>& counters = {},
    const std::function<void(Inspector&)>& setUp = {})
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    e2e::requireImagingLibraries(imaging);
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    module.resetContext();
    module.showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->SetX1(100);
    inspector->SetX2(120);
    if (setUp)
        setUp(*inspector);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(75, 150);
    ProbeWalk walk(*probe, 75, 150);

    onBackground<Back, Form>(*inspector, [&](Form& form) {
        // The ticks come from here only.
        com::invoke(com::qobjectOf(form.Fenwright1.get()), u"PauseScan", com::CallKind::Method);
        e2e::runFor(50); // the first traces arrive
        walkedScan(state, walk, untimed, [&] { (form.*scanTick)(); }, [&] { tick(form); });
        if (counters)
            counters(form, state);
        state.counters["scan_ticks"] = double(untimed + int64_t(state.iterations()));
    });
    module.resetContext();
}

} // namespace tmpl::bench
