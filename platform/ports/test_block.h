#pragma once
// A simulated test block under a simulated probe: what the digitizer records
// for one shot. The signal holds the initial pulse at the trigger, the
// back-wall echo series of the block, one flaw echo and a little noise,
// shaped and scaled by the pulser-receiver settings (6 dB more gain doubles
// the height) and clipped at the converter's range. Noise follows the seed,
// so a block gives the same shots in the same order for the same parameters.
// Given a specimen, the echoes are the specimen's under the probe's pose
// and beam instead of the position-free block's.
#include <ports/pulser_receiver.h>
#include <ports/specimen.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace ports {

struct ShotConditions {
    double sampleRateMHz = 80;
    bool firing = true; // repetition timer running
    PulserReceiverBoard::Settings receiver;
    bool operator==(const ShotConditions&) const = default;
};

// Fills the samples of one shot: samples[n] is sample n after the trigger.
class EchoSource {
public:
    virtual ~EchoSource() = default;
    virtual void fillShot(std::span<uint16_t> samples, const ShotConditions& conditions) = 0;
};

class TestBlock : public EchoSource {
public:
    struct Parameters {
        double thicknessMm = 25;
        double velocity = 5920; // m/s
        double flawDepthMm = 12.5; // 0 or beyond the back wall: no flaw
        double flawHeightMm = 2;   // echo height grows with it up to the back wall's
        double noise = 2;          // peak noise, converter counts
        uint32_t seed = 1;
        double probeFrequencyMHz = 5;
        double probeDelayUs = 0; // wedge or delay line before the block
        bool operator==(const Parameters&) const = default;
    };

    TestBlock() = default;
    explicit TestBlock(const Parameters& p) : p_(p), rng_(seedState(p.seed)) {}

    Parameters parameters() const;
    // Takes effect from the next shot; the noise starts afresh from the seed.
    void setParameters(const Parameters& p);

    // Time of the k-th back-wall echo after the trigger, µs (k from 1).
    double backWallTimeUs(int k) const;
    double flawTimeUs() const;

    // The specimen under the probe (nullptr: the position-free block), where
    // the probe stands and what it sends; each takes effect from the next shot.
    void setSpecimen(std::shared_ptr<const Specimen> specimen);
    std::shared_ptr<const Specimen> specimen() const;
    void setPose(const ProbePose& pose);
    ProbePose pose() const;
    void setBeam(const Beam& beam);
    Beam beam() const;

    void fillShot(std::span<uint16_t> samples, const ShotConditions& conditions) override;

    // Settings of a pulser-receiver programmed to its defaults (30 dB,
    // firing level 14, 250 µJ spike, full band), for a block used without a board.
    static PulserReceiverBoard::Settings nominalSettings();

private:
    static uint64_t seedState(uint32_t seed) { return 0x9E3779B97F4A7C15ull ^ (uint64_t(seed) << 1 | 1); }
    // The signal of a shot of `count` samples under those conditions, before noise.
    void drawShot(std::size_t count, const ShotConditions& c);
    // Adds the noise to the signal and converts: the shot's samples.
    void addNoise(std::span<uint16_t> samples, const double* signal);

    mutable std::mutex m_;
    Parameters p_;
    std::shared_ptr<const Specimen> specimen_;
    ProbePose pose_;
    Beam beam_;
    uint64_t rng_ = seedState(1);
    // The echoes of the last shot before noise: they follow only from the
    // block and the conditions, so shots under the same ones (a live display
    // at fixed settings) reuse them and draw only fresh noise.
    struct Echoes {
        bool valid = false;
        std::size_t count = 0;
        ShotConditions conditions;
        Parameters block;
        const Specimen* specimen = nullptr;
        ProbePose pose;
        Beam beam;
        std::vector<double> signal;
    };
    Echoes echoes_;
    // Kept from shot to shot, so that a shot allocates nothing: the echoes
    // of the last shot drawn, and the ranges of the signal they were drawn
    // over (the signal is 0 elsewhere).
    struct Echo {
        double timeUs;
        double amplitude;
        bool operator==(const Echo&) const = default;
    };
    std::vector<Echo> echoList_;
    std::vector<SpecimenEcho> specimenEchoes_;

public:
    // An echo's samples: from `first` on, `length` of them, kept at `at` of
    // the drawn values.
    struct EchoSpan {
        double timeUs;
        double amplitude;
        int64_t first;
        int64_t length;
        std::size_t at;
    };
    // What every echo of a shot shares: the clock, the pulse's width, the
    // carrier and the steps from sample to sample.
    struct Wave {
        double rate, sigmaUs, w, step, shrink, turnCos, turnSin;
        bool carrier;
        bool operator==(const Wave&) const = default;
    };

private:
    std::vector<EchoSpan> spans_;
    std::vector<double> spanValues_;
    // The echoes and the wave the signal holds now.
    std::vector<Echo> drawnEchoes_;
    Wave drawnWave_{};
    // The first echo's height and the wave for the settings, probe and
    // clock of the last shot drawn.
    struct Pulse {
        bool valid = false;
        PulserReceiverBoard::Settings receiver;
        double frequencyMHz = 0;
        double echo = 0;
        Wave wave{};
    };
    Pulse pulse_;
    // The noise is drawn in lanes of consecutive samples; this moves the
    // generator's state on by `draws` draws at once.
    static constexpr std::size_t kNoiseLanes = 4;
    struct NoiseJump {
        explicit NoiseJump(uint64_t draws);
        uint64_t draws;
        std::array<uint64_t, 64> columns;
    };
    std::unique_ptr<NoiseJump> jump_;
};

} // namespace ports
