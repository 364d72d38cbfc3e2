// The template's own module from Start to its first wizard page.
#include "startbench.h"
#include <modules/template/interface/quolan06.h>

namespace {

void BM_StartToFirstWizardPage(benchmark::State& state)
{
    startbench::requireLibraries({"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet"});
    startbench::StartToFirstWizardPage(state, quolan06::CLSID_Inspector);
}
BENCHMARK(BM_StartToFirstWizardPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "moc_startbench.cpp"
