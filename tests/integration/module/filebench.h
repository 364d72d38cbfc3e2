#pragma once
// What the modules' save-and-reopen benchmarks share: the host's side (the
// simulated boards, the host's notifier, the module's Inspector started by
// class id through the registered libraries), an on-line map control holding
// a scan, and the round the operator waits for: the Inspector's SaveDataFile,
// then a new Reader's LoadFromFile up to the post-processing window on the
// screen, the file opened through the host shell's Open. What the window's
// control must have been handed and the figures reported stay each
// benchmark's own.
#include "fullscan.h"
#include "module_e2e.h"

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <outside/host/shell/hostshell.h>
#include <ports/bus.h>
#include <ports/simulation.h>
#include <system/paths.h>
#include <testsupport/budgets.h>
#include <testsupport/hostnotifier.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unistd.h>
#include <vector>

namespace filebench {

// The module's `library` and the libraries it reaches laid out and
// registered as tools/run installs them, once a process (each benchmark
// program is one module's); the program ends, naming `bench`, when that fails.
inline void requireModuleLibraries(const char* bench, QStringView library,
                                   std::initializer_list<const char*> libraries)
{
    static const bool registered = module_e2e::layOutAndRegister(library, libraries);
    if (!registered) {
        std::fprintf(stderr, "%s: the module's libraries could not be registered\n", bench);
        std::exit(1);
    }
}

// The host's side of one benchmark; every form is unloaded at its end.
// Files are opened through the host shell's Open, as the operator opens
// them; what the host loads at its start for the modules' first windows is
// loaded before the first round (the operator takes longer to choose).
class HostSide {
public:
    HostSide()
    {
        bus->stopMemoryLog();
        shell.preloaded();
    }
    ~HostSide() { module_e2e::unloadForms(); }
    HostSide(const HostSide&) = delete;
    HostSide& operator=(const HostSide&) = delete;

    // The module's Inspector as the host starts it.
    QObject* startInspector(const com::Guid& inspectorClass)
    {
        inspector = module_e2e::madeByHost(inspectorClass, notifier);
        QObject* in = com::qobjectOf(inspector.get());
        com::invoke(in, u"Start", com::CallKind::Method);
        return in;
    }

    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    forms::test::Harness harness;
    sorvikhost::HostShell shell;
    testsupport::HostNotifier host;
    const vb::Variant notifier{com::objectHandle(&host).get()};
    com::Ref<com::IUnknown> inspector;
};

// A file opened by the host's Open: `window` is the module's
// post-processing window painted on the screen with the controls asked for,
// nullptr when none is.
struct OpenedScan {
    sorvikhost::HostShell* shell = nullptr;
    forms::Form* window = nullptr;

