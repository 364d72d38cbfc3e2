// What the operator waits for when a module starts: the host's Start of the
// template's Inspector (created by class id through the registered
// libraries) up to the first wizard page on the screen. The start timer's
// 100 ms run on the virtual clock, so only the work is timed. The figure: at
// most 300 ms of wall time.
#include "testsupport/buildfiles.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <modules/template/interface/quolan06.h>
#include <outside/chimet/interface/chimet.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <QObject>
#include <QWidget>
#include <benchmark/benchmark.h>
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

void requireLibraries()
{
    static const bool ok = [] {
        if (!sys::layOutDataRoot(testsupport::languageFolder()).isEmpty())
            return false;
        return testsupport::registerLibraries(testsupport::libraryFolder(),
                                              {"Quolan06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow",
                                               "Kestle35", "Brantle06", "Hollin", "Chimet"})
            .empty();
    }();
    if (!ok) {
        std::fprintf(stderr, "quolan06_start_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
}

bool objectPageShown()
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded() && f->window()->isVisible() && f->Caption() == u"Describe the Object Under Test...")
            return true;
    return false;
}

void set(const com::Ref<com::IUnknown>& object, QStringView member, const vb::Variant& value)
{
    const vb::Variant args[] = {value};
    com::invoke(vb::Variant(object.get()), member, com::CallKind::Set, args);
}

void BM_StartToFirstWizardPage(benchmark::State& state)
{
    requireLibraries();
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    forms::test::Harness harness;
    Host host;
    auto hotKeys = com::createInstance(chimet::CLSID_HotKeySource);
    for (auto _ : state) {
        auto inspector = com::createInstance(quolan06::CLSID_Inspector);
        set(inspector, u"ExNotifier", vb::Variant(com::objectHandle(&host).get()));
        set(inspector, u"HKMan", vb::Variant(hotKeys.get()));
        com::invoke(vb::Variant(inspector.get()), u"Start", com::CallKind::Method);
        forms::test::advance(100);
        if (!objectPageShown()) {
            state.SkipWithError("no wizard page 100 ms after Start");
            break;
        }
        state.PauseTiming();
        // The module ends as it does on Exit: its windows close, the host is told.
        for (forms::Form* f : forms::Forms())
            if (f->isLoaded())
                f->Unload();
        QCoreApplication::processEvents();
        inspector.reset();
        state.ResumeTiming();
    }
    state.counters["modules_ended"] = host.ended;
}
BENCHMARK(BM_StartToFirstWizardPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

#include "quolan06_start_bench.moc"
