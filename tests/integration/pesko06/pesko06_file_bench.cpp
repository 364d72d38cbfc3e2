// A full TOFD scan stored and opened again as the operator waits for it:
// 10 000 traces of 1600 points as the on-line map wrote them, the module's
// Inspector's SaveDataFile around them, then its Reader's LoadFromFile up to
// the post-processing window on the screen with the scan handed to its map.
// Both classes are created by class id through the registered libraries.
// The figure: at most 200 ms.
#include <tests/integration/module/module_e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <modules/pesko06/interface/pesko06.h>
#include <outside/tofd/scan.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The host's notifier.
class Host : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded() {}
};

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
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    forms::test::Harness harness;
    Host host;
    const vb::Variant notifier(com::objectHandle(&host).get());
    const vb::Variant notify[] = {notifier};

    auto inspector = com::createInstance(pesko06::CLSID_Inspector);
    QObject* in = com::qobjectOf(inspector.get());
    com::invoke(in, u"ExNotifier", com::CallKind::Set, notify);
    com::invoke(in, u"Start", com::CallKind::Method);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Tofd\\TF000001.t06");
    const QByteArray scan = tofd::fileBytes(fullScan(int(state.range(0)), 1600));
    vb::Array<float> pr(0, 50);
    const vb::Variant save[] = {file, vb::Array<uint8_t>(), int32_t(0), vb::Array<uint8_t>(), int32_t(0), pr};
    // The first opening also takes the process's memory for the scan fresh
    // from the system; the later ones find it freed by the one before.
    double slowest = 0, first = 0, slowestLater = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::writeHostFile(sys::hostPath(file), scan); // what the on-line map wrote
        state.ResumeTiming();
        QElapsedTimer took;
        took.start();
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        auto reader = com::createInstance(pesko06::CLSID_Reader);
        QObject* r = com::qobjectOf(reader.get());
        com::invoke(r, u"ExNotifier", com::CallKind::Set, notify);
        std::vector<vb::Variant> name{vb::Variant(file)};
        const bool opened = bool(vb::CBool(com::invokeByRef(r, u"LoadFromFile", com::CallKind::Method, name)));
        forms::Form* window = module_e2e::shownWith({"ctrlTOFD", "mnuPrintAll"});
        if (!opened || !window) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        const double ms = double(took.nsecsElapsed()) * 1e-6;
        if (first == 0)
            first = ms;
        else
            slowestLater = std::max(slowestLater, ms);
        slowest = std::max(slowest, ms);
        state.PauseTiming();
        const QString calls = vb::CStr(com::invoke(window->controlNamed(QStringLiteral("ctrlTOFD")), u"CallLog",
                                                   com::CallKind::Get));
        if (!calls.contains(QStringLiteral("LoadFromFile "))) {
            state.SkipWithError("the map did not get the scan");
            break;
        }
        com::invoke(r, u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    constexpr double kGoalMs = 200;
    state.counters["file_bytes"] = double(scan.size());
    state.counters["slowest_ms"] = slowest;
    state.counters["first_ms"] = first;
    state.counters["later_slowest_ms"] = slowestLater;
    state.counters["within_goal"] = slowest > 0 && slowest <= kGoalMs ? 1 : 0;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded())
            f->Unload();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_TofdScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Arg(10000);

} // namespace

#include "pesko06_file_bench.moc"