    // Closed as the host closes it, the closing's events run: the host
    // releases the module, and its event loop deletes the windows the
    // closing let go, before the operator opens the next file.
    void close()
    {
        if (shell && shell->module())
            com::invoke(com::qobjectOf(shell->module().get()), u"CloseModule", com::CallKind::Method);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

inline OpenedScan openInWindow(sorvikhost::HostShell& shell, const QString& file,
                               const std::vector<const char*>& window)
{
    OpenedScan o{&shell};
    if (shell.open(file))
        o.window = module_e2e::shownWith(window);
    return o;
}

// The save and the reopening of one benchmark.
struct Round {
    com::Guid reader;                 // the Reader's class id (the host finds it by its ProgID)
    QString file;                     // where the Inspector saves
    std::vector<vb::Variant> data;    // SaveDataFile's arguments after the file's name
    std::vector<const char*> window;  // controls of the post-processing window
    // Run on the shown window, not timed: what went wrong, nullptr when its
    // control got the scan.
    std::function<const char*(forms::Form&)> handed = {};
    std::function<void()> prepare = {}; // before each save, not timed
    // Timed before the Inspector's save, as part of it (a map writing its
    // own file first), given the file saved to: false when it failed.
    std::function<bool(const QString&)> before = {};
    // Each round saves under a name not taken yet, as the save dialog
    // proposes the first free one ("TF000002.t06" after "TF000001.t06");
    // else every round saves over `file`.
    bool freshNames = false;
};

// The name round `n` (from 0) saves to: with fresh names, the number before
// the extension raised by n.
inline QString roundFile(const Round& round, int n)
{
    if (!round.freshNames || n == 0)
        return round.file;
    const qsizetype dot = round.file.lastIndexOf(u'.');
    const qsizetype digits = round.file.lastIndexOf(QRegularExpression(QStringLiteral("[^0-9]")), dot - 1) + 1;
    const QString number = round.file.mid(digits, dot - digits);
    return round.file.left(digits) + QString::number(number.toLongLong() + n).rightJustified(number.size(), u'0')
           + round.file.mid(dot);
}

// What each round took from the save to the window on the screen, in ms,
// and the disk's own floor measured beside each round.
struct Rounds {
    std::vector<double> ms;
    std::vector<double> floorMs;
    double slowest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double slowestFloor() const { return floorMs.empty() ? 0 : *std::max_element(floorMs.begin(), floorMs.end()); }
};

// The disk's floor for a file of `bytes` in the folder at a host path, in
// ms: the bytes written once into a new file, forced to the disk, renamed
// over a name of their own and read back into fresh memory, as the least a
// save and reopen of that file can cost (the file then removed). 0 when it
// could not be measured.
inline double diskFloorMs(const QString& folder, qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    const QByteArray written = QFile::encodeName(folder + QStringLiteral("/.floor.tmp"));
    const QByteArray named = QFile::encodeName(folder + QStringLiteral("/floor.bin"));
    std::vector<char> out(size_t(bytes), '\x5a');
    QElapsedTimer took;
    took.start();
    bool ok = false;
    const int fd = ::open(written.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ok = ::write(fd, out.data(), out.size()) == ssize_t(out.size()) && ::fsync(fd) == 0;
        ::close(fd);
    }
    ok = ok && ::rename(written.constData(), named.constData()) == 0;
    if (ok) {
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        const std::unique_ptr<char[]> in(new char[size_t(bytes)]);
        const int rd = ::open(named.constData(), O_RDONLY | O_CLOEXEC);
        ok = rd >= 0 && ::read(rd, in.get(), size_t(bytes)) == ssize_t(bytes);
        if (rd >= 0)
            ::close(rd);
    }
    const double ms = double(took.nsecsElapsed()) * 1e-6;
    ::unlink(written.constData());
    ::unlink(named.constData());
    return ok ? ms : 0;
}

// The slowest round, the goal, their ratio and whether it kept within the
// goal; the disk's slowest floor of the same run beside them.
inline void reportSlowest(benchmark::State& state, const Rounds& rounds, double goalMs = budgets::kSaveReopenMs)
{
    const double slowest = rounds.slowest();
    state.counters["floor_ms"] = rounds.slowestFloor();
    state.counters["slowest_ms"] = slowest;
    state.counters["goal_ms"] = goalMs;
    state.counters["ratio"] = slowest / goalMs;
    state.counters["within_goal"] = slowest > 0 && slowest <= goalMs ? 1 : 0;
}

// Saves and reopens once per iteration; the Reader is closed untimed. A
// failure ends the run with its error.
inline Rounds saveAndReopen(benchmark::State& state, const HostSide& side, const Round& round,
                            double goalMs = budgets::kSaveReopenMs)
{
    QObject* in = com::qobjectOf(side.inspector.get());
    std::vector<vb::Variant> save{vb::Variant(round.file)};
    save.insert(save.end(), round.data.begin(), round.data.end());
    Rounds rounds;
    for (auto _ : state) {
        const QString file = roundFile(round, int(rounds.ms.size()));
        save.front() = vb::Variant(file);
        if (round.prepare) {
            state.PauseTiming();
            round.prepare();
            state.ResumeTiming();
        }
        QElapsedTimer took;
        took.start();
        if (round.before && !round.before(file)) {
            state.SkipWithError("the save's first step failed");
            break;
        }
        com::invoke(in, u"SaveDataFile", com::CallKind::Method, save);
        OpenedScan opened = openInWindow(const_cast<HostSide&>(side).shell, file, round.window);
        if (!opened.window) {
            state.SkipWithError("the stored scan did not open in the post-processing window");
            break;
        }
        rounds.ms.push_back(double(took.nsecsElapsed()) * 1e-6);
        state.PauseTiming();
        const QFileInfo saved(sys::hostPath(file));
        rounds.floorMs.push_back(diskFloorMs(saved.absolutePath(), saved.size()));
        if (const char* wrong = round.handed ? round.handed(*opened.window) : nullptr) {
            state.SkipWithError(wrong);
            break;
        }
        opened.close();
        state.ResumeTiming();
    }
    reportSlowest(state, rounds, goalMs);
    return rounds;
}

// The on-line window's map control, holding the scan.
class OnlineMap : public forms::Form {
public:
    OnlineMap(const char* progId, const char* name) : progId_(progId), name_(name) {}

    // The map control takes the scan from a framed block of its own; false
    // when it did not read `cells` cells.
    bool take(const QByteArray& block, int32_t cells)
    {
        const QString source = QStringLiteral("C:\\Sorvik 2006 Results\\scan.blk");
        QDir().mkpath(QFileInfo(sys::hostPath(source)).absolutePath());
        QFile file(sys::hostPath(source));
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(block) > 0;
        file.close();
        std::vector<vb::Variant> load{vb::Variant(source), vb::Variant(int32_t(1))};
        return written && vb::CBool(com::invokeByRef(map, u"LoadFromFile", com::CallKind::Method, load))
               && vb::CLng(com::invoke(map, u"ReadingCount", com::CallKind::Get)) == cells;
    }

    QObject* map = nullptr;
    com::Ref<com::IUnknown> placed;

protected:
    void design() override
    {
        placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(progId_), QString::fromLatin1(name_));
        map = com::qobjectOf(placed.get());
    }

private:
    const char* progId_;
    const char* name_;
};

// The control of that name on the window holds `cells` readings.
inline bool readsCells(forms::Form& window, const char* control, int32_t cells)
{
    return vb::CLng(com::invoke(window.controlNamed(QString::fromLatin1(control)), u"ReadingCount",
                                com::CallKind::Get))
           == cells;
}

// The calls the control of that name on the window logged.
inline QString callLog(forms::Form& window, const char* control)
{
    return vb::CStr(com::invoke(window.controlNamed(QString::fromLatin1(control)), u"CallLog", com::CallKind::Get));
}

// A scan's two imaging blocks saved by a module's Inspector and reopened by
// its Reader in the post-processing window, its imaging control handed both.
inline void blocksSavedAndOpened(benchmark::State& state, const com::Guid& inspector, const com::Guid& reader,
                                 const QString& file, const QByteArray& image, const QByteArray& defect)
{
    HostSide side;
    side.startInspector(inspector);
    vb::Array<float> pr(0, 50);
    saveAndReopen(
        state, side,
        {reader,
         file,
         {module_e2e::bytes(image), int32_t(image.size()), module_e2e::bytes(defect), int32_t(defect.size()), pr},
         {"Fenwright1", "mnuIP"},
         [&](forms::Form& window) {
             const QString calls = callLog(window, "Fenwright1");
             return calls.contains(QStringLiteral("LoadImageData %1").arg(image.size()))
                            && calls.contains(QStringLiteral("LoadDefectData %1").arg(defect.size()))
                        ? nullptr
                        : "the control did not get both blocks";
         }});
    state.counters["file_bytes"] = double(image.size() + defect.size());
}

// A full scan of `ticks` saved by a weld module's Inspector and reopened by its
// Reader in the post-processing window, its imaging control handed both blocks.
inline void fullScanSavedAndOpened(benchmark::State& state, const com::Guid& inspector, const com::Guid& reader,
                                   const QString& file, int ticks)
{
    const ruddick::Scan scan = module_e2e::fullScan(ticks);
    blocksSavedAndOpened(state, inspector, reader, file, ruddick::imageBlock(scan), ruddick::defectBlock(scan));
}

} // namespace filebench
