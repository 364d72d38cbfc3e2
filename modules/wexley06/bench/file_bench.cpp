// Saving a full corrosion map and opening it again as the operator waits for
// it: the Inspector's file with the on-line map control's data appended (a
// 15 000-tick scan over the map's field), then the Reader's load up to the
// module's own post-processing window with the map in it. The figure: within
// the save and reopen budget (testsupport/budgets.h).
#include "ppform_wexley.h"
#include "wexley.h"

#include "bench/figures.h"
#include "bench/libraries.h"

#include <moduleclass.h>
#include <module1.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <outside/kilvane/interface/kilvane.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/buildfiles.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <testsupport/display.h>
#include <benchmark/benchmark.h>
#include <testsupport/budgets.h>
#include <cmath>

namespace {

const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\WX000200.t06");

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
    if (!sys::layOutDataRoot(testsupport::languageFolder()).isEmpty())
        state.SkipWithError("no data root");
    tmpl::bench::requireLibraries("wexley06 file_bench", {"Kilvane", "Brantle06", "Hollin", "Gastrow", "ReportPrinter"},
                                  tmpl::bench::WithInstrument::No);
    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    tmpl::thisModule().resetContext();
    tmpl::thisModule().showWizard = nullptr;
    wexley06::UseCorrosionPostProcessing(tmpl::thisModule());
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Wexley")));

    forms::Form holder;
    holder.Load();
    auto placed = forms::placeControl<com::IUnknown>(holder, QString::fromLatin1(kilvane::kKilvaneProgId),
                                                    QStringLiteral("Kilvane1"));
    QObject* online = com::qobjectOf(placed.get());
    scan(online, state.range(0));
    auto inspector = com::make<wexley06::Inspector>();
    inspector->Start();
    vb::Array<float> pr(0, 50);
    double readings = 0;
    for (auto _ : state) {
        inspector->SaveDataFile(kFile, online, pr);
        auto reader = com::make<wexley06::Reader>();
        QString name = kFile;
        wexley06::PPForm* window = nullptr;
        if (!reader->LoadFromFile(name)
            || !(window = qobject_cast<wexley06::PPForm*>(tmpl::thisModule().postProcessingWindow.get()))) {
            state.SkipWithError("the stored map did not open in the post-processing window");
            break;
        }
        if (window->window())
            testsupport::waitUntilPainted(window->window()); // on the screen, as the operator waits for it
        state.PauseTiming();
        if (QObject* map = window->map())
            readings = vb::CDbl(com::invoke(map, u"ReadingCount", com::CallKind::Get));
        forms::UnloadForms();
        tmpl::thisModule().postProcessingWindow.reset();
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    state.counters["readings"] = readings;
    state.counters["goal_ms"] = budgets::kSaveReopenMs;
    inspector->CloseModule();
    tmpl::thisModule().showPostProcessing = nullptr;
    holder.Unload();
    tmpl::thisModule().resetContext();
}
BENCHMARK(BM_SaveAndReopenAFullMap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(tmpl::bench::scanLength(15000))
    ->Iterations(10);

} // namespace
