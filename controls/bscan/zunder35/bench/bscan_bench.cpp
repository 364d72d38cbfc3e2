// A 9000 mm scan (an image over 2000 pixels wide, 400 samples an A-scan):
// one SetAScan with its view update, a repaint of every column with the
// composition of the displayed image, and LoadFromFile of the saved scan.
#include "zunder35ctrl.h"

#include <com/create.h>
#include <forms/form.h>

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace zunder35;

// A control on a shown form, ready to scan in inspection mode. The registration is the first
// member, so the class is known before the constructor creates the control and stays registered
// until the other members are gone.
struct Placed {
    com::ClassRegistration registration{classEntry()};
    forms::Form form;
    com::Ref<_DZunder35> ax;
    CZunder35Ctrl* ctrl = nullptr;
    std::vector<int16_t> echo = std::vector<int16_t>(400);

    explicit Placed(int32_t workingMode = zunInspection)
    {
        form.Load();
        auto placed = com::createInstance<forms::IPlacedControl>(QString::fromLatin1(kProgId));
        ctrl = dynamic_cast<CZunder35Ctrl*>(placed.get());
        auto stored = ctrl->persisted();
        stored.WorkingMode = workingMode;
        ctrl->setPersisted(stored);
        placed->Place(form, QStringLiteral("BScan1"), nullptr);
        ax = placed.as<_DZunder35>();
        // The handlers must be connected before Initialize, which asks for the geometry and the
        // A-scan format through these signals. The 400 points match the length of echo; SetAScan
        // ignores a signal shorter than the announced range.
        QObject::connect(ctrl, &CZunder35Ctrl::GeometryRequest,
                         [](int32_t& u, float& s, float& t, int16_t& a, int16_t& k) {
                             u = 0, s = 9000, t = 30, a = 60, k = 1;
                         });
        QObject::connect(ctrl, &CZunder35Ctrl::AScanInfoRequest, [](float, vb::Bool& rf, int32_t& p) {
            rf = vb::Bool(false);
            p = 400;
        });
        form.Show();
        // A bell-shaped echo with its peak of 400 at sample 200, falling to about 147 twelve
        // samples away.
        for (int i = 0; i < 400; ++i)
            echo[size_t(i)] = int16_t(400 * std::exp(-std::pow((i - 200) / 12.0, 2)));
        // Initialize refuses to run in post-processing mode, where the benchmarks load a saved
        // scan instead.
        if (workingMode == zunInspection) {
            ax->Initialize();
            ax->StartScan();
        }
    }
    ~Placed()
    {
        // The reference is released before the form that holds the control is unloaded.
        ax.reset();
        form.Unload();
    }
    void scanAll()
    {
        // Positions 0 to 9000 in steps of 4 make 2251 calls.
        for (float pos = 0; pos <= 9000; pos += 4)
            ax->SetAScan(pos, echo);
    }
};

// The scan, saved once, for the loading benchmarks.
QString savedScan()
{
    // The static runs the lambda on the first call only, and its control is gone before the caller
    // creates its own.
    static const QString path = [] {
        const QString p = QDir::temp().filePath(QStringLiteral("bscan_bench.bsc"));
        Placed s;
        s.scanAll();
        s.ax->StopScan();
        s.ax->SaveToFile(p);
        return p;
    }();
    return path;
}

void BM_SetAScan(benchmark::State& state)
{
    Placed p;
    float pos = 0;
    for (auto _ : state) {
        p.ax->SetAScan(pos, p.echo);
        pos += 4; // one column further
        // The jump back to 0 makes SetAScan fill every column between the last and the first, so
        // this one iteration costs a whole sweep.
        if (pos > 9000)
            pos = 0;
    }
    state.counters["W"] = p.ctrl->layout()->W;
}
BENCHMARK(BM_SetAScan)->Unit(benchmark::kMicrosecond);

void BM_RepaintAndCompose(benchmark::State& state)
{
    const QString file = savedScan();
    Placed p(zunPostProcessing);
    p.ax->LoadFromFile(file);
    for (auto _ : state)
        p.ctrl->ComposeImage(true);
}
BENCHMARK(BM_RepaintAndCompose)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& state)
{
    const QString file = savedScan();
    Placed p(zunPostProcessing);
    // The same control loads the file again each time; a failed load ends the run with an error so
    // that it cannot pass as a fast one.
    for (auto _ : state)
        if (!p.ax->LoadFromFile(file))
            state.SkipWithError("not loaded");
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

} // namespace
