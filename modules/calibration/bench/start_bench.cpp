// The calibration module from the host's Start (its Inspector created by class
// id through the registered libraries) to its window on the screen, on the
// real clock as the operator waits. The goal: the start budget of testsupport/budgets.h, beyond the waits named.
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
    startbench::StartToWindow(state, calibration::CLSID_Inspector, calibrationShown);
}
BENCHMARK(BM_StartToCalibrationWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
