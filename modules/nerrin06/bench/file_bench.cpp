// A full floor map stored and opened again as the operator waits for it: the
// on-line map control's data appended to the file and the module's
// Inspector's SaveDataFile around it, then the host's Open up to the
// floor-map window painted on the screen with the map back in its control.
// The map is the 220 mm base with every one of its 100 x 100 cells recorded
// (401-point traces): the map keeps one reading per cell, so this is the
// largest file a scan of any length leaves. The map control and the
// Inspector are made by class id through the registered libraries, the
// Reader by the host. The figure: within the save and reopen budget of
// testsupport/budgets.h, the disk's floor for the same file beside it.
#include <tests/integration/module/filebench.h>

#include <modules/nerrin06/interface/nerrin06.h>
#include <modules/template/bench/figures.h>
#include <outside/tolvar/interface/tolvar.h>

#include <benchmark/benchmark.h>

namespace {

void BM_SaveAndOpenAFullMap(benchmark::State& state)
{
    filebench::requireModuleLibraries(
        "nerrin06_file_bench", u"Nerrin06.so",
        {"Nerrin06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
         "Corvex2006", "Tolvar", "Quillon", "Gastrow", "ReportPrinter"});
    filebench::HostSide side;
    side.startInspector(nerrin06::CLSID_Inspector);
    // The on-line map with state.range(0) of its cells recorded, row after row.
    filebench::OnlineMap online(tolvar::kTolvarProgId, "Tolvar1");
    online.Load();
    QObject* map = online.map;
    const vb::Variant frame[] = {int32_t(100), int32_t(220)};
    com::invoke(map, u"SetRangeAndBase", com::CallKind::Method, frame);
    vb::Array<int16_t> trace(0, tolvar::kTracePoints - 1);
    for (int k = 0; k < tolvar::kTracePoints; ++k)
        trace(k) = int16_t(k % 97);
    for (int64_t cell = 0; cell < state.range(0); ++cell) {
        const int x = int(cell % 100), l = int(cell / 100);
        vb::Variant args[] = {float(1.1 + 2.2 * x), float(1.1 + 2.2 * l), 0.0f, trace};
        com::invokeByRef(map, u"AddValues", com::CallKind::Method, args);
    }
    const QString report = vb::CStr(com::invoke(map, u"ReportText", com::CallKind::Get));
    vb::Array<float> pr(0, 50);
    filebench::Round round{nerrin06::CLSID_Reader,
                           QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin\\FM000001.t06"),
                           {pr},
                           {"Tolvar1", "mnuIP"},
                           [&report](forms::Form& window) {
                               const QString shown = vb::CStr(com::invoke(
                                   window.controlNamed(QStringLiteral("Tolvar1")), u"ReportText", com::CallKind::Get));
                               return !report.isEmpty() && shown == report ? nullptr
                                                                           : "the window's map did not get the scan";
                           }};
    // The map writes its data into the file first, as the Inspector's save begins.
    round.before = [map](const QString& file) {
        std::vector<vb::Variant> path{vb::Variant(file)};
        return bool(vb::CBool(com::invokeByRef(map, u"AppendDataToFile", com::CallKind::Method, path)));
    };
    filebench::saveAndReopen(state, side, round);
    online.Unload();
}
BENCHMARK(BM_SaveAndOpenAFullMap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(tmpl::bench::scanLength(100 * 100));

} // namespace
