// A nozzle scan stored and opened again as the operator waits for it: the
// module's Inspector's SaveDataFile with the imaging control's two blocks
// (15 000 ticks of 400-point traces and 50 indications), then the host's Open
// up to the post-processing window painted on the screen with both blocks
// handed to the imaging control. The Inspector is made by class id through
// the registered libraries, the Reader by the host. The figure: within the
// save and reopen budget of testsupport/budgets.h, the disk's floor for the
// same file beside it.
#include <tests/integration/module/filebench.h>

#include <modules/template/bench/fenwrightscan.h>
#include <modules/template/bench/figures.h>
#include <modules/trask06/interface/trask06.h>
#include <outside/fenwright/scan.h>

#include <benchmark/benchmark.h>

namespace {

void BM_SaveAndOpenANozzleScan(benchmark::State& state)
{
    filebench::requireModuleLibraries(
        "trask06_file_bench", u"Trask06.so",
        {"Trask06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
         "Corvex2006", "Fenwright", "Murrow", "Gastrow", "ReportPrinter"});
    const fenwright::Scan scan = tmpl::bench::fenwrightScan(int(state.range(0)), 1);
    filebench::blocksSavedAndOpened(state, trask06::CLSID_Inspector, trask06::CLSID_Reader,
                                    QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000001.t06"),
                                    fenwright::imageBlock(scan), fenwright::defectBlock(scan));
}
BENCHMARK(BM_SaveAndOpenANozzleScan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(tmpl::bench::scanLength(15000));

} // namespace
