// A full expert scan stored and opened again as the operator waits for it:
// the module's Inspector's SaveDataFile with the imaging control's two blocks
// (15 000 ticks of 400-point traces, 50 indications and a raw B-scan of 40
// columns), then the host's Open up to the post-processing window painted on
// the screen with both blocks handed to the imaging control. The Inspector is
// made by class id through the registered libraries, the Reader by the host.
// The figure: within the save and reopen budget of testsupport/budgets.h, the
// disk's floor for the same file beside it.
#include <tests/integration/module/filebench.h>

#include <modules/calden06/interface/calden06.h>
#include <modules/template/bench/figures.h>
#include <modules/template/bench/scantick.h>
#include <outside/drossel/scan.h>

#include <benchmark/benchmark.h>

namespace {

// `ticks` ticks over 20 mm across the weld, 50 indications and one raw B-scan.
drossel::Scan expertScan(int ticks)
{
    drossel::Scan scan;
    scan.geometry = {0, 300, 20, 20, 1, 27, 0, 2, 45};
    for (int i = 0; i < ticks; ++i) {
        drossel::Tick t;
        t.l = float(i / 20);
        t.x = float(i % 20) - 10;
        tmpl::bench::fillScanTick(t, i);
        scan.ticks.push_back(std::move(t));
    }
    for (int i = 0; i < 50; ++i)
        scan.indications.push_back({float(i % 10), float(i % 20) - 10, float(5 + i % 10), int16_t(i % 13)});
    drossel::BScan raw;
    raw.position = 5;
    raw.points = 400;
    for (int k = 0; k < 40; ++k)
        raw.addColumn(scan.ticks[size_t(k) % scan.ticks.size()].trace, float(k) / 2 - 10);
    scan.bscans.push_back(std::move(raw));
    return scan;
}

void BM_SaveAndOpenAnExpertScan(benchmark::State& state)
{
    filebench::requireModuleLibraries(
        "calden06_file_bench", u"Calden06.so",
        {"Calden06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
         "Corvex2006", "Drossel", "Murrow", "Gastrow", "ReportPrinter"});
    const drossel::Scan scan = expertScan(int(state.range(0)));
    filebench::blocksSavedAndOpened(state, calden06::CLSID_Inspector, calden06::CLSID_Reader,
                                    QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\EXP00001.t06"),
                                    drossel::imageBlock(scan), drossel::defectBlock(scan));
}
BENCHMARK(BM_SaveAndOpenAnExpertScan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(tmpl::bench::scanLength(15000));

} // namespace
