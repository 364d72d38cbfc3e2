// A full scan stored and opened again as the operator waits for it: the
// Inspector's SaveDataFile with the imaging control's two blocks (2000 ticks
// with their traces, 500 indications), then the host's Reader.LoadFromFile up
// to the post-processing window on the screen. Both classes are created by
// class id through the registered libraries. The figure: at most 200 ms.
#include "module_e2e.h"

#include <com/dispatch.h>
#include <forms/testing.h>
#include <modules/template/interface/quolan06.h>
#include <outside/ruddick/scan.h>
#include <ports/bus.h>
#include <ports/simulation.h>

#include <QCoreApplication>
#include <QObject>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The host's notifier.
class Host : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE void ModuleEnded() { ++ended; }
    int ended = 0;
};

// The blocks of a full scan in the control's format: the probe along 500 mm
// of weld on both sides, a 400-point trace at every tick, and 500 indications.
ruddick::Scan fullScan()
{
    ruddick::Scan scan;
    scan.weld = {500, 20, 0, 20, 27, 1, 0};
    for (int i = 0; i < 2000; ++i) {
        ruddick::Tick t;
        t.l = float(i % 1000) / 2;
        t.x = i < 1000 ? 12 : -12;
        t.swivelAbs = float(i % 7);
        t.swivel = t.swivelAbs;
        t.noise = -1;
        t.level = int16_t(i % 13);
        t.trace.resize(400);
        for (int k = 0; k < 400; ++k)
            t.trace[size_t(k)] = int16_t(200 * std::exp(-std::pow((k - 150 - i % 40) / 6.0, 2)));
        scan.ticks.push_back(std::move(t));
    }
    for (int i = 0; i < 500; ++i)
        scan.indications.push_back({float(i), float(i % 2 ? 5 : 15), float(5 + i % 10), int16_t(i % 13)});
    return scan;
}

vb::Array<uint8_t> bytes(const QByteArray& block)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
}

bool postProcessingShown() { return module_e2e::shownWith({"Fenwright1", "mnuIP"}) != nullptr; }

void BM_SaveAndOpenAFullScan(benchmark::State& state)
{
    if (!module_e2e::registerModuleLibraries()) {
        std::fprintf(stderr, "module_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    forms::test::Harness harness;
    Host host;
    const vb::Variant notifier(com::objectHandle(&host).get());

    // The Inspector as the wizard leaves it: started, its parameters made.
    auto inspector = com::createInstance(quolan06::CLSID_Inspector);
    QObject* in = com::qobjectOf(inspector.get());
    {
        const vb::Variant args[] = {notifier};
        com::invoke(in, u"ExNotifier", com::CallKind::Set, args);
    }
    com::invoke(in, u"Start", com::CallKind::Method);
    const ruddick::Scan scan = fullScan();
    const QByteArray image = ruddick::imageBlock(scan), defect = ruddick::defectBlock(scan);
    vb::Array<float> pr(0, 50);
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000001.t06");
    const vb::Variant save[] = {file, bytes(image), int32_t(image.size()), bytes(defect), int32_t(defect.size()),
                                pr};
    for (auto _ : state) {
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        auto reader = com::createInstance(quolan06::CLSID_Reader);
        QObject* r = com::qobjectOf(reader.get());
        const vb::Variant args[] = {notifier};
        com::invoke(r, u"ExNotifier", com::CallKind::Set, args);
        std::vector<vb::Variant> name{vb::Variant(file)};
        const bool opened = bool(vb::CBool(com::invokeByRef(r, u"LoadFromFile", com::CallKind::Method, name)));
        if (!opened || !postProcessingShown()) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        state.PauseTiming();
        com::invoke(r, u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(image.size() + defect.size());
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded())
            f->Unload();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_SaveAndOpenAFullScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "module_file_bench.moc"
