// What the operator waits for in the floor-map module's on-line window, on
// the simulated instrument with its libraries and the outside stand-ins
// registered as the module finds them (its Start: start_bench; a full map
// saved and opened again: file_bench): one answer to the map's request for
// values with its paints (at most 0.5 ms of CPU).
#include "module_nerrin.h"
#include "testsupport/buildfiles.h"
#include "frmback_nerrin.h"
#include "inspform_nerrin.h"
#include "nerrin.h"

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

} // namespace
