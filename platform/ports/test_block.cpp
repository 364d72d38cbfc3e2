#include "ports/test_block.h"

#include "ports/digitizer_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace ports {
namespace {

// Converter counts of the first back-wall echo at 0 dB with full pulse energy.
constexpr double kEchoAtZeroDb = 5.0;
// The transmitter pulse seen by the receiver, relative to the back-wall echo.
constexpr double kInitialPulse = 60.0;

double resistanceOfDampingCode(uint8_t code)
{
    static constexpr std::array<uint8_t, 17> codes = {62, 22, 26, 50, 2, 28, 12, 20, 4, 56, 24, 40, 8, 48, 16, 32, 0};
    static constexpr std::array<double, 17> ohms = {25, 30, 35, 40, 45, 56, 65, 76, 90,
                                                    115, 130, 150, 180, 240, 320, 500, 1000};
    const auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? 1000 : ohms[std::size_t(it - codes.begin())];
}

// Part of the pulse energy that reaches the probe's frequency.
double pulseWidthFactor(uint8_t code, double fMHz)
{
    switch (code) {
    case 117: return std::sqrt(40.0 / 250);
    case 114: return std::sqrt(90.0 / 250);
    case 112: return std::sqrt(160.0 / 250);
    default: break;
    }
    if (code >= 108)
        return 1.0;
    // A square pulse of width w excites f best when w is half a period.
    const double widthNs = 65 + 5.0 * (107 - code);
    return std::abs(std::sin(std::numbers::pi * fMHz * widthNs / 1000));
}

double highPass(double f, double fc) { return 1 / std::sqrt(1 + (fc / f) * (fc / f)); }
double lowPass(double f, double fc) { return 1 / std::sqrt(1 + (f / fc) * (f / fc)); }

// The filter codes are one-hot bit patterns; 0 leaves the band open.
double filterFactor(const PulserReceiverBoard::Settings& s, double f)
{
    double h = 1;
    static constexpr std::array<double, 6> highPassMHz = {10.5, 7, 2.8, 1.4, 0.7, 0.35}; // bit 0..5
    static constexpr std::array<double, 7> lowPassMHz = {35, 19.5, 13, 5.2, 2.6, 1.3, 0.65}; // bit 0..6
    static constexpr std::array<double, 6> bandMHz = {15, 10, 4, 2, 1, 0.5}; // bit 1..6
    for (int b = 0; b < 6; ++b)
        if (s.highPassCode == 1 << b)
            h *= highPass(f, highPassMHz[std::size_t(b)]);
    for (int b = 0; b < 7; ++b)
        if (s.lowPassCode == 1 << b)
            h *= lowPass(f, lowPassMHz[std::size_t(b)]);
    for (int b = 1; b <= 6; ++b)
        if (s.bandPassCode == (1 << b) + 1) {
            const double f0 = bandMHz[std::size_t(b - 1)];
            const double q = 1.5 * (f / f0 - f0 / f);
            h *= 1 / std::sqrt(1 + q * q);
        }
    return h;
}

} // namespace

TestBlock::Parameters TestBlock::parameters() const
{
    std::lock_guard lock(m_);
    return p_;
}

void TestBlock::setParameters(const Parameters& p)
{
    std::lock_guard lock(m_);
    p_ = p;
    rng_ = seedState(p.seed);
}

void TestBlock::setSpecimen(std::shared_ptr<const Specimen> specimen)
{
    std::lock_guard lock(m_);
    specimen_ = std::move(specimen);
    echoes_.valid = false;
}

std::shared_ptr<const Specimen> TestBlock::specimen() const
{
    std::lock_guard lock(m_);
    return specimen_;
}

void TestBlock::setPose(const ProbePose& pose)
{
    std::lock_guard lock(m_);
    pose_ = pose;
}

ProbePose TestBlock::pose() const
{
    std::lock_guard lock(m_);
    return pose_;
}

void TestBlock::setBeam(const Beam& beam)
{
    std::lock_guard lock(m_);
    beam_ = beam;
}

