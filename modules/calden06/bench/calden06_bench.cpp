// What the operator waits for in the expert module (its Start: start_bench):
// one acquisition tick of the on-line imaging window (at most 0.5 ms of CPU);
// a full expert scan stored and opened again — the Inspector's SaveDataFile
// with the imaging control's two blocks (15 000 ticks of 401-point traces, 50
// indications and a raw B-scan of 40 columns), then the Reader's LoadFromFile
// up to the post-processing window (the save and reopen budget of testsupport/budgets.h).
#include "module_calden.h"
#include "testsupport/buildfiles.h"
#include "calden.h"
#include "frmback_calden.h"
#include "inspform_calden.h"
#include "ppform_calden.h"

#include <tests/integration/instrument/e2e.h>

#include "bench/figures.h"

#include "bench/libraries.h"
#include "bench/recording.h"
#include "bench/saveopen.h"


#include <com/create.h>
#include <forms/form.h>
#include <forms/testing.h>
#include <outside/drossel/classes.h>
#include <outside/drossel/drosselctrl.h>
#include <outside/murrow/classes.h>
#include <registry/key.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace calden06;

// A form holding the imaging control to record the scan on.
class ScratchForm : public forms::Form {
public:
    drossel::DrosselCtrl* control = nullptr;

protected:
    void design() override
    {
        auto placed = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(drossel::kDrosselProgId),
                                                        QStringLiteral("Fenwright1"));
        control = static_cast<drossel::DrosselCtrl*>(com::qobjectOf(placed.get()));
    }
};

struct Blocks {
    vb::Array<uint8_t> image, defect;
};

Blocks expertScan(int ticks)
{
    ScratchForm form;
    form.Load();
    drossel::DrosselCtrl& d = *form.control;
    d.SetupGeometry(0, 300, 20, 20, 1, 27, false, 2, 45);
    std::vector<int16_t> trace(401);
    auto tick = [&](float p, float x, int i) {
        for (size_t k = 0; k < trace.size(); ++k)
            trace[k] = int16_t((k * 7 + size_t(i)) % 200);
        float cross = x;
        bool noise = true;
        int16_t level = int16_t(i % 13);
        d.DrawAScanPoint(p, cross, 0, noise, trace, level);
    };
    for (int i = 0; i < ticks; ++i)
        tick(float(i / 20), float(i % 20) - 10, i);
    for (int i = 0; i < 50; ++i) {
        float along = float(i % 10), cross = float(i % 20) - 10, depth = float(5 + i % 10);
        int16_t size = int16_t(i % 13);
        d.AddIndication(along, cross, depth, size);
    }
    d.StartRawScan(5);
    for (int k = 0; k < 40; ++k)
        tick(5, float(k) / 2 - 10, k);
    d.SendRawData();
    Blocks out;
    QObject::connect(&d, &drossel::DrosselCtrl::ImageData, [&](int32_t size, std::span<const uint8_t> data) {
        out.image = vb::Array<uint8_t>::fromVector({data.begin(), data.begin() + size});
    });
    QObject::connect(&d, &drossel::DrosselCtrl::DefectData, [&](std::span<const uint8_t> data, int32_t size) {
        out.defect = vb::Array<uint8_t>::fromVector({data.begin(), data.begin() + size});
    });
    d.SendImageData();
    d.SendDefectData();
    form.Unload();
    return out;
}

void BM_SaveAndOpenAnExpertScan(benchmark::State& state)
{
    tmpl::bench::requireLibraries("calden06 bench", {"Gastrow", "Hollin", "Brantle06", "ReportPrinter"},
                                  tmpl::bench::WithInstrument::No);
    com::ClassRegistration imaging(drossel::kClasses[0]);
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    caldenModule().resetContext();
    caldenModule().showWizard = nullptr;
    UseExpertPostProcessing(caldenModule());
    auto inspector = com::make<Inspector>();
    inspector->Start();
    const Blocks b = expertScan(int(state.range(0)));
    tmpl::bench::saveAndOpen<Reader>(state, caldenModule(), *inspector,
                                     QStringLiteral("C:\\Sorvik 2006 Results\\Expert\\EXP00001.t06"), b.image, b.defect);
    inspector->CloseModule();
    caldenModule().showWizard = ShowWizard;
    caldenModule().resetContext();
}
BENCHMARK(BM_SaveAndOpenAnExpertScan)->Unit(benchmark::kMillisecond)->Arg(tmpl::bench::scanLength(15000));

// The expert tick with the probe between the gates, the imaging control and
// the arrow control of this process. The figure: at most 2 ms of CPU.
void BM_AcquisitionTick(benchmark::State& state)
{
    com::ClassRegistration imaging(drossel::kClasses[0]);
    com::ClassRegistration arrows(murrow::kClasses[0]);
    tmpl::bench::recording<frmBack, InspForm>(
        state, caldenModule(), "Drossel", &InspForm::Fenwright1_ScanTick,
        [](InspForm& form) { form.Fenwright1_ScanTick(); },
        [](InspForm& form, benchmark::State& s) {
            const auto& scan = static_cast<drossel::DrosselCtrl*>(com::qobjectOf(form.Fenwright1.get()))->scan();
            s.counters["drawn_ticks"] = double(scan.ticks.size());
        });
}
BENCHMARK(BM_AcquisitionTick)->Apply(tmpl::bench::tickScanLengths);

} // namespace
