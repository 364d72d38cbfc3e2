// The calibration module from the host's Start (its Inspector created by class
// id through the registered libraries) to its window on the screen, on the
// real clock as the operator waits. The goal: at most 300 ms.
#include <tests/integration/startbench.h>
#include <modules/calibration/interface/calibration.h>

namespace {

bool calibrationShown()
{
    for (forms::Form* f : forms::Forms()) {
        if (!f->isLoaded() || f->Caption() != u"Sorvik Airborne Ultrasound Velocity Setup")
            continue;
        const QWindow* window = f->window()->windowHandle();
        if (f->window()->isVisible() && window && window->isExposed())
            return true;
    }
    return false;
}

void BM_StartToCalibrationWindow(benchmark::State& state)
{
    startbench::requireLibraries({"Calibration", "Dravik36", "Pirel35", "Tumbrel", "Chimet", "Corvex2006"});
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    const auto boxes = std::make_shared<forms::test::MessageBoxes>();
    const auto previous = forms::setMessageResponder(boxes);
    startbench::Host host;
    auto hotKeys = com::createInstance(chimet::CLSID_HotKeySource);
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer waited;
        waited.start();
        auto inspector = com::createInstance(calibration::CLSID_Inspector);
        startbench::set(inspector, u"ExNotifier", vb::Variant(com::objectHandle(&host).get()));
        startbench::set(inspector, u"HKMan", vb::Variant(hotKeys.get()));
        com::invoke(vb::Variant(inspector.get()), u"Start", com::CallKind::Method);
        while (!calibrationShown() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!calibrationShown()) {
            state.SkipWithError("no calibration window within 5 s of Start");
            break;
        }
        slowest = std::max(slowest, double(waited.nsecsElapsed()) * 1e-6);
        state.PauseTiming();
        // Closed as Close does: the window unloads, the host is told.
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
        QCoreApplication::processEvents();
        inspector.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    constexpr double kGoalMs = 300;
    state.counters["slowest_ms"] = slowest;
    state.counters["goal_ms"] = kGoalMs;
    state.counters["within_goal"] = slowest > 0 && slowest <= kGoalMs ? 1 : 0;
    state.counters["modules_ended"] = host.ended;
    state.counters["message_boxes"] = double(boxes->shown().size());
    forms::setMessageResponder(previous);
}
BENCHMARK(BM_StartToCalibrationWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
