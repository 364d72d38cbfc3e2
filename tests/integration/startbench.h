#pragma once
// What the operator waits for when a module starts: the host's Start of a
// module's Inspector (created by class id through the registered libraries)
// up to the first wizard page on the screen, on the real clock as the
// operator waits: the boards' holds, the start timer and the page's window
// shown and mapped. The goal (testsupport/budgets.h) counts beyond the waits
// the start must make, which are named and reported apart: the boards' holds
// (the sleeps and busy waits the code asks for on purpose) and the start
// timer's interval.
#include "testsupport/buildfiles.h"
#include "testsupport/budgets.h"
#include "testsupport/hostnotifier.h"
#include "testsupport/libraries.h"
#include <com/create.h>
#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <forms/timer.h>
#include <outside/chimet/interface/chimet.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/clock.h>
#include <system/setup.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace startbench {

inline void requireLibraries(std::initializer_list<const char*> libraries)
{
    static const bool ok = [&] {
        if (!sys::layOutDataRoot(testsupport::languageFolder()).isEmpty())
            return false;
        return testsupport::registerLibraries(testsupport::libraryFolder(), libraries).empty();
    }();
    if (!ok) {
        std::fprintf(stderr, "start bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
}

// The page's window is on the screen once the platform has exposed it.
inline bool objectPageShown()
{
    for (forms::Form* f : forms::Forms()) {
        if (!f->isLoaded() || f->Caption() != u"Describe the Object Under Test...")
            continue;
        const QWindow* window = f->window()->windowHandle();
        if (f->window()->isVisible() && window && window->isExposed())
            return true;
    }
    return false;
}

// Lets events run as they come until shown() or ms have passed.
inline bool waitUntilShown(const std::function<bool()>& shown, int ms)
{
    QElapsedTimer waited;
    waited.start();
    QTimer deadline; // wakes the wait when nothing else does
    deadline.setSingleShot(true);
    deadline.start(ms);
    while (!shown()) {
        if (waited.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The interval of the module's start timer (its background window's
// tmrStart), 0 when none is loaded.
inline int startTimerMs()
{
    for (forms::Form* f : forms::Forms())
        if (f->isLoaded())
            if (auto* timer = qobject_cast<forms::Timer*>(f->controlNamed(QStringLiteral("tmrStart"))))
                return timer->Interval();
    return 0;
}

inline void set(const com::Ref<com::IUnknown>& object, QStringView member, const vb::Variant& value)
{
    const vb::Variant args[] = {value};
    com::invoke(vb::Variant(object.get()), member, com::CallKind::Set, args);
}

// Start of the module's Inspector until shown() (its first window on the
// screen), each iteration ending the module as Exit does.
inline void StartToWindow(benchmark::State& state, const com::Guid& inspectorClass, const std::function<bool()>& shown)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    // Boxes are recorded and answered with their default; none is expected.
    const auto boxes = std::make_shared<forms::test::MessageBoxes>();
    const auto previous = forms::setMessageResponder(boxes);
    testsupport::HostNotifier host;
    auto hotKeys = com::createInstance(chimet::CLSID_HotKeySource);
    // The round that went furthest beyond the waits it had to make: its
    // time in all, its holds and its timer, all of that one round.
    double slowest = 0, holds = 0, timer = 0, beyond = 0;
    bool measured = false;
    for (auto _ : state) {
        QElapsedTimer waited;
        waited.start();
        const int64_t asked = sys::askedWaitMs();
        auto inspector = com::createInstance(inspectorClass);
        set(inspector, u"ExNotifier", vb::Variant(com::objectHandle(&host).get()));
        set(inspector, u"HKMan", vb::Variant(hotKeys.get()));
        com::invoke(vb::Variant(inspector.get()), u"Start", com::CallKind::Method);
        if (!waitUntilShown(shown, 5000)) {
            state.SkipWithError("no window within 5 s of Start");
            break;
        }
        const double took = double(waited.nsecsElapsed()) * 1e-6;
        const double roundHolds = double(sys::askedWaitMs() - asked);
        const double roundTimer = startTimerMs();
        if (!measured || took - roundHolds - roundTimer > beyond) {
            measured = true;
            beyond = took - roundHolds - roundTimer;
            holds = roundHolds;
            timer = roundTimer;
            slowest = took;
        }
        state.PauseTiming();
        // The module ends as it does on Exit: its windows close, the host is told.
        forms::UnloadForms();
        QCoreApplication::processEvents();
        inspector.reset();
        state.ResumeTiming();
    }
    const double goal = budgets::kStartMs;
    state.counters["slowest_ms"] = slowest;
    state.counters["board_holds_ms"] = holds;
    state.counters["start_timer_ms"] = timer;
    state.counters["beyond_waits_ms"] = beyond;
    state.counters["goal_ms"] = goal;
    state.counters["ratio"] = beyond / goal;
    state.counters["within_goal"] = slowest > 0 && beyond <= goal ? 1 : 0;
    state.counters["modules_ended"] = host.ended;
    state.counters["message_boxes"] = double(boxes->shown().size());
    forms::setMessageResponder(previous);
}

// Start of the module's Inspector to its first wizard page.
inline void StartToFirstWizardPage(benchmark::State& state, const com::Guid& inspectorClass)
{
    StartToWindow(state, inspectorClass, objectPageShown);
}

} // namespace startbench
