// A full TOFD scan stored and opened again as the operator waits for it:
// 15 000 traces of 1600 points (ten minutes of recording at the view's 40 ms
// tick, 48 MB) held by the on-line map, the whole save the view does (the
// module's Inspector's SaveDataFile with the map, which writes its scan
// straight into the data file), then the host's Open up to the
// post-processing window painted on the screen with the scan handed to its
// map. The map and the Inspector are made by class id through the registered
// libraries, the Reader by the host.
// Each round saves under the next free name, as the save dialog proposes.
// The figure: the slowest round at 15 000 traces against 1.5 times the
// disk's floor for the same file measured beside each round (floor_ms).
#include <tests/integration/module/filebench.h>
#include <testsupport/budgets.h>

#include <modules/pesko06/interface/pesko06.h>
#include <outside/tofd/interface/tofd.h>
#include <outside/tofd/scan.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A diffraction echo wandering over the traces, along 500 mm of weld.
tofd::Scan fullScan(int traces, int points)
{
    tofd::Scan s;
    s.setup = {0, 60, 8, 20, points, 2, 5920, 100};
    s.durationMs = 600000;
    for (int t = 0; t < traces; ++t) {
        tofd::Trace tr;
        tr.position = 0.05f * float(t);
        tr.samples.resize(size_t(points));
        for (int k = 0; k < points; ++k)
            tr.samples[size_t(k)] = int16_t(2000 * std::exp(-std::pow((k - 400 - t % 60) / 8.0, 2)));
        s.traces.push_back(std::move(tr));
    }
    return s;
}

void BM_TofdScanSavedAndOpened(benchmark::State& state)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Pesko06.so", {"Pesko06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                        "Hollin", "Chimet", "Corvex2006", "Baskel2005", "Orwen", "Quillon", "Gastrow",
                        "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "pesko06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::HostSide side;
    side.startInspector(pesko06::CLSID_Inspector);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\TF000001.t06");
    QDir().mkpath(QFileInfo(sys::hostPath(file)).absolutePath());
    // The on-line map recording the scan, as the view's ticks hand it over.
    const int points = 1600;
    const tofd::Scan scan = fullScan(int(state.range(0)), points);
    filebench::OnlineMap online(tofd::kTofdProgId, "Tofd1");
    online.Load();
    QObject* map = online.map;
    {
        std::vector<vb::Variant> setup{int32_t(0), scan.setup.base, scan.setup.displayDelay, scan.setup.range,
                                       int32_t(points), scan.setup.probeDelay, scan.setup.velocity,
                                       int16_t(scan.setup.regionLength)};
        com::invokeByRef(map, u"SetupScan", com::CallKind::Method, setup);
        com::invoke(map, u"StartScan", com::CallKind::Method);
        vb::Array<int16_t> trace(0, points - 1);
        for (const tofd::Trace& t : scan.traces) {
            std::copy(t.samples.begin(), t.samples.end(), trace.data());
            std::vector<vb::Variant> add{t.position, float(t.direction), vb::Variant(trace)};
            com::invokeByRef(map, u"AddAScan", com::CallKind::Method, add);
        }
        com::invoke(map, u"StopScan", com::CallKind::Method);
    }
    if (vb::CLng(com::invoke(map, u"TraceCount", com::CallKind::Get)) != int32_t(scan.traces.size())) {
        state.SkipWithError("the on-line map did not take the scan");
        return;
    }
    vb::Array<float> pr(0, 50);
    filebench::Round round{pesko06::CLSID_Reader,
                           file,
                           {vb::Variant(online.placed.get()), pr},
                           {"ctrlTOFD", "mnuPrintAll"},
                           [](forms::Form& window) {
                               return filebench::callLog(window, "ctrlTOFD").contains(QStringLiteral("LoadFromFile "))
                                          ? nullptr
                                          : "the map did not get the scan";
                           }};
    round.freshNames = true;
    const filebench::Rounds rounds = filebench::saveAndReopen(state, side, round, budgets::kSaveReopenMs);
    online.Unload();
    // The first opening also takes the process's memory for the scan fresh
    // from the system; the later ones find it freed by the one before.
    const double first = rounds.ms.empty() ? 0 : rounds.ms.front();
    const double slowestLater =
        rounds.ms.size() < 2 ? 0 : *std::max_element(rounds.ms.begin() + 1, rounds.ms.end());
    state.counters["file_bytes"] = double(tofd::fileSize(scan));
    // Judged against the disk's own floor of the same run.
    state.counters["floor_goal"] = budgets::kSaveReopenOverFloor;
    state.counters["first_ms"] = first;
    state.counters["later_slowest_ms"] = slowestLater;
}
BENCHMARK(BM_TofdScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Arg(15000);

} // namespace

