// The combined flat module from the host's Start to its object page on the screen.
#include <tests/integration/startbench.h>
#include <modules/ostrum06/interface/ostrum06.h>

namespace {

void BM_StartToObjectPage(benchmark::State& state)
{
    startbench::requireLibraries({"Ostrum06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet", "Lornet"});
    startbench::StartToFirstWizardPage(state, ostrum06::CLSID_Inspector);
}
BENCHMARK(BM_StartToObjectPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
