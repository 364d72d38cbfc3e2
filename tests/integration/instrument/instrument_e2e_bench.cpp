// What a module pays for the instrument: creating, initialising and showing it
// (the board holds on the virtual clock, so only the work is timed), and the
// processor share of live acquisition with the large panel shown.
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
#include <cstdio>
#include <cstdlib>
#include <ctime>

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

// Live acquisition on the real clock: the processor time of the whole process
// (acquisition thread and window thread) over one second of wall time, with
// the window thread in its event loop as in a module, and the cycle rate.
void BM_LiveAcquisitionShare(benchmark::State& state)
{
    requireLibraries();
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    auto& digitizer = bus.backend<ports::Simulation>().digitizer();
    auto instrument = initialised();
    instrument->ShowLargeWindow();
    e2e::runFor(300);
    double share = 0, windowShare = 0, rate = 0;
    for (auto _ : state) {
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double window = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const int shots = digitizer.shotCount();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        share = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / seconds;
        windowShare = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - window) / seconds;
        rate = (digitizer.shotCount() - shots) / seconds;
    }
    state.counters["cpu_percent_of_one_core"] = share * 100;
    state.counters["window_thread_percent"] = windowShare * 100;
    state.counters["cycles_per_second"] = rate;
    instrument->HidePRWindow();
}
BENCHMARK(BM_LiveAcquisitionShare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
