// The plate-crossing module from Start to its first wizard page.
#include <tests/integration/startbench.h>
#include <modules/brisel06/interface/brisel06.h>

namespace {

void BM_StartToFirstWizardPage(benchmark::State& state)
{
    startbench::requireLibraries({"Brisel06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet"});
    startbench::StartToFirstWizardPage(state, brisel06::CLSID_Inspector);
}
// Timed by the wall clock, so that waiting which uses no CPU counts too, and over a fixed five
// iterations instead of a number the benchmark library picks from the running time.
BENCHMARK(BM_StartToFirstWizardPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
