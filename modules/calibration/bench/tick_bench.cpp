// One Timer1 tick of the calibration window (the control's time count turned
// into the current distance and drawn) on the simulated probe. The figure: at
// most 2 ms of CPU.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "calibration.h"
#include "frmcalib.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/testing.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

void BM_CalibrationTimerTick(benchmark::State& state)
{
    static const bool registered = sys::layOutDataRoot(testsupport::languageFolder()).isEmpty()
                                   && testsupport::registerLibraries(testsupport::libraryFolder(),
                                                                     {"Dravik36", "Pirel35", "Tumbrel", "Chimet",
                                                                      "Corvex2006"})
                                          .empty();
    if (!registered) {
        std::fprintf(stderr, "calibration tick bench: the libraries could not be registered\n");
        std::exit(1);
    }
    forms::test::Harness harness;
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->setDistance(60);
    auto inspector = com::make<calibration::Inspector>();
    inspector->setHKMan(com::createInstance<com::IUnknown>(chimet::CLSID_HotKeySource));
    inspector->Start();
    calibration::frmCalib* window = nullptr;
    for (forms::Form* f : forms::Forms())
        if (auto* w = qobject_cast<calibration::frmCalib*>(f); w && w->isLoaded())
            window = w;
    if (!window) {
        state.SkipWithError("no calibration window");
        return;
    }
    float mm = 60;
    for (auto _ : state) {
        state.PauseTiming();
        mm = mm >= 120 ? 60 : mm + 0.5f; // a new reading each tick
        probe->setDistance(mm);
        state.ResumeTiming();
        window->Timer1_Timer();
    }
    benchmark::DoNotOptimize(window->resultText());
    state.counters["goal_cpu_ms"] = 2;
    window->Unload();
    inspector.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_CalibrationTimerTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