Beam TestBlock::beam() const
{
    std::lock_guard lock(m_);
    return beam_;
}

double TestBlock::backWallTimeUs(int k) const
{
    std::lock_guard lock(m_);
    return p_.velocity > 0 ? p_.probeDelayUs + k * 2000.0 * p_.thicknessMm / p_.velocity : 0;
}

double TestBlock::flawTimeUs() const
{
    std::lock_guard lock(m_);
    return p_.velocity > 0 ? p_.probeDelayUs + 2000.0 * p_.flawDepthMm / p_.velocity : 0;
}

PulserReceiverBoard::Settings TestBlock::nominalSettings()
{
    PulserReceiverBoard::Settings s;
    s.gainDb = 30;
    s.firingLevelCode = 115;
    s.pulseWidthCode = 108;
    s.highPassCode = 32; // 350 kHz
    s.lowPassCode = 1;   // 35 MHz
    return s;
}

namespace {

// One step of the noise generator (xorshift64*) and the 53 bits of a
// uniform value in [0, 1) that its output gives.
uint64_t nextState(uint64_t x)
{
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return x;
}
uint64_t uniformBits(uint64_t x) { return (x * 0x2545F4914F6CDD1Dull) >> 11; }

// The step is linear over the bits of the state: a matrix of 64 columns,
// column i the image of bit i.
using StateMatrix = std::array<uint64_t, 64>;
uint64_t apply(const StateMatrix& m, uint64_t x)
{
    uint64_t r = 0;
    for (int i = 0; i < 64; ++i)
        r ^= m[std::size_t(i)] & (0 - ((x >> i) & 1));
    return r;
}
StateMatrix compose(const StateMatrix& a, const StateMatrix& b)
{
    StateMatrix r;
    for (std::size_t i = 0; i < 64; ++i)
        r[i] = apply(a, b[i]);
    return r;
}

// The converter's count for a level: the nearest, halves away from zero
// (std::round), within 0 … full scale. Adding a half and cutting off the
// fraction rounds so from a half on; below it only the level just under a
// half would be carried up by the addition.
uint16_t countOf(double v)
{
    if (!(v >= 0.5))
        return 0;
    if (v >= digitizer::kFullScale)
        return digitizer::kFullScale;
    return static_cast<uint16_t>(static_cast<int32_t>(v + 0.5));
}

// The four lanes of a shot's noise side by side, each lane an element of
// the vectors: rows 0 … rows-1 of the lanes that start at out + j * stride
// (signal likewise). Element by element the operations are those of one
// sample (no multiply fused into an add), so each lane is the serial one;
// machines that have the wide registers use them.
using Lanes = uint64_t __attribute__((vector_size(32)));
using LaneWords = int64_t __attribute__((vector_size(32)));
using LaneLevels = double __attribute__((vector_size(32)));
using LaneCounts = int32_t __attribute__((vector_size(16)));

#if defined(__x86_64__) && defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void drawLanes(uint64_t* state, const double* signal, uint16_t* out, std::size_t stride, std::size_t rows,
               double noise)
{
#ifdef __clang__
#pragma clang fp contract(off)
#endif
    Lanes x = {state[0], state[1], state[2], state[3]};
    const double zero = digitizer::kZeroLevel, fullScale = digitizer::kFullScale;
    for (std::size_t i = 0; i < rows; ++i) {
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        const Lanes a = (x * 0x2545F4914F6CDD1Dull) >> 11;
        x ^= x >> 12;
        x ^= x << 25;
        x ^= x >> 27;
        const Lanes b = (x * 0x2545F4914F6CDD1Dull) >> 11;
        // a + b (below 2^54) to a double, rounded once: its high and low 32
        // bits each exact beside a power of two, the powers taken away and the
        // parts added.
        const Lanes ab = a + b;
        const LaneLevels high = LaneLevels((ab >> 32) | 0x4530000000000000ull) - (0x1.0p84 + 0x1.0p52);
        const LaneLevels low = LaneLevels((ab & 0xFFFFFFFFull) | 0x4330000000000000ull);
        const LaneLevels sum = (high + low) * 0x1.0p-53;
        const LaneLevels at = {signal[i], signal[stride + i], signal[2 * stride + i], signal[3 * stride + i]};
        const LaneLevels v = (zero + at) + noise * (sum - 1);
        // countOf, element by element: 0 below a half (and for no number),
        // full scale from there on, else the level and a half cut off.
        const LaneLevels up = v + 0.5;
        const LaneWords below = up < fullScale;
        const LaneWords capped = (LaneWords(up) & below) | (LaneWords(LaneLevels{} + fullScale) & ~below);
        const LaneWords counted = capped & LaneWords(v >= 0.5);
        const LaneCounts c = __builtin_convertvector(LaneLevels(counted), LaneCounts);
        out[i] = uint16_t(c[0]);
        out[stride + i] = uint16_t(c[1]);
        out[2 * stride + i] = uint16_t(c[2]);
        out[3 * stride + i] = uint16_t(c[3]);
    }
    for (int j = 0; j < 4; ++j)
        state[j] = x[j];
}

