// The corrosion module from the host's Start to its object page on the screen.
#include <tests/integration/startbench.h>
#include <modules/wexley06/interface/wexley06.h>

namespace {

void BM_StartToObjectPage(benchmark::State& state)
{
    startbench::requireLibraries({"Wexley06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet"});
    startbench::StartToFirstWizardPage(state, wexley06::CLSID_Inspector);
}
BENCHMARK(BM_StartToObjectPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
