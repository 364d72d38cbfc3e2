// One Timer1 tick of the calibration window (the control's time count turned
// into the current distance) with the paint it causes, the distance drawn on
// the screen, on the simulated probe. The figure: the tick budget of
// processor time (testsupport/budgets.h).
#include "testsupport/budgets.h"
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include "calibration.h"
#include "frmcalib.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/picturebox.h>
#include <forms/testing.h>
#include <outside/chimet/interface/chimet.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts the paints of a widget and of the widgets within it.
class Paints : public QObject {
public:
    explicit Paints(QWidget* b) : box(b) {}
    QWidget* box;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == box || box->isAncestorOf(widget)))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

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
    // On the real clock: the instrument acquires at its own pace meanwhile.
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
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
    // The distance's box on the screen: its paints are the tick's.
    Paints paints(window->Picture5->widget());
    QCoreApplication::instance()->installEventFilter(&paints);
    // On the screen first: a window the window manager has not shown yet
    // paints nothing.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 5000
           && !(paints.box->window()->windowHandle() && paints.box->window()->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    forms::DoEvents();
    paints.count = 0;
    float mm = 60;
    for (auto _ : state) {
        state.PauseTiming();
        mm = mm >= 120 ? 60 : mm + 0.5f; // a new reading each tick
        probe->setDistance(mm);
        state.ResumeTiming();
        window->Timer1_Timer();
        forms::DoEvents();
    }
    QCoreApplication::instance()->removeEventFilter(&paints);
    if (paints.count < int(state.iterations()))
        state.SkipWithError("a tick did not draw the distance");
    benchmark::DoNotOptimize(window->resultText());
    state.counters["paints_per_tick"] = double(paints.count) / double(std::max<int64_t>(1, int64_t(state.iterations())));
    state.counters["budget_ms"] = budgets::kTickMs;
    window->Unload();
    inspector.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_CalibrationTimerTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
