// A nozzle scan stored and opened again as the operator waits for it: the
// Inspector's SaveDataFile with the imaging control's two blocks (200 ticks
// of 400-point traces and 50 indications), then the Reader's LoadFromFile up
// to the post-processing window. The figure: at most 200 ms. And the start
// as the host makes it: Inspector.Start up to the object page shown, on the
// simulated instrument; at most 300 ms.
#include "testsupport/buildfiles.h"
#include "frmback_trask.h"
#include "ppform_trask.h"
#include "trask.h"

#include <tests/integration/instrument/e2e.h>

#include "bench/saveopen.h"

#include "bench/startpage.h"


#include <forms/form.h>
#include <forms/testing.h>
#include <outside/fenwright/scan.h>
#include <registry/key.h>
#include <system/paths.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace trask06;

fenwright::Scan nozzleScan(int ticks)
{
    fenwright::Scan scan;
    scan.weld = {300, 20, 20, 40, 3, 1, 0};
    for (int i = 0; i < ticks; ++i) {
        fenwright::Tick t;
        t.l = float(i % 100) / 5;
        t.x = float(100 + i / 100);
        t.noise = -1;
        t.level = int16_t(i % 13);
        t.trace.resize(400);
        for (int k = 0; k < 400; ++k)
            t.trace[size_t(k)] = int16_t(200 * std::exp(-std::pow((k - 150 - i % 40) / 6.0, 2)));
        scan.ticks.push_back(std::move(t));
    }
    for (int i = 0; i < 50; ++i)
        scan.indications.push_back({float(i % 20), float(100 + i % 2), float(5 + i % 10), int16_t(i % 13)});
    return scan;
}

vb::Array<uint8_t> bytes(const QByteArray& block)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
}

void BM_SaveAndOpenANozzleScan(benchmark::State& state)
{
    const std::string failed = testsupport::registerLibraries(
        e2e::buildLibraryFolder(), {"Fenwright", "Gastrow", "Hollin", "Brantle06", "ReportPrinter"});
    if (!failed.empty()) {
        std::fprintf(stderr, "trask06 file_bench: the libraries could not be registered: %s\n", failed.c_str());
        std::exit(1);
    }
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    traskModule().resetContext();
    traskModule().showWizard = nullptr;
    UseNozzlePostProcessing(traskModule());
    auto inspector = com::make<Inspector>();
    inspector->Start();
    const fenwright::Scan scan = nozzleScan(int(state.range(0)));
    const QByteArray image = fenwright::imageBlock(scan), defects = fenwright::defectBlock(scan);
    const vb::Array<uint8_t> imageBytes = bytes(image), defectBytes = bytes(defects);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000001.t06");
    tmpl::bench::saveAndOpen<Reader>(state, traskModule(), *inspector, file, imageBytes, defectBytes);
    traskModule().resetContext();
}
BENCHMARK(BM_SaveAndOpenANozzleScan)->Unit(benchmark::kMillisecond)->Arg(200);

void BM_StartToTheObjectPage(benchmark::State& state)
{
    tmpl::bench::startToObjectPage<Inspector>(state, traskModule(), ShowWizard);
}
BENCHMARK(BM_StartToTheObjectPage)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