// The samples of up to four echoes side by side, an echo an element of the
// vectors, each echo's into values + its span's `at`: element by element
// the operations are those of one echo drawn alone.
#if defined(__x86_64__) && defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void drawSpans(const TestBlock::EchoSpan* spans, std::size_t count, double* values, const TestBlock::Wave& wave)
{
#ifdef __clang__
#pragma clang fp contract(off)
#endif
    int64_t longest = 0;
    for (std::size_t j = 0; j < count; ++j)
        longest = std::max(longest, spans[j].length);
    LaneLevels env{}, ratio{}, c{}, sn{};
    const double step = wave.step, sigmaUs = wave.sigmaUs;
    for (int64_t i = 0; i < longest; ++i) {
        if (i % 64 == 0)
            for (std::size_t j = 0; j < 4; ++j) {
                if (j >= count || i >= spans[j].length) {
                    env[j] = 0;
                    ratio[j] = 0;
                    c[j] = 1;
                    sn[j] = 0;
                    continue;
                }
                const TestBlock::EchoSpan& e = spans[j];
                const double dt = (e.first + i) / wave.rate - e.timeUs;
                env[j] = e.amplitude * std::exp(-0.5 * (dt / sigmaUs) * (dt / sigmaUs));
                ratio[j] = std::exp(-(dt * step + step * step / 2) / (sigmaUs * sigmaUs));
                c[j] = std::cos(wave.w * dt);
                sn[j] = std::sin(wave.w * dt);
            }
        const LaneLevels v = wave.carrier ? env * c : env;
        for (std::size_t j = 0; j < count; ++j)
            if (i < spans[j].length)
                values[spans[j].at + std::size_t(i)] = v[j];
        env *= ratio;
        ratio *= wave.shrink;
        const LaneLevels nc = c * wave.turnCos - sn * wave.turnSin;
        sn = sn * wave.turnCos + c * wave.turnSin;
        c = nc;
    }
}

} // namespace

TestBlock::NoiseJump::NoiseJump(uint64_t draws) : draws(draws)
{
    StateMatrix power, result;
    for (std::size_t i = 0; i < 64; ++i) {
        power[i] = nextState(uint64_t(1) << i);
        result[i] = uint64_t(1) << i;
    }
    for (uint64_t n = draws; n > 0; n >>= 1) {
        if (n & 1)
            result = compose(power, result);
        power = compose(power, power);
    }
    columns = result;
}

