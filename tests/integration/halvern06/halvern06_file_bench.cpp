// A full transverse scan stored and opened again as the operator waits for
// it: the module's Inspector's SaveDataFile with the imaging control's block
// (15 000 ticks, 500 indications), then its Reader's LoadFromFile up to the
// post-processing window on the screen with the block handed to the imaging
// control. Both classes are created by class id through the registered
// libraries. The figure: within the save and reopen budget of testsupport/budgets.h.
#include <tests/integration/module/filebench.h>

#include <modules/halvern06/interface/halvern06.h>
#include <outside/ommel/scan.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The probe across a 20 mm weld, back and forth along 500 mm of it.
ommel::Scan transverseScan(int ticks)
{
    ommel::Scan scan;
    scan.geometry = {500, 10, 2, 20, 3, 18, 45, 13, 0, 1, 0};
    for (int i = 0; i < ticks; ++i) {
        volumeimaging::Tick t;
        t.l = float(i / 40) * 0.5f;
        t.x = float(i % 40) - 20;
        t.swivel = float(i % 7);
        scan.ticks.push_back(t);
    }
    for (int i = 0; i < 500; ++i)
        scan.indications.push_back({float(i), float(i % 2 ? -3 : 3), float(5 + i % 10), int16_t(i % 13)});
    return scan;
}

void BM_TransverseScanSavedAndOpened(benchmark::State& state)
{
    static const bool registered = module_e2e::layOutAndRegister(
        u"Halvern06.so", {"Halvern06", "Dravik36", "Pirel35", "Graven", "Tumbrel", "Yarrow", "Kestle35", "Brantle06",
                          "Hollin", "Chimet", "Corvex2006", "Ommel", "Gastrow", "ReportPrinter"});
    if (!registered) {
        std::fprintf(stderr, "halvern06_file_bench: the module's libraries could not be registered\n");
        std::exit(1);
    }
    filebench::HostSide side;
    side.startInspector(halvern06::CLSID_Inspector);
    const QByteArray image = ommel::imageBlock(transverseScan(int(state.range(0))));
    vb::Array<float> pr(0, 50);
    const filebench::Rounds rounds = filebench::saveAndReopen(
        state, side,
        {halvern06::CLSID_Reader,
         QStringLiteral("C:\\Sorvik 2006 Results\\Halvern\\HV000001.t06"),
         {vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(image.begin(), image.end())), int32_t(image.size()),
          vb::Array<uint8_t>(), int32_t(0), pr},
         {"Ommel1", "mnuPrintWhole"},
         [&image](forms::Form& window) {
             return filebench::callLog(window, "Ommel1").contains(QStringLiteral("LoadImageData %1").arg(image.size()))
                        ? nullptr
                        : "the control did not get the block";
         }});
    state.counters["file_bytes"] = double(image.size());
    filebench::reportSlowest(state, rounds);
}
BENCHMARK(BM_TransverseScanSavedAndOpened)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)->Arg(15000);

} // namespace

