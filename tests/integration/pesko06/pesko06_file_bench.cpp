// A full TOFD scan stored and opened again as the operator waits for it:
// 15 000 traces of 1600 points (ten minutes of recording at the view's 40 ms
// tick, 48 MB) as the on-line map wrote them, the module's
// Inspector's SaveDataFile around them, then its Reader's LoadFromFile up to
// the post-processing window on the screen with the scan handed to its map.
// Both classes are created by class id through the registered libraries.
// The figure: at most 200 ms.
#include <tests/integration/module/filebench.h>

#include <modules/pesko06/interface/pesko06.h>
#include <outside/tofd/scan.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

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
    const QByteArray scan = tofd::fileBytes(fullScan(int(state.range(0)), 1600));
    vb::Array<float> pr(0, 50);
    const filebench::Rounds rounds = filebench::saveAndReopen(
        state, side,
        {pesko06::CLSID_Reader,
         file,
         {vb::Array<uint8_t>(), int32_t(0), vb::Array<uint8_t>(), int32_t(0), pr},
         {"ctrlTOFD", "mnuPrintAll"},
         [](forms::Form& window) {
             return filebench::callLog(window, "ctrlTOFD").contains(QStringLiteral("LoadFromFile "))
                        ? nullptr
                        : "the map did not get the scan";
         },
         [&] { testsupport::writeHostFile(sys::hostPath(file), scan); }}); // what the on-line map wrote
    // The first opening also takes the process's memory for the scan fresh
    // from the system; the later ones find it freed by the one before.
    const double first = rounds.ms.empty() ? 0 : rounds.ms.front();
    const double slowestLater =
        rounds.ms.size() < 2 ? 0 : *std::max_element(rounds.ms.begin() + 1, rounds.ms.end());
    state.counters["file_bytes"] = double(scan.size());
    state.counters["first_ms"] = first;
    state.counters["later_slowest_ms"] = slowestLater;
    filebench::reportSlowest(state, rounds);
}
BENCHMARK(BM_TofdScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Arg(15000);

} // namespace

