// Saving a full corrosion map and opening it again: the Inspector's file with
// the map control's data appended (200 ticks of readings), then the Reader's
// load handing the control its data back. The figure: at most 200 ms.
#include "wexley.h"

#include <outside/kilvane/classes.h>
#include <outside/kilvane/kilvanectrl.h>

#include <module1.h>

#include <com/create.h>
#include <forms/form.h>
#include <forms/site.h>
#include <forms/testing.h>
#include <ports/bus.h>
#include <ports/scripted.h>
#include <registry/key.h>
#include <system/paths.h>
#include <system/setup.h>
#include <testsupport/buildfiles.h>

#include <QDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

const QString kFile = QStringLiteral("C:\\Sorvik 2006 Results\\Wexley\\WX000200.t06");

// 200 ticks over a 12 to 18 mm wall, as the acquisition hands them over.
void scan(kilvane::KilvaneCtrl& map)
{
    map.ResumeScan();
    std::vector<int16_t> side(200);
    for (int i = 0; i < 200; ++i) {
        const int l = 2 * (i / 20), x = 2 * (i % 20);
        std::vector<int16_t> trace(400);
        trace[size_t((12 + 6.0 * (l + x) / 100) / 50 * 400)] = 400;
        float X = float(x), L = float(l);
        bool valid = true;
        map.DrawIndication(X, L, valid, trace, side, side);
    }
    map.PauseScan();
}

void BM_SaveAndReopenAFullMap(benchmark::State& state)
{
    if (!sys::layOutDataRoot(testsupport::languageFolder()).isEmpty())
        state.SkipWithError("no data root");
    forms::test::Harness harness;
    ports::ScopedBus bus{std::make_unique<ports::ScriptedBackend>()};
    com::ClassRegistration kilvaneClass(kilvane::kClasses[0]);
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    tmpl::thisModule().resetContext();
    tmpl::thisModule().showWizard = nullptr;
    QDir().mkpath(sys::hostPath(QStringLiteral("C:\\Sorvik 2006 Results\\Wexley")));

    forms::Form holder;
    holder.Load();
    auto placed = forms::placeControl<com::IUnknown>(holder, QString::fromLatin1(kilvane::kKilvaneProgId),
                                                    QStringLiteral("Kilvane1"));
    auto& online = *static_cast<kilvane::KilvaneCtrl*>(com::qobjectOf(placed.get()));
    scan(online);
    auto second = forms::placeControl<com::IUnknown>(holder, QString::fromLatin1(kilvane::kKilvaneProgId),
                                                    QStringLiteral("Kilvane2"));
    auto& reopened = *static_cast<kilvane::KilvaneCtrl*>(com::qobjectOf(second.get()));
    // The Reader hands the map to a control of the bench's own.
    tmpl::thisModule().showPostProcessing = [&](tmpl::Reader& r) {
        r.PutImageData(&reopened);
        return bool(r.MapLoaded);
    };
    auto inspector = com::make<wexley06::Inspector>();
    inspector->Start();
    vb::Array<float> pr(0, 50);
    for (auto _ : state) {
        inspector->SaveDataFile(kFile, &online, pr);
        auto reader = com::make<wexley06::Reader>();
        QString name = kFile;
        if (!reader->LoadFromFile(name))
            state.SkipWithError("the map did not come back");
    }
    state.counters["readings"] = double(reopened.ReadingCount());
    inspector->CloseModule();
    tmpl::thisModule().showPostProcessing = nullptr;
    holder.Unload();
    tmpl::thisModule().resetContext();
}
BENCHMARK(BM_SaveAndReopenAFullMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
