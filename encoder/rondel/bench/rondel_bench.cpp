// One poll cycle of the counter board on the simulated bus, and what the
// control's polling thread costs a core while it watches and counts.
#include "rondelctrl.h"

#include <encoder/common/board.h>
#include <forms/form.h>
#include <ports/simulation.h>

#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

using encoder::EncoderCounterType;

void BM_PollCycle(benchmark::State& state)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    uint32_t last = 0;
    int32_t total = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(encoder::ReadEncoderConnected(EncoderCounterType::Counter14));
        const uint32_t now = encoder::ReadEncoderCounter(EncoderCounterType::Counter14);
        total += encoder::CounterStep(EncoderCounterType::Counter14, last, now);
        last = now;
    }
    benchmark::DoNotOptimize(total);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                      double(state.iterations());
    if (us > 5)
        state.SkipWithError("a poll cycle takes more than 5 µs");
}
BENCHMARK(BM_PollCycle)->Unit(benchmark::kMicrosecond);

class Host : public forms::Form {
public:
    rondel::CRondelCtrl* Rondel1 = nullptr;

protected:
    void design() override { Rondel1 = add<rondel::CRondelCtrl>(QStringLiteral("Rondel1")); }
};

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The window thread sleeps; what the process uses meanwhile is the thread's.
void BM_ControlThreadShareOfACore(benchmark::State& state)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    Host host;
    host.Load();
    host.Rondel1->setConnectMonitor(true);
    host.Rondel1->setCoorMonitor(true);
    double share = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds();
        QThread::msleep(2000);
        share = (processCpuSeconds() - cpu0) / 2.0 * 100.0;
    }
    host.Unload();
    state.counters["core_percent"] = share;
    if (share > 0.5)
        state.SkipWithError("the polling thread uses more than 0.5 % of a core");
}
BENCHMARK(BM_ControlThreadShareOfACore)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
