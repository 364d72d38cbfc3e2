// A full scan of each method stored and opened again as the operator waits
// for it: the module's Inspector's SaveDataFile with the on-line map's block
// (a 200 x 100-cell map, every cell read), then its Reader's LoadFromFile up
// to the post-processing window of that method on the screen with the map
// back in the control. Both classes are created by class id through the
// registered libraries. The figure: at most 200 ms.
#include <tests/integration/module/module_e2e.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <modules/ostrum06/interface/ostrum06.h>
#include <outside/mapimaging/appendedblock.h>
#include <outside/selvane/interface/selvane.h>
#include <outside/selvane/shadowmap.h>
#include <outside/tarrant/interface/tarrant.h>
#include <outside/tarrant/scandata.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <registry/key.h>
#include <system/paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCells = 200 * 100;

// The host's notifier.
class Host : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded() {}
};

// The on-line window's map control of a method, holding the scan.
class OnlineMap : public forms::Form {
public:
    OnlineMap(const char* progId, const char* name) : progId_(progId), name_(name) {}
    QObject* map = nullptr;
    com::Ref<com::IUnknown> placed;

protected:
    void design() override
    {
        placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(progId_), QString::fromLatin1(name_));
        map = com::qobjectOf(placed.get());
    }

private:
    const char* progId_;
    const char* name_;
};

// Every cell of a 200 x 100 map read once: the multi-view map's block.
QByteArray fullEchoMap()
{
    tarrant::ScanData scan;
    scan.geometry.arcBase = 200;
    scan.geometry.regionWidth = 100;
    scan.geometry.scanIndex = 1;
    scan.resetMaps();
    for (int l = 0; l < 200; ++l)
        for (int x = 0; x < 100; ++x)
            scan.record(float(l) + 0.5f, float(x) + 0.5f, {float(10 + (l + x) % 30), float((l * x) % 40 - 20)});
    scan.ticks = kCells;
    return mapimaging::frameBlock(tarrant::kBlockKind, scan.payload());
}

// The same of the attenuation map, in dB.
QByteArray fullShadowMap()
{
    selvane::ShadowMap shadow;
    shadow.geometry = {200, 100, 1, 0};
    shadow.grid = mapimaging::MapGrid(200, 100, 1);
    for (int l = 0; l < shadow.grid.cols(); ++l)
        for (int x = 0; x < shadow.grid.rows(); ++x)
            shadow.grid.set(l, x, -float((l + 3 * x) % 40));
    shadow.reference = 400;
    return mapimaging::frameBlock(selvane::kBlockKind, shadow.payload());
}

struct Method {
    const char* inspMethod; // as the module's key holds it
    const char* progId;
    const char* map;
    QByteArray (*block)();
    const char* file;
};

void SaveAndOpen(benchmark::State& state, const Method& method)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Ostrum06.so", {"Ostrum06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Lornet", "Tarrant", "Selvane", "Gastrow", "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "ostrum06_file_bench: the module's libraries could not be registered\n");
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
    const QByteArray block = method.block();
    QFile blockFile(sys::hostPath(source));
    const bool written = blockFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && blockFile.write(block) > 0;
    blockFile.close();
    OnlineMap online(method.progId, method.map);
    online.Load();
    std::vector<vb::Variant> load{vb::Variant(source), vb::Variant(int32_t(1))};
    if (!written || !vb::CBool(com::invokeByRef(online.map, u"LoadFromFile", com::CallKind::Method, load))
        || vb::CLng(com::invoke(online.map, u"ReadingCount", com::CallKind::Get)) != kCells) {
        state.SkipWithError("the map control did not take the 200 x 100 scan");
        return;
    }

    reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Ostrum")
        .writeString(u"InspMethod", QString::fromLatin1(method.inspMethod));
    auto inspector = com::createInstance(ostrum06::CLSID_Inspector);
    QObject* in = com::qobjectOf(inspector.get());
    com::invoke(in, u"ExNotifier", com::CallKind::Set, notify);
    com::invoke(in, u"Start", com::CallKind::Method);
    vb::Array<float> pr(0, 50);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Ostrum\\") + QString::fromLatin1(method.file);
    const vb::Variant save[] = {file, vb::Variant(online.placed.get()), pr};
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        auto reader = com::createInstance(ostrum06::CLSID_Reader);
        QObject* r = com::qobjectOf(reader.get());
        com::invoke(r, u"ExNotifier", com::CallKind::Set, notify);
        std::vector<vb::Variant> name{vb::Variant(file)};
        const bool opened = bool(vb::CBool(com::invokeByRef(r, u"LoadFromFile", com::CallKind::Method, name)));
        forms::Form* window = module_e2e::shownWith({method.map, "mnuPrintWhole"});
        if (!opened || !window) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        slowest = std::max(slowest, double(took.nsecsElapsed()) * 1e-6);
        state.PauseTiming();
        if (vb::CLng(com::invoke(window->controlNamed(QString::fromLatin1(method.map)), u"ReadingCount",
                                 com::CallKind::Get))
            != kCells) {
            state.SkipWithError("the window's map did not get the scan");
            break;
        }
        com::invoke(r, u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    constexpr double kGoalMs = 200;
    state.counters["block_bytes"] = double(block.size());
    state.counters["slowest_ms"] = slowest;
    state.counters["within_goal"] = slowest > 0 && slowest <= kGoalMs ? 1 : 0;
    com::invoke(in, u"CloseModule", com::CallKind::Method);
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded())
            f->Unload();
    QCoreApplication::processEvents();
}

void BM_PulseEchoScanSavedAndOpened(benchmark::State& state)
{
    SaveAndOpen(state, {"1", tarrant::kTarrantProgId, "Ostrum1", &fullEchoMap, "PE000001.t06"});
}
BENCHMARK(BM_PulseEchoScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_AttenuationScanSavedAndOpened(benchmark::State& state)
{
    SaveAndOpen(state, {"2", selvane::kSelvaneProgId, "Selvane1", &fullShadowMap, "AT000001.t06"});
}
BENCHMARK(BM_AttenuationScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "ostrum06_file_bench.moc"
