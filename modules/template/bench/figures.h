#pragma once
// What the modules' benchmarks share about their figures: the scan lengths
// (full under tools/bench, a hundredth in the test suite's short pass, so
// that the suite notices a benchmark that stops working and stays quick), the
// processor time of a tick with the paints it causes (every thread's), and
// its ratio to the budget.
#include <testsupport/budgets.h>

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace tmpl::bench {

// A tick with every paint it causes (testsupport/budgets.h).
inline constexpr double kTickBudgetMs = budgets::kTickMs;

// The full length under tools/bench (SORVIK_BENCH_FULL set), else a hundredth.
inline int64_t scanLength(int64_t full)
{
    return std::getenv("SORVIK_BENCH_FULL") ? full : std::max<int64_t>(1, full / 100);
}

// The processor time of the whole process so far, in ms: the windows'
// thread, where ticks and paints run, and every other (the acquisition's,
// which computes the echoes a tick shows).
inline double processMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// What the windows' updates cost: the posted updates drawn and the screen flushed.
inline void paintPending() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// The timed loop of a tick benchmark: each iteration a tick and the paints it
// causes. The figure (cpu_ms) is the mean over every timed tick, so a tick
// that costs more now and then counts in full; the median and the largest
// stand beside it, and the budget and the ratio as counters.
template <class Tick>
void paintedTicks(benchmark::State& state, Tick tick)
{
    paintPending();
    std::vector<double> each;
    each.reserve(size_t(state.max_iterations));
    const double from = processMs();
    double last = from;
    for (auto _ : state) {
        tick();
        paintPending();
        const double now = processMs();
        each.push_back(now - last);
        last = now;
    }
    const double perTick = each.empty() ? 0 : (last - from) / double(each.size());
    state.counters["cpu_ms"] = perTick;
    state.counters["budget_ms"] = kTickBudgetMs;
    state.counters["ratio"] = perTick / kTickBudgetMs;
    if (!each.empty()) {
        std::sort(each.begin(), each.end());
        state.counters["median_ms"] = each[each.size() / 2];
        state.counters["max_ms"] = each.back();
    }
}

// The ticks timed at the end of a scan: 200 at full size.
inline int64_t timedTicks() { return scanLength(200); }

// A tick benchmark's sizes: after 2 000 and 20 000 ticks, timedTicks() timed each.
inline void tickScanLengths(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMicrosecond)->Arg(scanLength(2000))->Arg(scanLength(20000))->Iterations(timedTicks());
}

} // namespace tmpl::bench
