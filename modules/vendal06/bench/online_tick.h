#pragma once
// One acquisition tick of an on-line map window of the combined-scanning
// family (the map's ScanTick answered with the position, the instrument's
// trace and DrawIndication, and the paints it causes) with the probe moving
// over the map, on the simulated instrument, with the libraries registered as
// a module finds them; the window attached as the wizard leaves it. The
// figure: at most 0.5 ms of CPU a tick at any scan length.
#include "testsupport/buildfiles.h"
#include <frmback_vendal.h>

#include <tests/integration/instrument/e2e.h>
#include <modules/template/bench/mapticks.h>

#include <inspector.h>
#include <module.h>
#include <moduleclass.h>

#include <com/dispatch.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <registry/key.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace onlinetick {

inline void requireLibraries()
{
    const bool instrument = e2e::registerInstrumentLibraries();
    const std::string failed = testsupport::registerLibraries(
        e2e::buildLibraryFolder(), {"Tarrant", "Selvane", "Lornet", "Corvex2006", "Brantle06", "Yarrow"});
    if (!instrument || !failed.empty()) {
        std::fprintf(stderr, "online bench: the libraries could not be registered\n");
        std::exit(1);
    }
}

// The window of the method attached as the wizard leaves it (its gate set up
// under the module's key word), state.range(0) ticks untimed, then the timed
// ticks.
template <class Window, auto Tick>
void AcquisitionTick(benchmark::State& state, int16_t method)
{
    requireLibraries();
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    tmpl::thisModule().resetContext();
    tmpl::thisModule().showWizard = nullptr;
    reg::Key gate = reg::Key::create(reg::HKEY_LOCAL_MACHINE, QString::fromUtf16(tmpl::kSettingsRoot) + u'\\' +
                                                               tmpl::thisModule().identity().word +
                                                               QStringLiteral("\\Korin3-5\\Digital"));
    for (const auto& [name, value] : {std::pair{u"aSwitch", "1"}, std::pair{u"aStart", "5"}, std::pair{u"aWidth", "30"}})
        gate.writeString(name, QString::fromLatin1(value));
    auto inspector = com::make<tmpl::Inspector>();
    inspector->Start();
    inspector->NoiseLevel()->setValue(int16_t(0));
    inspector->InspMethod()->setValue(method);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(40, 150);

    vendal06::frmBack back;
    back.Load();
    back.startTimer()->setEnabled(false);
    {
        Window form;
        form.m_background = &back;
        form.Load();
        form.m_appNotifier = back.notifier();
        form.m_dravik = back.instrument();
        form.m_dravik->Fire(vb::True);
        form.AttachInspector(*inspector);
        form.Show();
        e2e::runFor(50);
        float z = 0;
        inspector->GetLZero(z);
        const tmpl::bench::FieldRaster raster(form.map(), z, inspector->InchFactor());
        tmpl::bench::mapTicks(state, *probe, raster, [&] { (form.*Tick)(); }, form.map());
        form.Unload();
    }
    back.Unload();
    tmpl::thisModule().resetContext();
}

} // namespace onlinetick
