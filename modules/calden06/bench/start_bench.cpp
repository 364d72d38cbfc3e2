// The expert module from the host's Start to its object page on the screen, on the real
// clock as the operator waits. The goal: the start budget of testsupport/budgets.h, beyond the waits named.
#include <tests/integration/startbench.h>
#include <modules/calden06/interface/calden06.h>

namespace {

void BM_StartToObjectPage(benchmark::State& state)
{
    startbench::requireLibraries({"Calden06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet", "Gastrow", "ReportPrinter"});
    startbench::StartToFirstWizardPage(state, calden06::CLSID_Inspector);
}
BENCHMARK(BM_StartToObjectPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
