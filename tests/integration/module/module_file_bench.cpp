// A full scan stored and opened again as the operator waits for it: the
// Inspector's SaveDataFile with the imaging control's two blocks (2 000 to
// 15 000 ticks, a 10-minute scan, with 400-point traces, and 500
// indications), then the host's Reader.LoadFromFile up to the post-processing
// window on the screen. Both classes are created by class id through the
// registered libraries. The figures: within the save and reopen budget (testsupport/budgets.h) for the 10-minute scan,
// growing linearly with the ticks; a small file opened among 5 000 and 20 000
// named colour scales, and its colour-scale menu built, shown and closed, in
// times linear in the scales; a 400 MB file refused (or opened) in under 5 s
// with a peak memory below twice its size.
#include "filebench.h"
#include "fullscan.h"
#include "tests/integration/storedinspection.h"

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/menu.h>
#include <forms/testing.h>
#include <modules/template/interface/quolan06.h>
#include <outside/ruddick/scan.h>

#include <registry/key.h>
#include <system/paths.h>
#include <testsupport/hostfiles.h>

#include <QFile>
#include <QMenu>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

using module_e2e::bytes;
using module_e2e::fullScan;

const std::vector<const char*> kPostProcessing{"Fenwright1", "mnuIP"};

void BM_SaveAndOpenAFullScan(benchmark::State& state)
{
    if (!module_e2e::registerModuleLibraries()) {
        std::fprintf(stderr, "module_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::HostSide side;
    // The Inspector as the wizard leaves it: started, its parameters made.
    side.startInspector(quolan06::CLSID_Inspector);
    const ruddick::Scan scan = fullScan(int(state.range(0)));
    const QByteArray image = ruddick::imageBlock(scan), defect = ruddick::defectBlock(scan);
    vb::Array<float> pr(0, 50);
    for (int i = 0; i <= 50; ++i)
        pr(i) = float(i);
    filebench::saveAndReopen(state, side,
                             {quolan06::CLSID_Reader,
                              QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000001.t06"),
                              {bytes(image), int32_t(image.size()), bytes(defect), int32_t(defect.size()), pr},
                              kPostProcessing});
    state.counters["file_bytes"] = double(image.size() + defect.size());
}
BENCHMARK(BM_SaveAndOpenAFullScan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(15000);

// The host's Open of one file up to the post-processing window (or its
// refusal); closing it again is not timed.
bool openInTheWindow(benchmark::State& state, sorvikhost::HostShell& shell, const QString& file)
{
    filebench::OpenedScan opened = filebench::openInWindow(shell, file, kPostProcessing);
    state.PauseTiming();
    const bool shown = opened.window != nullptr;
    opened.close();
    state.ResumeTiming();
    return shown;
}

// The named scales the colour-scale menu lists, stored as the window finds them.
void storeNamedScales(int scales)
{
    reg::Key key = reg::Key::create(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    for (int i = 0; i < scales; ++i)
        key.writeBytes(QStringLiteral("Scale%1").arg(i), QByteArray(39, char(i % 251)));
}

// A stored inspection to open with `scales` named colour scales stored, the
// scales deleted again at the end.
struct AmongNamedScales {
    explicit AmongNamedScales(int scales)
    {
        if (!module_e2e::registerModuleLibraries())
            std::exit(1);
        storeNamedScales(scales);
        testsupport::writeHostFile(sys::hostPath(file), testsupport::storedInspection());
        shell.emplace();
        shell->preloaded();
    }
    ~AmongNamedScales()
    {
        shell.reset();
        reg::deleteTree(reg::HKEY_LOCAL_MACHINE, u"Software\\Sorvik2006\\CSMan");
    }
    forms::test::Harness harness;
    std::optional<sorvikhost::HostShell> shell;
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000002.t06");
};

// The stored inspection (a small file) opened up to the window while 5 000
// and 20 000 named colour scales are stored: the Reader reads every scale
// and the window lists them in its colour-scale menu. What grows here is the
// scales', not the file's, so the save and reopen budget is not its: as the
// colour-scale menu, its time above the case of no scales is to be linear in
// the scales, at 20 000 at most 4.5 times that at 5 000 ("scales" tells
// tools/bench to judge it so; the case of no scales runs first).
void BM_OpenAmongManyNamedScales(benchmark::State& state)
{
    AmongNamedScales among(int(state.range(0)));
    for (auto _ : state)
        if (!openInTheWindow(state, *among.shell, among.file)) {
            state.SkipWithError("the file did not open in the post-processing window");
            break;
        }
    state.counters["scales"] = double(state.range(0));
}
BENCHMARK(BM_OpenAmongManyNamedScales)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(20000);

// The colour-scale menu as the operator waits for it: the window opened over
// the named scales (the menu built), the menu of the scales shown and taken
// down, the window closed (the menu gone). The figure: above the case of no
// scales, linear in the scales, at 20 000 at most 4.5 times that at 5 000.
void BM_ScaleMenuBuiltShownAndClosed(benchmark::State& state)
{
    AmongNamedScales among(int(state.range(0)));
    int listed = 0;
    for (auto _ : state) {
        filebench::OpenedScan opened =
            filebench::openInWindow(*among.shell, among.file, kPostProcessing);
        auto* custom = opened.window
                           ? qobject_cast<forms::Menu*>(opened.window->controlNamed(QStringLiteral("mnuColCustom")))
                           : nullptr;
        if (!custom || (!custom->subMenu() && state.range(0) > 0)) {
            state.SkipWithError("the window did not show the colour-scale menu");
            break;
        }
        if (QMenu* menu = custom->subMenu()) {
            menu->popup(QPoint(0, 0));
            QCoreApplication::processEvents();
            listed = int(menu->actions().size());
            menu->hide();
        }
        opened.close();
    }
    state.counters["listed"] = listed;
    state.counters["scales"] = double(state.range(0));
}
BENCHMARK(BM_ScaleMenuBuiltShownAndClosed)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(20000);


// A file of 400 MB whose image block fills it: refused before the block is
// read (the imaging control takes no block that large). Sparse on disk.
void BM_OpenA400MBFile(benchmark::State& state)
{
    if (!module_e2e::registerModuleLibraries())
        std::exit(1);
    forms::test::Harness harness;
    sorvikhost::HostShell shell;
    shell.preloaded();
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Quolan\\QL000003.t06");
    const int64_t size = int64_t(400) << 20;
    QByteArray bytes = testsupport::storedInspection();
    // The stored blocks lie just before the 51 values: the image block's
    // length is set to the rest of the file, and the head to its length.
    const int blockAt = int(bytes.size()) - 204 - 8;
    bytes.truncate(blockAt + 4);
    auto word = [&bytes](int at) { return qFromLittleEndian<int32_t>(bytes.constData() + at); };
    auto put = [&bytes](int at, int32_t v) { qToLittleEndian(v, bytes.data() + at); };
    const int32_t length = int32_t(size), old = word(4);
    put(4, length);
    for (int at : {8, 12, 16})
        put(at, word(at) ^ old ^ length);
    put(blockAt, int32_t(size - blockAt - 4 - 4 - 204));
    testsupport::writeHostFile(sys::hostPath(file), bytes);
    QFile(sys::hostPath(file)).resize(size);
    bool opened = false;
    for (auto _ : state) {
        harness.boxes().answer(forms::vbOK); // the host's box: no module takes it
        opened = openInTheWindow(state, shell, file);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["opened"] = opened ? 1 : 0;
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
    QFile::remove(sys::hostPath(file));
}
BENCHMARK(BM_OpenA400MBFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

