// A full corrosion map stored and opened again as the operator waits for it:
// the module's Inspector's SaveDataFile with the on-line map control's data
// appended (a 15 000-tick scan over the map's field), then the host's Open up
// to the module's post-processing window painted on the screen with the map
// back in its control. The map control and the Inspector are made by class id
// through the registered libraries, the Reader by the host. The figure:
// within the save and reopen budget of testsupport/budgets.h, the disk's
// floor for the same file beside it.
#include <tests/integration/module/filebench.h>

#include <modules/template/bench/figures.h>
#include <modules/wexley06/interface/wexley06.h>
#include <outside/kilvane/interface/kilvane.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// `ticks` readings over a 12 to 18 mm wall on a raster over the map's field,
// as the acquisition hands them over.
void scan(QObject* map, int64_t ticks)
{
    com::invoke(map, u"ResumeScan", com::CallKind::Method);
    const QStringList extent = vb::CStr(com::invoke(map, u"MapField", com::CallKind::Get)).split(u' ');
    const double l = extent.value(0).toDouble(), x = extent.value(1).toDouble();
    const double step = std::max(std::sqrt(l * x / double(ticks)), 1e-3);
    const int64_t across = std::max<int64_t>(1, int64_t(l / step));
    vb::Array<int16_t> side(0, kilvane::kSideTracePoints - 1);
    for (int64_t i = 0; i < ticks; ++i) {
        const double at = (double(i % across) + 0.5) * step, down = std::fmod((double(i / across) + 0.5) * step, x);
        vb::Array<int16_t> trace(0, kilvane::kTracePoints - 1);
        trace(int((12 + 6.0 * double(i % 97) / 97) / 50 * 400)) = 400;
        vb::Variant args[] = {float(down), float(at), vb::Variant(vb::True), trace, side, side};
        com::invokeByRef(map, u"DrawIndication", com::CallKind::Method, args);
    }
    com::invoke(map, u"PauseScan", com::CallKind::Method);
}

void BM_SaveAndReopenAFullMap(benchmark::State& state)
{
    filebench::requireModuleLibraries(
        "wexley06_file_bench", u"Wexley06.so",
        {"Wexley06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06", "Hollin", "Chimet",
         "Corvex2006", "Kilvane", "Gastrow", "ReportPrinter"});
    filebench::HostSide side;
    side.startInspector(wexley06::CLSID_Inspector);
    filebench::OnlineMap online(kilvane::kKilvaneProgId, "Kilvane1");
    online.Load();
    scan(online.map, state.range(0));
    const int32_t readings = vb::CLng(com::invoke(online.map, u"ReadingCount", com::CallKind::Get));
    vb::Array<float> pr(0, 50);
    filebench::saveAndReopen(state, side,
                             {wexley06::CLSID_Reader,
                              QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\WX000200.t06"),
                              {vb::Variant(online.placed.get()), pr},
                              {"Kilvane1", "mnuPrintWhole"},
                              [readings](forms::Form& window) {
                                  return readings > 0 && filebench::readsCells(window, "Kilvane1", readings)
                                             ? nullptr
                                             : "the window's map did not get the scan";
                              }});
    state.counters["readings"] = readings;
    online.Unload();
}
BENCHMARK(BM_SaveAndReopenAFullMap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(tmpl::bench::scanLength(15000));

} // namespace
