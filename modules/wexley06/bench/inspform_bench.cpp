// One acquisition tick of the corrosion module's on-line map window (the
// map control's ScanTick answered with the position, the instrument's trace
// and DrawIndication, and the paints it causes) with the probe moving over the
// map, on the simulated instrument, with the libraries registered as a module
// finds them. The figure: at most 0.5 ms of CPU at any scan length.
#include "testsupport/buildfiles.h"
#include "frmback_wexley.h"
#include "inspform_wexley.h"
#include "wexley.h"

#include <instrument/interface/dravik36.h>
#include <tests/integration/instrument/e2e.h>

#include "bench/libraries.h"
#include "bench/mapticks.h"

#include <inspector.h>
#include <moduleclass.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

void requireLibraries()
{
    tmpl::bench::requireLibraries("wexley06 inspform_bench", {"Kilvane", "Corvex2006", "Brantle06", "Yarrow"});
}

// A map of state.range(0) ticks taken untimed, then the timed ticks, on the
// real clock, the instrument acquiring at its own pace.
void BM_CorrosionAcquisitionTick(benchmark::State& state)
{
    requireLibraries();
    forms::test::Harness harness{forms::test::Harness::RealClock{}};
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    tmpl::thisModule().resetContext();
    tmpl::thisModule().showWizard = nullptr;
    // Gate A over the wall, so that every trace gives a reading.
    reg::Key gate = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\Wexley\\Korin3-5\\Digital");
    for (const auto& [name, value] : {std::pair{u"aSwitch", "1"}, std::pair{u"aStart", "5"}, std::pair{u"aWidth", "30"}})
        gate.writeString(name, QString::fromLatin1(value));
    auto inspector = com::make<wexley06::Inspector>();
    inspector->Start();
    inspector->NoiseLevel()->setValue(int16_t(0));
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(40, 150);

    wexley06::frmBack back;
    back.Load();
    back.startTimer()->setEnabled(false);
    {
        wexley06::InspForm form;
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.m_dravik->Fire(vb::True); // as the wizard left it
        form.AttachInspector(*inspector);
        form.Show();
        e2e::runFor(50); // the first traces arrive; after that the ticks come from here only
        float z = 0;
        inspector->GetLZero(z);
        const tmpl::bench::FieldRaster raster(form.map(), z, inspector->InchFactor());
        tmpl::bench::mapTicks(state, *probe, raster, [&] { form.Kilvane1_ScanTick(); }, form.map());
        form.Unload();
    }
    back.Unload();
    tmpl::thisModule().resetContext();
}
BENCHMARK(BM_CorrosionAcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
