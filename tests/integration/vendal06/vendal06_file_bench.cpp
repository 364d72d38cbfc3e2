// A full pulse-echo scan stored and opened again as the operator waits for
// it: the module's Inspector's SaveDataFile with the multi-view map's block
// (a 200 x 100-cell map, every cell read), then its Reader's LoadFromFile up
// to the post-processing window on the screen with the map back in the
// control. Both classes are created by class id through the registered
// libraries. The figure: within the save and reopen budget of testsupport/budgets.h.
#include <tests/integration/module/filebench.h>
#include <tests/integration/module/fullmap.h>

#include <modules/vendal06/interface/vendal06.h>
#include <outside/mapimaging/appendedblock.h>
#include <outside/tarrant/interface/tarrant.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using module_e2e::kFullMapCells;

void BM_PulseEchoScanSavedAndOpened(benchmark::State& state)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Vendal06.so", {"Vendal06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Lornet", "Tarrant", "Selvane", "Gastrow", "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "vendal06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::HostSide side;
    const QByteArray payload = module_e2e::fullEchoMap();
    filebench::OnlineMap online(tarrant::kTarrantProgId, "Ostrum1");
    online.Load();
    if (!online.take(mapimaging::frameBlock(tarrant::kBlockKind, payload), kFullMapCells)) {
        state.SkipWithError("the map control did not take the 200 x 100 scan");
        return;
    }

    side.startInspector(vendal06::CLSID_Inspector);
    vb::Array<float> pr(0, 50);
    const filebench::Rounds rounds = filebench::saveAndReopen(
        state, side,
        {vendal06::CLSID_Reader,
         QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\PE000001.t06"),
         {vb::Variant(online.placed.get()), pr},
         {"Ostrum1", "mnuPrintWhole"},
         [](forms::Form& window) {
             return filebench::readsCells(window, "Ostrum1", kFullMapCells) ? nullptr
                                                                            : "the window's map did not get the scan";
         }});
    state.counters["block_bytes"] = double(payload.size());
    filebench::reportSlowest(state, rounds);
}
BENCHMARK(BM_PulseEchoScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
