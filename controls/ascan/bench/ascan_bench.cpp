// One acquisition cycle on the simulated boards (shot, read of the range,
// trace, render into the frame) and one full repaint of the display.
#include "pirel35ctrl.h"

#include <com/create.h>
#include <forms/form.h>
#include <ports/bus.h>
#include <ports/simulation.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// Builds the ascan control on a form over a simulated port bus and times two of its paths: one
// shot with its read and trace, and one full redraw. Each benchmark makes its own Placed. Members
// are built in declaration order, so the bus and the class registration exist before the form
// loads, and both outlive it. ctrl borrows the object that ax holds.
struct Placed {
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    com::ClassRegistration registration{pirel35::classEntry()};
    forms::Form form;
    com::Ref<_DPirel35> ax;
    pirel35::CPirel35Ctrl* ctrl = nullptr;

    Placed()
    {
        bus->stopMemoryLog();
        form.Load();
        ax = forms::placeControl<_DPirel35>(form, QString::fromLatin1(pirel35::kProgId), QStringLiteral("AScan1"));
        ctrl = dynamic_cast<pirel35::CPirel35Ctrl*>(ax.get());
        // By SetupTimebase's arithmetic with m_ttMode off, 100 / 2.96 is 33.8 time units, which at
        // 40 samples a unit makes 1351 samples.
        ax->setUSVelocity(5920);
        ax->setRange(100);
        ax->setGateAVisible(vb::True);
        ax->setGateBVisible(vb::True);
    }
    ~Placed()
    {
        ax.reset();
        form.Unload();
    }
};

void BM_AcquisitionCycle(benchmark::State& state)
{
    Placed p;
    for (auto _ : state)
        benchmark::DoNotOptimize(p.ctrl->AcquireOnce());
    state.counters["samples"] = p.ctrl->rangeSamples();
}
BENCHMARK(BM_AcquisitionCycle)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state)
{
    Placed p;
    // One shot outside the loop supplies the trace, so the loop times drawing alone.
    p.ctrl->AcquireOnce();
    QImage window(pirel35::kWidth, pirel35::kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        p.ctrl->DrawBackground();
        p.ctrl->PresentTrace();
        QPainter dc(&window);
        p.ctrl->OnDraw(dc);
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
