// A full long-weld scan stored and opened again as the operator waits for it:
// the module's Inspector's SaveDataFile with the imaging control's two blocks
// (15 000 ticks with 400-point traces, 500 indications), then its Reader's
// LoadFromFile up to the module's post-processing window on the screen with
// both blocks handed to the imaging control. Both classes are created by
// class id through the registered libraries. The figure: within the save and reopen budget of testsupport/budgets.h.
#include <tests/integration/module/filebench.h>

#include <modules/marnix06/interface/marnix06.h>
#include <modules/template/bench/figures.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

bool registerLibraries()
{
    static const bool ok = module_e2e::layOutAndRegister(
        u"Marnix06.so", {"Marnix06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Ruddick", "Gastrow", "ReportPrinter"});
    return ok;
}

void BM_LongWeldScanSavedAndOpened(benchmark::State& state)
{
    if (!registerLibraries()) {
        std::fprintf(stderr, "marnix06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::fullScanSavedAndOpened(state, marnix06::CLSID_Inspector, marnix06::CLSID_Reader,
                                      QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\MX000001.t06"),
                                      int(state.range(0)));
}
BENCHMARK(BM_LongWeldScanSavedAndOpened)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(tmpl::bench::scanLength(15000));

} // namespace
