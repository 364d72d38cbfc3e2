// One acquisition tick of the on-line imaging window (position, gate,
// measurement, plot, the drawing imaging control) on the simulated
// instrument, its libraries and the outside stand-ins found registered as a
// module finds them.
#include "frmback.h"
#include "inspector.h"
#include "inspform.h"
#include "testsupport/buildfiles.h"

#include "bench/recording.h"

#include <testsupport/budgets.h>

#include <com/events.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>

namespace {

using namespace tmpl;

// The window's echo level after the last tick.
void levelCounter(InspForm& form, benchmark::State& state)
{
    state.counters["level"] = form.tickState().level;
}

// The tick alone: position, gate, measurement, plot. The figure: at most 2 ms
// of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    tmpl::bench::recording<frmBack, InspForm>(
        state, thisModule(), "Ruddick", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) { form.Fenwright1_ScanTick(); }, levelCounter);
}
BENCHMARK(BM_AcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

// The tick and the imaging control's repaint it causes at the end of a scan:
// the control draws the whole scan afresh at every paint.
void BM_AcquisitionTickDrawn(benchmark::State& state)
{
    tmpl::bench::recording<frmBack, InspForm>(
        state, thisModule(), "Ruddick", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) {
            form.Fenwright1_ScanTick();
            form.controlNamed(QStringLiteral("Fenwright1"))->widget()->repaint();
        },
        levelCounter);
}
BENCHMARK(BM_AcquisitionTickDrawn)->Apply(tmpl::bench::tickScanLengths);

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the window system alone takes at the recording's pace, on this machine
// and display: two plain windows of the on-line window's and the A-scan's
// sizes, both repainting a strip at each wake every 40 ms, and nothing else;
// the share of one core, in percent.
double windowSystemShare(int ms)
{
    struct Plain : QWidget {
        bool odd = false;
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), (odd = !odd) ? Qt::darkBlue : Qt::darkGreen);
        }
    };
    Plain window, ascan;
    window.resize(485, 444);
    ascan.resize(206, 185);
    window.show();
    ascan.show();
    waitMs(300);
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        window.update(0, 0, 200, 30);
        ascan.update(0, 0, 200, 30);
    });
    pace.start(40);
    waitMs(200);
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    waitMs(ms);
    return (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / (double(wall.nsecsElapsed()) * 1e-9) * 100;
}

// The on-line window recording on the real clock as the operator sees it:
// the imaging control's ticks every 40 ms with the probe walking along the
// weld, the A-scan live, the instrument acquiring, for ten seconds under
// tools/bench (half a second in the test suite): the processor time of the
// whole process per second of wall time against the budgets (a share of one
// core, and a multiple of what the window system alone takes at that pace,
// measured first in the same run: see windowSystemShare), and the window
// thread's share of it. The probe steps after each tick,
// as a probe on the weld moves between two readings: its encoder wakes no
// window (the simulated probe's own timer would, and that is not the
// window's cost).
void BM_RecordingWindowShare(benchmark::State& state)
{
    e2e::requireImagingLibraries("Ruddick");
    const int seconds = std::getenv("SORVIK_BENCH_FULL") ? 10 : 0;
    const double windowSystem = windowSystemShare(seconds > 0 ? seconds * 1000 : 500);
    const auto boxes = std::make_shared<forms::test::MessageBoxes>();
    const auto previous = forms::setMessageResponder(boxes);
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, kSettingsRoot);
    thisModule().resetContext();
    thisModule().showWizard = nullptr;
    auto inspector = com::make<Inspector>();
    inspector->Start();
    inspector->SetX1(100);
    inspector->SetX2(120);
    auto probe = com::createInstance<corvex2006::_Probe>(QString::fromLatin1(corvex2006::kProbeProgId));
    probe->MoveTo(75, 150);
    tmpl::bench::ProbeWalk walk(*probe, 75, 150);
    com::EventSink walking;
    double share = 0, windowShare = 0;
    tmpl::bench::onBackground<frmBack, InspForm>(*inspector, [&](InspForm& form) {
        walking.connect(com::qobjectOf(form.Fenwright1.get()), u"ScanTick", [&](std::span<vb::Variant>) { walk.step(); });
        waitMs(500);
        for (auto _ : state) {
            const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), window = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            QElapsedTimer wall;
            wall.start();
            waitMs(seconds > 0 ? seconds * 1000 : 500);
            const double s = double(wall.nsecsElapsed()) * 1e-9;
            share = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / s;
            windowShare = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - window) / s;
        }
        walking.disconnectAll();
        const QString calls =
            vb::CStr(com::invoke(com::qobjectOf(form.Fenwright1.get()), u"CallLog", com::CallKind::Get));
        state.counters["ticks"] = double(calls.count(QStringLiteral("DrawIndication")));
    });
    // Both goals: a share of one core, and a multiple of the window system's
    // own at the same pace, measured in this run.
    const double budget = budgets::kRecordingPercent, overFloor = budgets::kRecordingOverFloor;
    state.counters["cpu_percent_of_one_core"] = share * 100;
    state.counters["window_thread_percent"] = windowShare * 100;
    state.counters["window_system_percent"] = windowSystem;
    state.counters["budget_percent"] = budget;
    state.counters["over_floor"] = windowSystem > 0 ? share * 100 / windowSystem : 0;
    state.counters["over_floor_budget"] = overFloor;
    state.counters["ratio"] = std::max(share * 100 / budget, windowSystem > 0 ? share * 100 / windowSystem / overFloor : 0);
    forms::setMessageResponder(previous);
    thisModule().resetContext();
}
BENCHMARK(BM_RecordingWindowShare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
