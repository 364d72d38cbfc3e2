// Samples through the digitizer's data port, as the A-scan thread reads them.
#include "ports/digitizer_map.h"
#include "ports/simulation.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
