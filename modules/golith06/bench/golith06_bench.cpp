// What the operator waits for in the planar module, on the simulated
// instrument with its libraries and the outside stand-ins registered as the
// module finds them (its Start: start_bench): one acquisition tick of the
// on-line window (at most 0.5 ms of CPU), and a full scan of 15 000 ticks
// saved by the Inspector and opened again by the Reader up to the
// post-processing window (the save and reopen budget of testsupport/budgets.h).
#include "module_golith.h"
#include "testsupport/buildfiles.h"
#include "testsupport/vbbytes.h"
#include "frmback_golith.h"
#include "golith06.h"
#include "inspform_golith.h"
#include "ppform_golith.h"

#include <instrument/interface/dravik36.h>
#include <tests/integration/instrument/e2e.h>

#include "bench/fenwrightscan.h"
#include "bench/libraries.h"
#include "bench/recording.h"
#include "bench/saveopen.h"

#include <objform.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <outside/fenwright/scan.h>
#include <registry/key.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace golith06;

// The instrument's libraries and the imaging and printing libraries the module places.
void registerLibraries()
{
    tmpl::bench::requireLibraries("golith06_bench", {"Fenwright", "Murrow", "Corvex2006", "Brantle06", "Gastrow",
                                                     "Hollin", "ReportPrinter"});
}

// The window recording with the probe beside the weld and every peak
// searched: a scan of state.range(0) ticks, the
// last timedTicks() timed, one tick period apart on the real clock.
void BM_PlanarAcquisitionTick(benchmark::State& state)
{
    const int64_t untimed = state.range(0) - int64_t(state.max_iterations);
    registerLibraries();
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    golithModule().resetContext();
    golithModule().showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->param(u"MultiEcho")->setValue(int16_t(1));
    inspector->param(u"WeldWidth")->setValue(20.0f);
    inspector->SetCoordZero(87);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(100, 87 + 20); // over the first leg, where the block's flaw answers

    tmpl::bench::ProbeWalk walk(*probe, 100, 87 + 20);
    tmpl::bench::onBackground<frmBack, InspForm>(*inspector, [&](InspForm& form) {
        com::invoke(com::qobjectOf(form.Fenwright1.get()), u"PauseScan", com::CallKind::Method);
        e2e::runFor(50); // the first traces arrive
        const auto tick = [&] { form.Fenwright1_ScanTick(); };
        tmpl::bench::walkedScan(state, walk, untimed, tick, tick);
    });
    golithModule().resetContext();
}
BENCHMARK(BM_PlanarAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

void BM_SaveAndOpenAPlanarScan(benchmark::State& state)
{
    registerLibraries();
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    golithModule().resetContext();
    golithModule().showWizard = nullptr;
    UsePlanarPostProcessing(golithModule());
    auto inspector = com::make<Inspector>();
    inspector->Start();
    const fenwright::Scan scan = tmpl::bench::fenwrightScan(int(state.range(0)), 0);
    const QByteArray image = fenwright::imageBlock(scan), defects = fenwright::defectBlock(scan);
    const vb::Array<uint8_t> imageBytes = testsupport::vbBytes(image), defectBytes = testsupport::vbBytes(defects);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Planar\\Q2000001.t06");
    tmpl::bench::saveAndOpen<Reader>(state, golithModule(), *inspector, file, imageBytes, defectBytes);
    golithModule().resetContext();
}
BENCHMARK(BM_SaveAndOpenAPlanarScan)->Unit(benchmark::kMillisecond)->Arg(tmpl::bench::scanLength(15000));

} // namespace
