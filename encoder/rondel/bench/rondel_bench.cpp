// One poll cycle of the counter board on the simulated bus, and what the
// control's polling thread costs a core while it watches and counts.
#include <QWidget> // before the control: its headers keep widgets by pointer

#include "rondelctrl.h"

#include <encoder/common/board.h>
#include <forms/form.h>
#include <ports/simulation.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <sys/resource.h>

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
    // The budget is 5 µs a cycle.
    state.counters["cycle_us"] = us;
}
BENCHMARK(BM_PollCycle)->Unit(benchmark::kMicrosecond);

class Host : public forms::Form {
public:
    rondel::CRondelCtrl* Rondel1 = nullptr;

protected:
    void design() override { Rondel1 = add<rondel::CRondelCtrl>(QStringLiteral("Rondel1")); }
};

double cpuSeconds(clockid_t which)
{
    timespec t{};
    clock_gettime(which, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Voluntary context switches so far: each is a thread going to sleep.
long voluntarySwitches(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_nvcsw;
}

// Both monitors on, for two seconds of real time, with the window thread in
// its event loop as in a host (it takes the connection state the thread posts
// every cycle). The budget, 0.5 % of a core, is the polling thread's own: its
// processor time from its own clock. The process share (window thread
// included), the cycle rate and the wake-ups of the threads other than the
// window thread are reported beside it.
void BM_ControlThreadShareOfACore(benchmark::State& state)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    Host host;
    host.Load();
    host.Rondel1->setConnectMonitor(true);
    host.Rondel1->setCoorMonitor(true);
    auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(200); // past the thread's start
    double share = 0, processShare = 0, rate = 0, wakeups = 0;
    for (auto _ : state) {
        const double thread0 = host.Rondel1->monitorCpuSeconds();
        const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const int64_t cycles0 = host.Rondel1->monitorCycles();
        const long switches0 = voluntarySwitches(RUSAGE_SELF) - voluntarySwitches(RUSAGE_THREAD);
        QElapsedTimer wall;
        wall.start();
        wait(2000);
        const double thread1 = host.Rondel1->monitorCpuSeconds();
        const double process1 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        share = (thread1 - thread0) / seconds * 100.0;
        processShare = (process1 - process0) / seconds * 100.0;
        rate = double(host.Rondel1->monitorCycles() - cycles0) / seconds;
        wakeups = double(voluntarySwitches(RUSAGE_SELF) - voluntarySwitches(RUSAGE_THREAD) - switches0) / seconds;
    }
    if (!host.Rondel1->monitorRunning())
        state.SkipWithError("the polling thread did not run");
    host.Unload();
    constexpr double kBudgetPercent = 0.5;
    state.counters["thread_core_percent"] = share;
    state.counters["within_budget"] = share <= kBudgetPercent ? 1 : 0;
    state.counters["process_core_percent"] = processShare;
    state.counters["cycles_per_second"] = rate;
    state.counters["thread_wakeups_per_second"] = wakeups;
}
BENCHMARK(BM_ControlThreadShareOfACore)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace
