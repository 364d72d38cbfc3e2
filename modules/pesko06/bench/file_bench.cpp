// A full TOFD scan stored and opened again as the operator waits for it:
// 10 000 traces of 1600 points written by the on-line map, the Inspector's
// SaveDataFile around them, then Reader.LoadFromFile up to the
// post-processing window with the scan handed to its map. The map, timer,
// frame, menu painter and report composer stand-ins are registered in this
// process. The figure: at most 200 ms.
#include "pesko.h"

#include <outside/gastrow/classes.h>
#include <outside/reportprinter/classes.h>
#include <outside/tofd/classes.h>
#include <outside/tofd/scan.h>

#include <com/create.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

tofd::Scan fullScan(int traces, int points)
{
    tofd::Scan s;
    s.setup = {0, 60, 8, 20, points, 2, 5920, 100};
    s.durationMs = 600000;
    for (int t = 0; t < traces; ++t) {
        tofd::Trace tr;
        tr.position = 0.05f * float(t);
        tr.samples.resize(size_t(points));
        for (int k = 0; k < points; ++k)
            tr.samples[size_t(k)] = int16_t(2000 * std::exp(-std::pow((k - 400 - t % 60) / 8.0, 2)));
        s.traces.push_back(std::move(tr));
    }
    return s;
}

void BM_SaveAndReopenAFullTofdScan(benchmark::State& state)
{
    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::ClassRegistration tofdClass{tofd::kClasses[0]}, tofdppClass{tofd::kClasses[1]},
        gastrowClass{gastrow::kClasses[0]}, reportClass{reportprinter::kClasses[0]};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    pesko06::Pesko06Module& module = pesko06::peskoModule();
    module.resetContext();
    const auto wizard = std::exchange(module.showWizard, nullptr);
    auto inspector = com::make<pesko06::Inspector>();
    inspector->Start();
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\FULL.t06");
    const QByteArray scan = tofd::fileBytes(fullScan(int(state.range(0)), 1600));
    vb::Array<float> pr(0, 50);
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::writeHostFile(sys::hostPath(file), scan); // what the on-line map wrote
        state.ResumeTiming();
        inspector->SaveDataFile(file, {}, 0, {}, 0, pr);
        auto reader = com::make<pesko06::Reader>();
        QString name = file;
        if (!bool(reader->LoadFromFile(name)))
            state.SkipWithError("the scan did not open");
        state.PauseTiming();
        reader->CloseModule();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(scan.size()) / 1e6;
    module.showWizard = wizard;
    module.resetContext();
}
BENCHMARK(BM_SaveAndReopenAFullTofdScan)->Unit(benchmark::kMillisecond)->Arg(10000)->Iterations(3);

} // namespace
