#pragma once
// What the modules' benchmarks share about their figures: the scan lengths
// (full under tools/bench, a hundredth in the test suite's short pass, so
// that the suite notices a benchmark that stops working and stays quick), the
// processor time of a tick with the paints it causes, and its ratio to the
// budget.
#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace tmpl::bench {

// A tick with every paint it causes: at most 0.5 ms of processor time.
inline constexpr double kTickBudgetMs = 0.5;

// The full length under tools/bench (SORVIK_BENCH_FULL set), else a hundredth.
inline int64_t scanLength(int64_t full)
{
    return std::getenv("SORVIK_BENCH_FULL") ? full : std::max<int64_t>(1, full / 100);
}

// The processor time of this thread (the windows', where ticks and paints run) so far, in ms.
inline double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// What the windows' updates cost: the posted updates drawn and the screen flushed.
inline void paintPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// The timed loop of a tick benchmark: each iteration a tick and the paints it
// causes; the figure (cpu_ms), the budget and the ratio as counters.
template <class Tick>
void paintedTicks(benchmark::State& state, Tick tick)
{
    paintPending();
    int64_t timed = 0;
    const double from = threadMs();
    for (auto _ : state) {
        tick();
        paintPending();
        ++timed;
    }
    const double perTick = timed ? (threadMs() - from) / double(timed) : 0;
    state.counters["cpu_ms"] = perTick;
    state.counters["budget_ms"] = kTickBudgetMs;
    state.counters["ratio"] = perTick / kTickBudgetMs;
}

// A tick benchmark's sizes: after 2 000 and 20 000 ticks, 200 timed ticks each.
inline void tickScanLengths(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond)->Arg(scanLength(2000))->Arg(scanLength(20000))->Iterations(200);
}

} // namespace tmpl::bench
