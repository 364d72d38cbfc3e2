// The transverse-scan module from Start to its first wizard page.
#include <tests/integration/startbench.h>
#include <modules/halvern06/interface/halvern06.h>

namespace {

// Requires the module's ten libraries first, then hands the Inspector's class id to the shared
// start benchmark, which does the measuring.
void BM_StartToFirstWizardPage(benchmark::State& state)
{
    startbench::requireLibraries({"Halvern06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet"});
    startbench::StartToFirstWizardPage(state, halvern06::CLSID_Inspector);
}
// Five fixed iterations timed by wall clock, so time spent waiting counts as well as computing.
BENCHMARK(BM_StartToFirstWizardPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
