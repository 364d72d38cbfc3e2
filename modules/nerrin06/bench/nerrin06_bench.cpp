// What the operator waits for in the floor-map module, on the simulated
// instrument with its libraries and the outside stand-ins registered as the
// module finds them (its Start: start_bench): one answer to the map's request
// for values in the on-line window with its paints (at most 0.5 ms of CPU),
// and a full map saved by the Inspector and opened again by the Reader up to
// the floor-map window (the save and reopen budget of testsupport/budgets.h).
#include "module_nerrin.h"
#include "testsupport/buildfiles.h"
#include "frmback_nerrin.h"
#include "inspform_nerrin.h"
#include "nerrin.h"
#include "ppform_nerrin.h"

#include <tests/integration/instrument/e2e.h>

#include "bench/recording.h"
#include "bench/figures.h"

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/site.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/tolvar/interface/tolvar.h>
#include <registry/key.h>

#include <QCoreApplication>
#include <testsupport/display.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace nerrin06;

// The instrument's libraries and the map, widget and printing libraries the module places.
void registerLibraries()
{
    const bool ok = e2e::registerInstrumentLibraries()
                    && testsupport::registerLibraries(e2e::buildLibraryFolder(),
                                                      {"Tolvar", "Quillon", "Corvex2006", "Brantle06", "Gastrow",
                                                       "Hollin", "ReportPrinter"})
                           .empty();
    if (!ok) {
        std::fprintf(stderr, "nerrin06_bench: the libraries could not be registered\n");
        std::exit(1);
    }
}

// The module's Inspector started without its wizard, from no stored settings.
com::Ref<Inspector> startedInspector()
{
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    nerrinModule().resetContext();
    nerrinModule().showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    return inspector;
}

// The map's request for values answered with the probe walking over the
// floor (2 mm steps along X, rows 2 mm apart along L from the zero line): the
// place asked of the strip, the trace taken and added to the map, and the
// paints it causes, after state.range(0) requests. The figure: at most 0.5 ms
// of CPU.
void BM_FloorMapValuesRequest(benchmark::State& state)
{
    registerLibraries();
    // On the real clock: the instrument acquires at its own pace meanwhile.
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    const com::Ref<Inspector> inspector = startedInspector();
    inspector->SetLZero(900);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->setAngle(0);
    tmpl::bench::onBackground<frmBack, InspForm>(*inspector, [&](InspForm& form) {
        QObject* map = com::qobjectOf(form.Tolvar1.get());
        com::invoke(map, u"PauseScan", com::CallKind::Method);
        e2e::runFor(50); // the first traces arrive
        int64_t i = 0;
        const auto request = [&] {
            probe->MoveTo(float(10 + (i % 100) * 2), float(900 - (i / 100 % 100) * 2));
            ++i;
            form.Tolvar1_AddValuesRequest();
        };
        while (i < state.range(0))
            request();
        tmpl::bench::paintedTicks(state, request);
        if (vb::CStr(com::invoke(map, u"ReportText", com::CallKind::Get)).isEmpty())
            state.SkipWithError("no value reached the map");
    });
    nerrinModule().resetContext();
}
BENCHMARK(BM_FloorMapValuesRequest)->Apply(tmpl::bench::tickScanLengths);

// A map of the 220 mm base with every one of its 100 x 100 cells recorded
// (401-point traces), saved and opened in the floor-map window. The map
// keeps one reading per cell, so this is the largest file a scan of any
// length leaves (a ten-minute scan of 15 000 ticks holds no more).
void BM_SaveAndOpenAFullMap(benchmark::State& state)
{
    registerLibraries();
    forms::test::Harness harness;
    const com::Ref<Inspector> inspector = startedInspector();
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Nerrin\\FM000001.t06");
    class MapWindow : public forms::Form {
    public:
        com::Ref<com::IUnknown> Tolvar1;

    protected:
        void design() override
        {
            Tolvar1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(tolvar::kTolvarProgId),
                                                         QStringLiteral("Tolvar1"));
        }
    } online;
    online.Load();
    QObject* map = com::qobjectOf(online.Tolvar1.get());
    const vb::Variant frame[] = {int32_t(100), int32_t(220)};
    com::invoke(map, u"SetRangeAndBase", com::CallKind::Method, frame);
    vb::Array<int16_t> trace(0, tolvar::kTracePoints - 1);
    for (int k = 0; k < tolvar::kTracePoints; ++k)
        trace(k) = int16_t(k % 97);
    for (int l = 0; l < 100; ++l)
        for (int x = 0; x < 100; ++x) {
            vb::Variant args[] = {float(1.1 + 2.2 * x), float(1.1 + 2.2 * l), 0.0f, trace};
            com::invokeByRef(map, u"AddValues", com::CallKind::Method, args);
        }
    vb::Array<float> pr(0, 50);
    for (auto _ : state) {
        vb::Variant path[] = {file};
        com::invokeByRef(map, u"AppendDataToFile", com::CallKind::Method, path);
        inspector->SaveDataFile(file, pr);
        auto reader = com::make<Reader>();
        QString name = file;
        auto* shown = reader->LoadFromFile(name) ? qobject_cast<PPForm*>(nerrinModule().postProcessingWindow.get())
                                                 : nullptr;
        if (!shown || !shown->window()) {
            state.SkipWithError("the stored map did not open in the floor-map window");
            break;
        }
        testsupport::waitUntilPainted(shown->window()); // on the screen, as the operator waits for it
        state.PauseTiming();
        if (auto* w = qobject_cast<forms::Form*>(nerrinModule().postProcessingWindow.get()); w && w->isLoaded())
            w->Unload();
        nerrinModule().postProcessingWindow.reset();
        QCoreApplication::processEvents();
        reader.reset();
        state.ResumeTiming();
    }
    online.Unload();
    nerrinModule().resetContext();
}
BENCHMARK(BM_SaveAndOpenAFullMap)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
