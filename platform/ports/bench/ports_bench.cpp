// Samples through the digitizer's data port, as the A-scan thread reads them.
#include "ports/digitizer_map.h"
#include "ports/simulation.h"
#include "ports/specimen.h"
#include "testsupport/benchrun.h"
#include "testsupport/budgets.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_DataPortMillionSamples(benchmark::State& state)
{
    ports::ScopedBus bus(std::make_unique<ports::Simulation>());
    bus->stopMemoryLog();
    const uint16_t data = ports::digitizer::kDefaultBase + ports::digitizer::kData;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int i = 0; i < 1'000'000; ++i)
            sum += ports::InportW(data) & 0x3FF;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_DataPortMillionSamples)->Unit(benchmark::kMillisecond);

// One shot of the simulated boards over a specimen of 10 000 items (5 000
// holes and 5 000 pits, a raster over 2 m by 2 m), the probe moving from
// shot to shot, with a straight beam, an angle beam and a TOFD pair: what
// the acquisition thread spends on the specimen each tick.
void BM_ShotOfTenThousandItems(benchmark::State& state)
{
    QString text = QStringLiteral("plate thickness=25 velocity=5920 shear=3255\n");
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 50; ++j)
            text += QStringLiteral("hole x=%1 l=%2 width=10 depth=%3 height=3\npit x=%4 l=%5 radius=5 depth=2\n")
                        .arg(20 * i)
                        .arg(40 * j)
                        .arg(2 + (i + j) % 20)
                        .arg(20 * i + 10)
                        .arg(40 * j + 20);
    QString error;
    const auto specimen = ports::Specimen::parse(text, &error);
    if (!specimen) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    ports::TestBlock block;
    block.setSpecimen(std::make_shared<const ports::Specimen>(*specimen));
    const ports::Beam beams[] = {{}, {45, 0}, {60, 100}};
    block.setBeam(beams[state.range(0)]);
    ports::ShotConditions c;
    c.receiver = ports::TestBlock::nominalSettings();
    // 100 µs at 80 MHz, as the instrument's longest usual range.
    std::vector<uint16_t> shot(8000);
    double x = 0;
    for (auto _ : state) {
        x = x >= 1990 ? 0 : x + 0.5;
        block.setPose({x, 1000 + x / 4, 90});
        block.fillShot(shot, c);
        benchmark::DoNotOptimize(shot.data());
    }
    state.counters["budget_ms"] = budgets::kTickMs;
}
BENCHMARK(BM_ShotOfTenThousandItems)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runBenchmarks(&argc, argv);
}
