// A full plate-crossing scan stored and opened again as the operator waits
// for it: the module's Inspector's SaveDataFile with the imaging control's two
// blocks (200 to 15 000 ticks with 400-point traces, 500 indications), then
// its Reader's LoadFromFile up to the post-processing window on the screen
// with both blocks handed to the imaging control. Both classes are created by
// class id through the registered libraries. The figure: at most 200 ms, for
// the 200-tick scan and still for the 15 000-tick one.
#include <tests/integration/module/fullscan.h>
#include <tests/integration/module/module_e2e.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <modules/brisel06/interface/brisel06.h>
#include <ports/bus.h>
#include <ports/simulation.h>

#include <QCoreApplication>
#include <QObject>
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

bool registerLibraries()
{
    static const bool ok = module_e2e::layOutAndRegister(
        u"Brisel06.so", {"Brisel06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                         "Hollin", "Chimet", "Corvex2006", "Ruddick", "Gastrow", "ReportPrinter"});
    return ok;
}

void BM_PlateScanSavedAndOpened(benchmark::State& state)
{
    if (!registerLibraries()) {
        std::fprintf(stderr, "brisel06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    forms::test::Harness harness;
    Host host;
    const vb::Variant notifier(com::objectHandle(&host).get());

    auto inspector = module_e2e::madeByHost(brisel06::CLSID_Inspector, notifier);
    QObject* in = com::qobjectOf(inspector.get());
    com::invoke(in, u"Start", com::CallKind::Method);
    const ruddick::Scan scan = module_e2e::fullScan(int(state.range(0)));
    const QByteArray image = ruddick::imageBlock(scan), defect = ruddick::defectBlock(scan);
    vb::Array<float> pr(0, 50);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Brisel\\BR000001.t06");
    const vb::Variant save[] = {file,   module_e2e::bytes(image), int32_t(image.size()), module_e2e::bytes(defect),
                                int32_t(defect.size()), pr};
    for (auto _ : state) {
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        auto reader = module_e2e::madeByHost(brisel06::CLSID_Reader, notifier);
        QObject* r = com::qobjectOf(reader.get());
        const bool opened = module_e2e::loadsFile(r, file);
        forms::Form* window = module_e2e::shownWith({"Fenwright1", "mnuIP"});
        if (!opened || !window) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        state.PauseTiming();
        const QString calls = vb::CStr(com::invoke(window->controlNamed(QStringLiteral("Fenwright1")), u"CallLog",
                                                   com::CallKind::Get));
        if (!calls.contains(QStringLiteral("LoadImageData %1").arg(image.size()))
            || !calls.contains(QStringLiteral("LoadDefectData %1").arg(defect.size()))) {
            state.SkipWithError("the control did not get both blocks");
            break;
        }
        com::invoke(r, u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(image.size() + defect.size());
    module_e2e::unloadForms();
}
BENCHMARK(BM_PlateScanSavedAndOpened)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(15000);

} // namespace

#include "file_bench.moc"
