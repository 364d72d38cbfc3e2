#pragma once
// What the start benchmarks of the modules share: the module's Inspector
// created in this process and started with its wizard, on the simulated
// instrument, up to the wizard's first window (the object page unless the
// module says otherwise) shown on the virtual clock; the
// instrument's libraries found registered as the module finds them.
#include "module.h"
#include "objform.h"
#include "testsupport/buildfiles.h"

#include <tests/integration/instrument/e2e.h>

#include <com/create.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <registry/key.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace tmpl::bench {

// Whether the object page, the first window of most wizards, is shown.
inline bool objectPageShown()
{
    for (forms::Form* f : forms::Forms())
        if (qobject_cast<ObjForm*>(f) && f->isLoaded() && f->Visible())
            return true;
    return false;
}

// firstWindowShown: the wizard's first window shown (the object page by default).
template <class ModuleInspector>
void startToObjectPage(benchmark::State& state, Module& module, const std::function<void(Inspector&)>& wizard,
                       const std::function<bool()>& firstWindowShown = objectPageShown)
{
    if (!e2e::registerInstrumentLibraries()) {
        std::fprintf(stderr, "start bench: the instrument libraries could not be registered\n");
        std::exit(1);
    }
    forms::test::Harness harness;
    for (auto _ : state) {
        state.PauseTiming();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
        module.resetContext();
        module.showWizard = wizard;
        auto inspector = com::make<ModuleInspector>();
        state.ResumeTiming();
        inspector->Start();
        // The wizard's start timer on the virtual clock, then the page.
        bool shown = false;
        for (int ms = 0; ms < 300 && !shown; ms += 20) {
            forms::test::advance(20);
            QCoreApplication::processEvents();
            shown = firstWindowShown();
        }
        state.PauseTiming();
        if (!shown) {
            state.SkipWithError("Start did not show the wizard's first window");
            break;
        }
        forms::UnloadForms();
        QCoreApplication::processEvents();
        module.resetContext();
        state.ResumeTiming();
    }
}

} // namespace tmpl::bench
