// What a module pays for the instrument: creating, initialising and showing it
// (the board holds on the virtual clock, so only the work is timed), and the
// processor share and wake-ups of live acquisition with the large panel shown,
// on the machine as it is or beside busy processes of its own.
#include "e2e.h"

#include <forms/msgbox.h>
#include <forms/testing.h>
#include <instrument/interface/dravik36.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/clock.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <testsupport/budgets.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using dravik36::_Instrument;

double cpuSeconds(clockid_t which)
{
    timespec ts{};
    clock_gettime(which, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A module finds the libraries registered (done once, before any timing);
// without them nothing here can run.
void requireLibraries()
{
    if (!e2e::registerInstrumentLibraries()) {
        std::fprintf(stderr, "instrument_e2e_bench: the instrument libraries could not be registered\n");
        std::exit(1);
    }
}

com::Ref<_Instrument> initialised()
{
    auto instrument = com::createInstance<_Instrument>(dravik36::CLSID_Instrument);
    instrument->Initialize(QStringLiteral("Bench"), vb::Variant::missing(), vb::Variant::missing(),
                           vb::Variant::missing());
    return instrument;
}

void BM_InitializeAndShowLargeWindow(benchmark::State& state)
{
    requireLibraries();
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog(); // a module's boards log nothing unless asked to
    forms::test::Harness harness; // virtual clock, recorded message boxes
    for (auto _ : state) {
        auto instrument = initialised();
        instrument->ShowLargeWindow();
        state.PauseTiming();
        instrument->HidePRWindow();
        instrument.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitializeAndShowLargeWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Voluntary context switches so far: each is a thread going to sleep, so
// their rate is the rate at which the threads are woken again.
long voluntarySwitches(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_nvcsw;
}

// Keeps SORVIK_BENCH_LOAD cores busy with child processes while it lives, as
// other work on the machine would; none unless asked, so that a test run
// busies no core it was not given ("SORVIK_BENCH_LOAD=$(nproc)" loads every
// core).
class MachineLoad {
public:
    MachineLoad()
    {
        const long n = qEnvironmentVariableIntValue("SORVIK_BENCH_LOAD");
        for (long i = 0; i < n; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long x = 0;
                for (;;)
                    x = x + 1;
            }
            if (pid > 0)
                children_.push_back(pid);
        }
    }
    ~MachineLoad()
    {
        for (pid_t pid : children_)
            kill(pid, SIGKILL);
        for (pid_t pid : children_)
            waitpid(pid, nullptr, 0);
    }
    size_t size() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

// The large panel shown and live on the real clock for ten seconds, at the
// 100 mm range and the control's 25 cycles a second, beside the load asked
// for (see MachineLoad): the processor time the whole process (acquisition and
// window thread, and the simulated boards they read) takes per second of wall
// time against the budget of 2 % of one core, the window thread's share, the
// processor time per cycle (a loaded machine may run fewer cycles than 25 a
// second, and the share with them), the cycle rate and the wake-ups per
// second of the process and of the window thread. The window thread waits in
// its event loop, as in a module.
void BM_LiveAcquisitionShare(benchmark::State& state)
{
    requireLibraries();
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    auto& digitizer = bus.backend<ports::Simulation>().digitizer();
    auto instrument = initialised();
    instrument->ShowLargeWindow();
    instrument->Range()->setValue(100);
    auto wait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait(500);
    MachineLoad load;
    double share = 0, windowShare = 0, rate = 0, wakeups = 0, windowWakeups = 0, perCycle = 0;
    for (auto _ : state) {
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double window = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const long switches = voluntarySwitches(RUSAGE_SELF);
        const long windowSwitches = voluntarySwitches(RUSAGE_THREAD);
        const int shots = digitizer.shotCount();
        QElapsedTimer wall;
        wall.start();
        wait(10000);
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        share = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / seconds;
        windowShare = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - window) / seconds;
        rate = (digitizer.shotCount() - shots) / seconds;
        perCycle = rate > 0 ? share / rate : 0;
        wakeups = double(voluntarySwitches(RUSAGE_SELF) - switches) / seconds;
        windowWakeups = double(voluntarySwitches(RUSAGE_THREAD) - windowSwitches) / seconds;
    }
    constexpr double kBudgetPercent = budgets::kLivePanelPercent;
    state.counters["cpu_percent_of_one_core"] = share * 100;
    state.counters["budget_percent"] = kBudgetPercent;
    state.counters["within_budget"] = share * 100 <= kBudgetPercent ? 1 : 0;
    state.counters["cpu_us_per_cycle"] = perCycle * 1e6;
    state.counters["window_thread_percent"] = windowShare * 100;
    state.counters["cycles_per_second"] = rate;
    state.counters["wakeups_per_second"] = wakeups;
    state.counters["window_wakeups_per_second"] = windowWakeups;
    state.counters["load_processes"] = double(load.size());
    instrument->HidePRWindow();
}
BENCHMARK(BM_LiveAcquisitionShare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
