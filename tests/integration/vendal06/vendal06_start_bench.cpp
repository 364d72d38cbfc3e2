// The combined C-scan module from Start to its first wizard page.
#include <tests/integration/startbench.h>
#include <modules/vendal06/interface/vendal06.h>

namespace {

void BM_StartToFirstWizardPage(benchmark::State& state)
{
    startbench::requireLibraries({"Vendal06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet", "Lornet"});
    startbench::StartToFirstWizardPage(state, vendal06::CLSID_Inspector);
}
BENCHMARK(BM_StartToFirstWizardPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
