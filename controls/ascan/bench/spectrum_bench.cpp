// One spectrum from a signal already read: the 4096-point transform and the
// display rows, and with them the drawing of the spectrum picture.
#include "pirel35ctrl.h"

#include <com/create.h>
#include <forms/form.h>
#include <ports/bus.h>
#include <ports/simulation.h>

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Times the spectrum work at two depths, both on the same made-up echo. The first benchmark calls
// the transform and row calculation directly on arrays; the second places a control on the
// simulated bus, hands it the signal and has it present the trace. Neither takes a shot inside its
// loop.
std::vector<float> echoSignal()
{
    // A 5 MHz burst at 40 MHz sampling in 4000 samples, with a little noise.
    std::vector<float> s(4000);
    // The burst is centred on sample 1200 with 40 / 5 = 8 samples a cycle. The noise comes from a
    // formula, so every run sees the same input.
    for (size_t n = 0; n < s.size(); ++n) {
        const double t = double(n) - 1200;
        s[n] = float(300 * std::exp(-t * t / 2000) * std::sin(2 * std::numbers::pi * 5 * double(n) / 40) +
                     3 * std::sin(double(n * n % 97)));
    }
    return s;
}

void BM_SpectrumRows(benchmark::State& state)
{
    const auto signal = echoSignal();
    std::array<float, pirel35::kFFTSize> data{};
    std::array<uint16_t, pirel35::kSpectrumBins> rows{};
    for (auto _ : state) {
        // The input is restored on each pass, zeros after the signal included, so the copy counts
        // in the measured time.
        std::copy(signal.begin(), signal.end(), data.begin());
        std::fill(data.begin() + long(signal.size()), data.end(), 0.0f);
        pirel35::SpectrumRows(data, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_SpectrumRows)->Unit(benchmark::kMicrosecond);

void BM_SpectrumPicture(benchmark::State& state)
{
    ports::ScopedBus bus{std::make_unique<ports::Simulation>()};
    bus->stopMemoryLog();
    com::ClassRegistration registration{pirel35::classEntry()};
    forms::Form form;
    form.Load();
    auto ax = forms::placeControl<_DPirel35>(form, QString::fromLatin1(pirel35::kProgId), QStringLiteral("AScan1"));
    auto* ctrl = dynamic_cast<pirel35::CPirel35Ctrl*>(ax.get());
    // With m_ttMode off this gives 100 time units at 40 samples each, the 4000 samples that
    // echoSignal makes.
    ax->setUSVelocity(2000);
    ax->setRange(100);
    ax->setDisplayMode(4);
    ax->setLowFFT(0);
    ax->setHighFFT(10);
    const auto signal = echoSignal();
    for (auto _ : state) {
        ctrl->setSpectrumSignalForTest(signal);
        ctrl->PresentTrace();
    }
    ax.reset();
    form.Unload();
}
BENCHMARK(BM_SpectrumPicture)->Unit(benchmark::kMicrosecond);

} // namespace
