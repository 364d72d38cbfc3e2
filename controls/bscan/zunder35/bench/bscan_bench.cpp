// A 9000 mm scan (an image over 2000 pixels wide, 400 samples an A-scan):
// one SetAScan with its view update, and a repaint of every column.
#include "zunder35ctrl.h"

#include <com/create.h>
#include <forms/form.h>
#include <forms/site.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

using namespace zunder35;

struct Placed {
    com::ClassRegistration registration{classEntry()};
    forms::Form form;
    com::Ref<_DZunder35> ax;
    CZunder35Ctrl* ctrl = nullptr;
    std::vector<int16_t> echo = std::vector<int16_t>(400);

    Placed()
    {
        form.Load();
        ax = forms::placeControl<_DZunder35>(form, QString::fromLatin1(kProgId), QStringLiteral("BScan1"));
        ctrl = dynamic_cast<CZunder35Ctrl*>(ax.get());
        QObject::connect(ctrl, &CZunder35Ctrl::GeometryRequest,
                         [](int32_t& u, float& s, float& t, int16_t& a, int16_t& k) {
                             u = 0, s = 9000, t = 30, a = 60, k = 1;
                         });
        QObject::connect(ctrl, &CZunder35Ctrl::AScanInfoRequest, [](float, vb::Bool& rf, int32_t& p) {
            rf = vb::Bool(false);
            p = 400;
        });
        form.Show();
        ax->Initialize();
        for (int i = 0; i < 400; ++i)
            echo[size_t(i)] = int16_t(400 * std::exp(-std::pow((i - 200) / 12.0, 2)));
        ax->StartScan();
    }
    ~Placed()
    {
        ax.reset();
        form.Unload();
    }
};

void BM_SetAScan(benchmark::State& state)
{
    Placed p;
    float pos = 0;
    for (auto _ : state) {
        p.ax->SetAScan(pos, p.echo);
        pos += 4; // one column further
        if (pos > 9000)
            pos = 0;
    }
    state.counters["W"] = p.ctrl->layout()->W;
}
BENCHMARK(BM_SetAScan)->Unit(benchmark::kMicrosecond);

void BM_RepaintAll(benchmark::State& state)
{
    Placed p;
    for (float pos = 0; pos <= 9000; pos += 4)
        p.ax->SetAScan(pos, p.echo);
    for (auto _ : state)
        p.ctrl->RepaintAllColumns();
}
BENCHMARK(BM_RepaintAll)->Unit(benchmark::kMillisecond);

} // namespace
