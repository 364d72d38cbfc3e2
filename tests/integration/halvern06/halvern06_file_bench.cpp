// A full transverse scan stored and opened again as the operator waits for
// it: the module's Inspector's SaveDataFile with the imaging control's block
// (10 000 ticks, 500 indications), then its Reader's LoadFromFile up to the
// post-processing window on the screen with the block handed to the imaging
// control. Both classes are created by class id through the registered
// libraries. The figure: at most 200 ms.
#include <tests/integration/module/module_e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <modules/halvern06/interface/halvern06.h>
#include <outside/ommel/scan.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <testsupport/vbbytes.h>

#include <QCoreApplication>
#include <QElapsedTimer>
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

// The probe across a 20 mm weld, back and forth along 500 mm of it.
ommel::Scan transverseScan(int ticks)
{
    ommel::Scan scan;
    scan.geometry = {500, 10, 2, 20, 3, 18, 45, 13, 0, 1, 0};
    for (int i = 0; i < ticks; ++i) {
        volumeimaging::Tick t;
        t.l = float(i / 40) * 0.5f;
        t.x = float(i % 40) - 20;
        t.swivel = float(i % 7);
        scan.ticks.push_back(t);
    }
    for (int i = 0; i < 500; ++i)
        scan.indications.push_back({float(i), float(i % 2 ? -3 : 3), float(5 + i % 10), int16_t(i % 13)});
    return scan;
}

void BM_TransverseScanSavedAndOpened(benchmark::State& state)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Halvern06.so", {"Halvern06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                          "Hollin", "Chimet", "Corvex2006", "Ommel", "Gastrow", "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "halvern06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    forms::test::Harness harness;
    Host host;
    const vb::Variant notifier(com::objectHandle(&host).get());

    auto inspector = module_e2e::madeByHost(halvern06::CLSID_Inspector, notifier);
    QObject* in = com::qobjectOf(inspector.get());
    com::invoke(in, u"Start", com::CallKind::Method);
    const QByteArray image = ommel::imageBlock(transverseScan(int(state.range(0))));
    vb::Array<float> pr(0, 50);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000001.t06");
    const vb::Variant save[] = {file, testsupport::vbBytes(image), int32_t(image.size()), vb::Array<uint8_t>(),
                                int32_t(0), pr};
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer took;
        took.start();
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        auto reader = module_e2e::madeByHost(halvern06::CLSID_Reader, notifier);
        QObject* r = com::qobjectOf(reader.get());
        const bool opened = module_e2e::loadsFile(r, file);
        forms::Form* window = module_e2e::shownWith({"Ommel1", "mnuPrintWhole"});
        if (!opened || !window) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        slowest = std::max(slowest, double(took.nsecsElapsed()) * 1e-6);
        state.PauseTiming();
        const QString calls = vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Ommel1")), u"CallLog",
                                                   com::CallKind::Get));
        if (!calls.contains(QStringLiteral("LoadImageData %1").arg(image.size()))) {
            state.SkipWithError("the control did not get the block");
            break;
        }
        com::invoke(r, u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    constexpr double kGoalMs = 200;
    state.counters["file_bytes"] = double(image.size());
    state.counters["slowest_ms"] = slowest;
    state.counters["within_goal"] = slowest > 0 && slowest <= kGoalMs ? 1 : 0;
    module_e2e::unloadForms();
}
BENCHMARK(BM_TransverseScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Arg(10000);

} // namespace

#include "halvern06_file_bench.moc"
