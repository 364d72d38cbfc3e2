// The TOFD module from Start to its first wizard page.
#include <tests/integration/startbench.h>
#include <modules/pesko06/interface/pesko06.h>

namespace {

void BM_StartToFirstWizardPage(benchmark::State& state)
{
    // Must come before the start below, which names the Inspector only by its class id.
    startbench::requireLibraries({"Pesko06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35",
                                  "Brantle06", "Hollin", "Chimet"});
    startbench::StartToFirstWizardPage(state, pesko06::CLSID_Inspector);
}
// Wall-clock time counts waiting as well as processor work; five fixed iterations replace the
// library's own choice of count.
BENCHMARK(BM_StartToFirstWizardPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "tests/integration/moc_startbench.cpp"
