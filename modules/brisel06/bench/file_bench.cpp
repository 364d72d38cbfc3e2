// A full plate-crossing scan stored and opened again as the operator waits
// for it: the module's Inspector's SaveDataFile with the imaging control's two
// blocks (200 to 15 000 ticks with 400-point traces, 500 indications), then
// its Reader's LoadFromFile up to the post-processing window on the screen
// with both blocks handed to the imaging control. Both classes are created by
// class id through the registered libraries. The figure: within the save and reopen budget of testsupport/budgets.h, for
// the 200-tick scan and still for the 15 000-tick one.
#include <tests/integration/module/filebench.h>

#include <modules/brisel06/interface/brisel06.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

bool registerLibraries()
{
    static const bool ok = module_e2e::layOutAndRegister(
        u"Brisel06.so", {"Brisel06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Ruddick", "Gastrow", "ReportPrinter"});
    return ok;
}

void BM_PlateScanSavedAndOpened(benchmark::State& state)
{
    if (!registerLibraries()) {
        std::fprintf(stderr, "brisel06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::fullScanSavedAndOpened(state, brisel06::CLSID_Inspector, brisel06::CLSID_Reader,
                                      QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\BR000001.t06"),
                                      int(state.range(0)));
}
BENCHMARK(BM_PlateScanSavedAndOpened)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(15000);

} // namespace