void TestBlock::addNoise(std::span<uint16_t> samples, const double* signal)
{
    const double noise = p_.noise;
    const double zero = digitizer::kZeroLevel;
    uint16_t* out = samples.data();
    // Two uniform values of 53 bits each are summed exactly as integers and
    // scaled by a power of two: the sum of the two values, rounded once.
    const auto sample = [&](uint64_t& x, std::size_t n) {
        x = nextState(x);
        const uint64_t a = uniformBits(x);
        x = nextState(x);
        const uint64_t b = uniformBits(x);
        const double sum = double(int64_t(a + b)) * 0x1.0p-53;
        out[n] = countOf(zero + signal[n] + noise * (sum - 1));
    };
    const std::size_t count = samples.size();
    if (count < 64 * kNoiseLanes) {
        for (std::size_t n = 0; n < count; ++n)
            sample(rng_, n);
        return;
    }
    // Each draw waits for the one before, so the shot is cut into lanes of
    // consecutive samples, each lane started at the generator's state where
    // the serial sequence reaches its first sample, and the lanes are drawn
    // side by side: the samples and the state left are the serial ones.
    const std::size_t per = (count + kNoiseLanes - 1) / kNoiseLanes;
    const std::size_t last = count - (kNoiseLanes - 1) * per;
    if (!jump_ || jump_->draws != 2 * per)
        jump_ = std::make_unique<NoiseJump>(2 * per);
    const StateMatrix& jump = jump_->columns;
    std::array<uint64_t, kNoiseLanes> x;
    x[0] = rng_;
    for (std::size_t j = 1; j < kNoiseLanes; ++j)
        x[j] = apply(jump, x[j - 1]);
    static_assert(kNoiseLanes == 4);
    drawLanes(x.data(), signal, out, per, last, noise);
    for (std::size_t i = last; i < per; ++i)
        for (std::size_t j = 0; j + 1 < kNoiseLanes; ++j)
            sample(x[j], j * per + i);
    rng_ = x[kNoiseLanes - 1];
}

