// A full long-weld scan stored and opened again as the operator waits for it:
// the module's Inspector's SaveDataFile with the imaging control's two blocks
// (15 000 ticks with 400-point traces, 500 indications), then its Reader's
// LoadFromFile up to the module's post-processing window on the screen with
// both blocks handed to the imaging control. Both classes are created by
// class id through the registered libraries. The figure: at most 200 ms.
#include <tests/integration/module/filebench.h>
#include <tests/integration/module/fullscan.h>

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
    filebench::HostSide side;
    side.startInspector(marnix06::CLSID_Inspector);
    const ruddick::Scan scan = module_e2e::fullScan(int(state.range(0)));
    const QByteArray image = ruddick::imageBlock(scan), defect = ruddick::defectBlock(scan);
    vb::Array<float> pr(0, 50);
    filebench::saveAndReopen(
        state, side,
        {marnix06::CLSID_Reader,
         QStringLiteral("C:\\Sorvik 2006 Results\\Marnix\\MX000001.t06"),
         {module_e2e::bytes(image), int32_t(image.size()), module_e2e::bytes(defect), int32_t(defect.size()), pr},
         {"Fenwright1", "mnuIP"},
         [&](forms::Form& window) {
             const QString calls = filebench::callLog(window, "Fenwright1");
             return calls.contains(QStringLiteral("LoadImageData %1").arg(image.size()))
                            && calls.contains(QStringLiteral("LoadDefectData %1").arg(defect.size()))
                        ? nullptr
                        : "the control did not get both blocks";
         }});
    state.counters["file_bytes"] = double(image.size() + defect.size());
}
BENCHMARK(BM_LongWeldScanSavedAndOpened)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(tmpl::bench::scanLength(15000));

} // namespace
