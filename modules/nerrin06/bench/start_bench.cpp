// The floor-map module from the host's Start to its first window on the screen: the
// instrument's large panel, on the real clock as the operator waits. The goal:
// within the start budget (testsupport/budgets.h).
#include <tests/integration/startbench.h>
#include <modules/nerrin06/interface/nerrin06.h>

namespace {

// The large panel: the instrument's window with its tabs and its Exit button, exposed.
bool panelShown()
{
    for (forms::Form* f : forms::Forms()) {
        if (!f->isLoaded() || !f->controlNamed(QStringLiteral("CmdTbs")) || !f->controlNamed(QStringLiteral("CmdExit")))
            continue;
        const QWindow* window = f->window()->windowHandle();
        if (f->window()->isVisible() && window && window->isExposed())
            return true;
    }
    return false;
}

void BM_StartToThePanel(benchmark::State& state)
{
    startbench::requireLibraries({"Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Tolvar", "Quillon", "Corvex2006", "Gastrow", "ReportPrinter"});
    startbench::StartToWindow(state, nerrin06::CLSID_Inspector, panelShown);
}
BENCHMARK(BM_StartToThePanel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