void TestBlock::drawShot(std::size_t count, const ShotConditions& c)
{
    const double rate = c.sampleRateMHz;
    const double f = std::max(p_.probeFrequencyMHz, 0.05);
    const PulserReceiverBoard::Settings& s = c.receiver;
    std::vector<Echo>& echoes = echoList_;
    echoes.clear();
    Wave wave{};
    if (c.firing && rate > 0 && (specimen_ || (p_.velocity > 0 && p_.thicknessMm > 0))) {
        // The pulse follows from the receiver's settings, the probe and the
        // clock alone.
        if (!pulse_.valid || !(pulse_.receiver == s) || pulse_.frequencyMHz != f || pulse_.wave.rate != rate) {
            const double ohms = resistanceOfDampingCode(s.dampingCode);
            const double energy = std::clamp(s.firingLevelCode / 115.0, 0.0, 135.0 / 115);
            pulse_.echo = kEchoAtZeroDb * std::pow(10.0, s.gainDb / 20) * energy *
                          pulseWidthFactor(s.pulseWidthCode, f) * (0.5 + 0.5 * std::sqrt(ohms / 1000)) *
                          filterFactor(s, f);
            // Low damping resistance rings shorter.
            const double sigmaUs = (0.6 + 1.2 * std::sqrt(ohms / 1000)) / f;
            // The envelope and the carrier from sample to sample by their
            // ratios (a Gaussian's next value is the last times a ratio that
            // itself shrinks by a constant; the carrier turns by a constant
            // angle), computed afresh every 64 samples. Below about 2.5
            // samples a period the carrier cannot be drawn; the envelope
            // alone keeps the echoes where they belong.
            Wave& w = pulse_.wave;
            w.rate = rate;
            w.sigmaUs = sigmaUs;
            w.w = 2 * std::numbers::pi * f;
            w.step = 1 / rate;
            w.shrink = std::exp(-(w.step * w.step) / (sigmaUs * sigmaUs));
            w.turnCos = std::cos(w.w * w.step);
            w.turnSin = std::sin(w.w * w.step);
            w.carrier = rate >= 2.5 * f;
            pulse_.receiver = s;
            pulse_.frequencyMHz = f;
            pulse_.valid = true;
        }
        wave = pulse_.wave;
        const double echo = pulse_.echo, sigmaUs = wave.sigmaUs;
        const double endUs = count / rate;

        echoes.push_back({0.0, echo * kInitialPulse * (s.dual ? 0.03 : 1.0)});
        if (specimen_) {
            specimen_->echoes(pose_, beam_, endUs + 4 * sigmaUs, specimenEchoes_);
            for (const SpecimenEcho& e : specimenEchoes_)
                if (std::abs(e.amplitude * echo) > 0.05)
                    echoes.push_back({p_.probeDelayUs + e.pathUs, echo * e.amplitude});
        } else {
            const double roundTrip = 2000.0 * p_.thicknessMm / p_.velocity;
            double a = echo;
            for (int k = 1; p_.probeDelayUs + k * roundTrip - 4 * sigmaUs < endUs && a > 0.05;
                 ++k, a *= kEchoSeriesDecay)
                echoes.push_back({p_.probeDelayUs + k * roundTrip, a});
            if (p_.flawDepthMm > 0 && p_.flawDepthMm < p_.thicknessMm && p_.flawHeightMm > 0)
                echoes.push_back({p_.probeDelayUs + 2000.0 * p_.flawDepthMm / p_.velocity,
                                  echo * std::min(1.0, p_.flawHeightMm / 4)});
        }
    }

    // The signal follows from the echoes and their wave alone: where they
    // are the ones last drawn (the probe moved on over sound wall, say), it
    // stands.
    std::vector<double>& signal = echoes_.signal;
    if (signal.size() == count && echoes == drawnEchoes_ && wave == drawnWave_)
        return;
    drawnEchoes_ = echoes;
    drawnWave_ = wave;
    // The signal is 0 but where the last echoes were drawn.
    if (signal.size() != count) {
        signal.assign(count, 0.0);
    } else {
        for (const EchoSpan& span : spans_)
            std::fill_n(signal.begin() + span.first, span.length, 0.0);
    }
    std::vector<EchoSpan>& spans = spans_;
    spans.clear();
    std::size_t values = 0;
    const double sigmaUs = wave.sigmaUs;
    for (const Echo& e : echoes) {
        // The samples the echo reaches, its times held within the shot
        // before they become sample numbers.
        if (!std::isfinite(e.timeUs) || !std::isfinite(e.amplitude))
            continue;
        const double size = double(count);
        const auto first = int64_t(std::floor(std::clamp((e.timeUs - 4 * sigmaUs) * rate, 0.0, size)));
        const auto last = int64_t(std::ceil(std::clamp((e.timeUs + 4 * sigmaUs) * rate, -1.0, size - 1)));
        if (first > last)
            continue;
        spans.push_back({e.timeUs, e.amplitude, first, last - first + 1, values});
        values += std::size_t(last - first + 1);
    }
    // Each echo's samples on their own, four echoes side by side, then
    // added to the signal echo after echo.
    spanValues_.resize(values);
    for (std::size_t k = 0; k < spans.size(); k += 4)
        drawSpans(spans.data() + k, std::min<std::size_t>(4, spans.size() - k), spanValues_.data(), wave);
    for (const EchoSpan& span : spans) {
        double* to = signal.data() + span.first;
        const double* from = spanValues_.data() + span.at;
        for (int64_t i = 0; i < span.length; ++i)
            to[i] += from[i];
    }
}

void TestBlock::fillShot(std::span<uint16_t> samples, const ShotConditions& c)
{
    std::lock_guard lock(m_);
    const bool again = echoes_.valid && echoes_.count == samples.size() && echoes_.conditions == c &&
                       echoes_.block == p_ && echoes_.specimen == specimen_.get() &&
                       (!specimen_ || (echoes_.pose == pose_ && echoes_.beam == beam_));
    if (!again) {
        echoes_.valid = true;
        echoes_.count = samples.size();
        echoes_.conditions = c;
        echoes_.block = p_;
        echoes_.specimen = specimen_.get();
        echoes_.pose = pose_;
        echoes_.beam = beam_;
        drawShot(samples.size(), c);
    }
    addNoise(samples, echoes_.signal.data());
}

} // namespace ports
