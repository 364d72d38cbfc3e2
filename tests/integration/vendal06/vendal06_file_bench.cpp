// A full pulse-echo scan stored and opened again as the operator waits for
// it: the module's Inspector's SaveDataFile with the multi-view map's block
// (a 200 x 100-cell map, every cell read), then its Reader's LoadFromFile up
// to the post-processing window on the screen with the map back in the
// control. Both classes are created by class id through the registered
// libraries. The figure: at most 200 ms.
#include <tests/integration/module/module_e2e.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <modules/vendal06/interface/vendal06.h>
#include <outside/mapimaging/appendedblock.h>
#include <outside/tarrant/interface/tarrant.h>
#include <outside/tarrant/scandata.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/paths.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The host's notifier.
class Host : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded() {}
};

// The on-line window's map control, holding the scan.
class OnlineMap : public forms::Form {
public:
    QObject* map = nullptr;

protected:
    void design() override
    {
        placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(tarrant::kTarrantProgId),
                                                    QStringLiteral("Ostrum1"));
        map = com::qobjectOf(placed.get());
    }

public:
    com::Ref<com::IUnknown> placed;
};

// Every cell of a 200 x 100 map read once.
QByteArray fullMap()
{
    tarrant::ScanData scan;
    scan.geometry.arcBase = 200;
    scan.geometry.regionWidth = 100;
    scan.geometry.scanIndex = 1;
    scan.resetMaps();
    for (int l = 0; l < 200; ++l)
        for (int x = 0; x < 100; ++x)
            scan.record(float(l) + 0.5f, float(x) + 0.5f, {float(10 + (l + x) % 30), float((l * x) % 40 - 20)});
    scan.ticks = 20000;
    return scan.payload();
}

void BM_PulseEchoScanSavedAndOpened(benchmark::State& state)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Vendal06.so", {"Vendal06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Lornet", "Tarrant", "Selvane", "Gastrow", "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "vendal06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    forms::test::Harness harness;
    Host host;
    const vb::Variant notifier(com::objectHandle(&host).get());
    const vb::Variant notify[] = {notifier};

    // The map control takes the scan from a block of its own.
    const QString source = QStringLiteral("C:\\Sorvik 2006 Results\\scan.blk");
    QDir().mkpath(QFileInfo(sys::hostPath(source)).absolutePath());
    const QByteArray payload = fullMap();
    QFile block(sys::hostPath(source));
    const bool written = block.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && block.write(mapimaging::frameBlock(tarrant::kBlockKind, payload)) > 0;
    block.close();
    OnlineMap online;
    online.Load();
    std::vector<vb::Variant> load{vb::Variant(source), vb::Variant(int32_t(1))};
    if (!written
        || !vb::CBool(com::invokeByRef(online.map, u"LoadFromFile", com::CallKind::Method, load))
        || vb::CLng(com::invoke(online.map, u"ReadingCount", com::CallKind::Get)) != 20000) {
        state.SkipWithError("the map control did not take the 200 x 100 scan");
        return;
    }

    auto inspector = com::createInstance(vendal06::CLSID_Inspector);
    QObject* in = com::qobjectOf(inspector.get());
    com::invoke(in, u"ExNotifier", com::CallKind::Set, notify);
    com::invoke(in, u"Start", com::CallKind::Method);
    vb::Array<float> pr(0, 50);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Vendal\\PE000001.t06");
    const vb::Variant save[] = {file, vb::Variant(online.placed.get()), pr};
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        auto reader = com::createInstance(vendal06::CLSID_Reader);
        QObject* r = com::qobjectOf(reader.get());
        com::invoke(r, u"ExNotifier", com::CallKind::Set, notify);
        std::vector<vb::Variant> name{vb::Variant(file)};
        const bool opened = bool(vb::CBool(com::invokeByRef(r, u"LoadFromFile", com::CallKind::Method, name)));
        forms::Form* window = module_e2e::shownWith({"Ostrum1", "mnuPrintWhole"});
        if (!opened || !window) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        slowest = std::max(slowest, double(took.nsecsElapsed()) * 1e-6);
        state.PauseTiming();
        if (vb::CLng(com::invoke(window->controlNamed(QStringLiteral("Ostrum1")), u"ReadingCount",
                                 com::CallKind::Get))
            != 20000) {
            state.SkipWithError("the window's map did not get the scan");
            break;
        }
        com::invoke(r, u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    constexpr double kGoalMs = 200;
    state.counters["block_bytes"] = double(payload.size());
    state.counters["slowest_ms"] = slowest;
    state.counters["within_goal"] = slowest > 0 && slowest <= kGoalMs ? 1 : 0;
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded())
            f->Unload();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_PulseEchoScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "vendal06_file_bench.moc"
