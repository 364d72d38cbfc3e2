// A full scan of each method stored and opened again as the operator waits
// for it: the module's Inspector's SaveDataFile with the on-line map's block
// (a 200 x 100-cell map, every cell read), then its Reader's LoadFromFile up
// to the post-processing window of that method on the screen with the map
// back in the control. Both classes are created by class id through the
// registered libraries. The figure: within the save and reopen budget of testsupport/budgets.h.
#include <tests/integration/module/filebench.h>
#include <tests/integration/module/fullmap.h>

#include <modules/ostrum06/interface/ostrum06.h>
#include <outside/mapimaging/appendedblock.h>
#include <outside/selvane/interface/selvane.h>
#include <outside/selvane/shadowmap.h>
#include <outside/tarrant/interface/tarrant.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using module_e2e::kFullMapCells;

// Every cell of a 200 x 100 map read once: the multi-view map's block.
QByteArray fullEchoMap() { return mapimaging::frameBlock(tarrant::kBlockKind, module_e2e::fullEchoMap()); }

// The same of the attenuation map, in dB.
QByteArray fullShadowMap()
{
    selvane::ShadowMap shadow;
    shadow.geometry = {200, 100, 1, 0};
    shadow.grid = mapimaging::MapGrid(200, 100, 1);
    for (int l = 0; l < shadow.grid.cols(); ++l)
        for (int x = 0; x < shadow.grid.rows(); ++x)
            shadow.grid.set(l, x, -float((l + 3 * x) % 40));
    shadow.reference = 400;
    return mapimaging::frameBlock(selvane::kBlockKind, shadow.payload());
}

struct Method {
    const char* inspMethod; // as the module's key holds it
    const char* progId;
    const char* map;
    QByteArray (*block)();
    const char* file;
};

void SaveAndOpen(benchmark::State& state, const Method& method)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Ostrum06.so", {"Ostrum06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Lornet", "Tarrant", "Selvane", "Gastrow", "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "ostrum06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::HostSide side;
    const QByteArray block = method.block();
    filebench::OnlineMap online(method.progId, method.map);
    online.Load();
    if (!online.take(block, kFullMapCells)) {
        state.SkipWithError("the map control did not take the 200 x 100 scan");
        return;
    }

    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Ostrum")
        .writeString(u"InspMethod", QString::fromLatin1(method.inspMethod));
    QObject* in = side.startInspector(ostrum06::CLSID_Inspector);
    vb::Array<float> pr(0, 50);
    const filebench::Rounds rounds = filebench::saveAndReopen(
        state, side,
        {ostrum06::CLSID_Reader,
         QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum\\") + QString::fromLatin1(method.file),
         {vb::Variant(online.placed.get()), pr},
         {method.map, "mnuPrintWhole"},
         [&method](forms::Form& window) {
             return filebench::readsCells(window, method.map, kFullMapCells) ? nullptr
                                                                              : "the window's map did not get the scan";
         }});
    state.counters["block_bytes"] = double(block.size());
    filebench::reportSlowest(state, rounds);
    com::invoke(in, u"CloseModule", com::CallKind::Method);
}

void BM_PulseEchoScanSavedAndOpened(benchmark::State& state)
{
    SaveAndOpen(state, {"1", tarrant::kTarrantProgId, "Ostrum1", &fullEchoMap, "PE000001.t06"});
}
BENCHMARK(BM_PulseEchoScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_AttenuationScanSavedAndOpened(benchmark::State& state)
{
    SaveAndOpen(state, {"2", selvane::kSelvaneProgId, "Selvane1", &fullShadowMap, "AT000001.t06"});
}
BENCHMARK(BM_AttenuationScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
