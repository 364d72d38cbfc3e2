// A nozzle scan stored and opened again as the operator waits for it: the
// Inspector's SaveDataFile with the imaging control's two blocks (15 000 ticks
// of 400-point traces and 50 indications), then the Reader's LoadFromFile up
// to the post-processing window. The figure: within the save and reopen budget of testsupport/budgets.h.
#include "module_trask.h"
#include "testsupport/buildfiles.h"
#include "testsupport/vbbytes.h"
#include "frmback_trask.h"
#include "ppform_trask.h"
#include "trask.h"

#include <tests/integration/instrument/e2e.h>

#include "bench/fenwrightscan.h"
#include "bench/libraries.h"
#include "bench/saveopen.h"

#include "bench/figures.h"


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

void BM_SaveAndOpenANozzleScan(benchmark::State& state)
{
    tmpl::bench::requireLibraries("trask06 file_bench",
                                  {"Fenwright", "Gastrow", "Hollin", "Brantle06", "ReportPrinter"},
                                  tmpl::bench::WithInstrument::No);
    forms::test::Harness harness;
    reg::deleteTree(reg::HKEY_LOCAL_MACHINE, tmpl::kSettingsRoot);
    traskModule().resetContext();
    traskModule().showWizard = nullptr;
    UseNozzlePostProcessing(traskModule());
    auto inspector = com::make<Inspector>();
    inspector->Start();
    const fenwright::Scan scan = tmpl::bench::fenwrightScan(int(state.range(0)), 1);
    const QByteArray image = fenwright::imageBlock(scan), defects = fenwright::defectBlock(scan);
    const vb::Array<uint8_t> imageBytes = testsupport::vbBytes(image), defectBytes = testsupport::vbBytes(defects);
    const QString file = QStringLiteral("C:\\Sorvik 2006 Results\\Nozzle\\NZ000001.t06");
    tmpl::bench::saveAndOpen<Reader>(state, traskModule(), *inspector, file, imageBytes, defectBytes);
    traskModule().resetContext();
}
BENCHMARK(BM_SaveAndOpenANozzleScan)->Unit(benchmark::kMillisecond)->Arg(tmpl::bench::scanLength(15000));

} // namespace
