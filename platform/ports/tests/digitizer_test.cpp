/*
 * Drives the simulated digitizer, and the test block whose echoes it records, through port reads
 * and writes. Shooter arms and starts a shot, polls its status and fetches the samples from the
 * memory, while setGain and startFiring write the receiver and the repetition timer. The Digitizer
 * tests attach a bare device to a bus and check status bytes, addresses and stored words. The
 * TestBlock tests run a whole Simulation, which has to be firing before echoes show, and look for
 * those echoes at sample numbers worked out from thickness and velocity.
 */
#include "ports/digitizer_map.h"
#include "ports/simulation.h"
#include "system/clock.h"

#include <cmath>
#include <gtest/gtest.h>

namespace d = ports::digitizer;

namespace {

// Drives a digitizer through a bus as the A-scan control does.
class Shooter {
public:
    Shooter(ports::Backend& bus, uint16_t base = d::kDefaultBase) : bus_(bus), base_(base) {}

    // The sample address goes out as three bytes, low byte first, so bits above 23 are dropped.
    void setAddress(uint32_t a)
    {
        out(d::kAddressLow, a & 0xFF);
        out(d::kAddressMid, a >> 8 & 0xFF);
        out(d::kAddressHigh, a >> 16 & 0xFF);
    }

    // One shot of endSample samples after the trigger; returns the status bytes read.
    std::vector<uint8_t> shoot(uint32_t endSample, uint8_t clockCode)
    {
        // A clockCode of 0 leaves the divider and the clock enable untouched; such a shot is
        // reported at 80 MHz, one with 0xFD at 40 MHz.
        if (clockCode)
            out(d::kClockDivider, clockCode);
        // Writing 6 and then 4 arms the digitizer. Without this pair the start below takes no
        // shot.
        out(d::kControl, 6);
        out(d::kControl, 4);
        // Recording runs up to kMemoryEnd, so the start address alone sets the length: 1551
        // samples begin at kMemoryEnd - 1551.
        setAddress(d::kMemoryEnd - endSample);
        if (clockCode)
            out(d::kClockEnable, 1);
        out(d::kControl, 5);
        out(d::kControl, 4);
        std::vector<uint8_t> seen;
        // Each call is one port read and one entry in `seen`, so the number of polls made below is
        // part of what the tests compare.
        auto status = [&] {
            seen.push_back(bus_.in8(static_cast<uint16_t>(base_ + d::kControl)));
            return seen.back() & 3;
        };
        const int s = status();
        // Status 0 is before the trigger, 3 recording, 2 finished. From 0, the reads 0, 3, 3, 2
        // go: first look, end of the first wait, the `if`, end of the second wait. A first read of
        // 2 skips both branches.
        if (s == 0) {
            while (!(status() & 2)) {
            }
            if (status() & 1)
                while (status() & 1) {
                }
        } else if (s == 3) {
            while (status() != 2) {
            }
        }
        if (clockCode)
            out(d::kClockEnable, 0);
        return seen;
    }

    // Samples from sample `first` after the trigger on, bits 0-9.
    std::vector<uint16_t> read(uint32_t endSample, uint32_t first, uint32_t count)
    {
        // The address is set once and each 16-bit read steps it on by one sample. read(1551, 200,
        // 1351) starts at kMemoryEnd - 1351 and ends with the last sample.
        setAddress(d::kMemoryEnd - endSample + first);
        std::vector<uint16_t> v(count);
        for (auto& s : v)
            s = bus_.in16(static_cast<uint16_t>(base_ + d::kData)) & d::kSampleMask;
        return v;
    }

    void out(uint16_t offset, uint32_t value) { bus_.out8(static_cast<uint16_t>(base_ + offset), static_cast<uint8_t>(value)); }

private:
    // Held by reference, so the bus has to outlive the Shooter.
    ports::Backend& bus_;
    uint16_t base_;
};

// Programs the receiver's gain as the receiver board object does.
void setGain(ports::Backend& bus, double gain)
{
    const auto even = [](double x) { return static_cast<uint8_t>(std::nearbyint(x)); };
    // Exactly 60 dB still takes the low range. Above it, 40 dB come off before scaling and the 8
    // written at offset 7 goes with that.
    const bool high = gain > 60;
    // At 30 dB the codes are 86.25 -> 86 and 132.7 -> 133; at 80 dB they are 105 and 145.
    const uint8_t a = high ? even((gain - 40) * 1.25 + 55) : even(gain / 2.4 * 2.5 + 55);
    const uint8_t b = high ? even((gain - 40) * 2.5 + 45) : even(gain / 1.71 * 5 + 45);
    bus.out8(800 + 12, a);
    bus.out8(800 + 13, b);
    bus.out8(800 + 7, high ? 8 : 0);
}

// Echoes need both parts: the pulser settings at 800 and a running repetition timer at 576. With
// the timer bytes at zero a shot holds noise alone.
void startFiring(ports::Backend& bus)
{
    bus.out8(800 + 4, 115);  // firing level 14
    bus.out8(800 + 6, 108);  // 250 µJ spike
    bus.out8(800 + 10, 32);  // high-pass 350 kHz
    bus.out8(800 + 9, 1);    // low-pass 35 MHz
    bus.out8(576 + 6, 98);   // 500 Hz
    bus.out8(576 + 7, 255);
}

// Finds the sample furthest from the zero level 511, in either direction, within [from, to) cut to
// the vector's size. On a tie the earliest wins; if `from` lies past the end it comes back
// unchanged.
std::size_t peakAt(const std::vector<uint16_t>& v, std::size_t from, std::size_t to)
{
    std::size_t best = from;
    for (std::size_t i = from; i < to && i < v.size(); ++i)
        if (std::abs(v[i] - 511) > std::abs(v[best] - 511))
            best = i;
    return best;
}

// Distance from the zero level in counts, at most 512 for a ten-bit sample; `at` has to be a valid
// index.
int height(const std::vector<uint16_t>& v, std::size_t at) { return std::abs(v[at] - 511); }

} // namespace

TEST(Digitizer, FullShotReadsBackTheMemorySampleForSample)
{
    ports::SimBus bus;
    ports::Digitizer adc;
    bus.attach(adc, d::kDefaultBase);
    constexpr uint32_t kEnd = 1351 + 200, kRange = 1351;
    std::vector<uint16_t> pattern(kEnd);
    // 37 is odd, so no value recurs within 1024 consecutive samples and a read shifted by a sample
    // or two cannot match.
    for (uint32_t n = 0; n < kEnd; ++n)
        pattern[n] = static_cast<uint16_t>((n * 37 + 5) % 1024);
    adc.loadMemory(d::kMemoryEnd - kEnd, pattern);

    Shooter shot(bus);
    const std::vector<uint8_t> status = shot.shoot(kEnd, 0xFD);
    EXPECT_EQ(status, (std::vector<uint8_t>{0, 3, 3, 2}));
    EXPECT_EQ(adc.shotCount(), 1);
    EXPECT_EQ(adc.lastShot().firstAddress, d::kMemoryEnd - kEnd);
    EXPECT_EQ(adc.lastShot().samples, kEnd);
    EXPECT_DOUBLE_EQ(adc.lastShot().sampleRateMHz, 40.0);
    EXPECT_FALSE(adc.clockEnabled());

    // Skips the 200 samples ahead of the range, as a control with a delayed display would read
    // them.
    const auto got = shot.read(kEnd, kEnd - kRange, kRange);
    EXPECT_EQ(got, std::vector<uint16_t>(pattern.end() - kRange, pattern.end()));
    // The word carries the sample in its low ten bits; the rest read as ones.
    shot.setAddress(d::kMemoryEnd - 1);
    // The last sample is (1550 * 37 + 5) % 1024 = 11, so the word is 0xFC0B. This read also steps
    // the address past the end, which the next check relies on.
    EXPECT_EQ(bus.in16(d::kDefaultBase + d::kData), 0xFC00 | pattern.back());
    EXPECT_EQ(adc.memory(0, 1)[0], bus.in16(d::kDefaultBase + d::kData) & 0x3FF); // wraps to 0
}

TEST(Digitizer, StatusPhasesFollowTheShotTiming)
{
    struct Case {
        int before, recording;
        std::vector<uint8_t> seen;
    };
    // `before` counts the status reads that give 0 and `recording` those that give 3. The three
    // cases take the three ways through shoot: finished at once, already recording, still waiting.
    const Case cases[] = {
        {0, 0, {2}},
        {0, 3, {3, 3, 3, 2}},
        {2, 2, {0, 0, 3, 3, 2}},
    };
    for (const Case& c : cases) {
        ports::SimBus bus;
        ports::Digitizer adc;
        bus.attach(adc, d::kDefaultBase);
        adc.setShotTiming(c.before, c.recording);
        EXPECT_EQ(Shooter(bus).shoot(400, 0), c.seen) << c.before << "/" << c.recording;
        EXPECT_DOUBLE_EQ(adc.lastShot().sampleRateMHz, 80.0);
    }
}

TEST(Digitizer, StartWithoutArmTakesNoShot)
{
    ports::SimBus bus;
    ports::Digitizer adc;
    bus.attach(adc, d::kDefaultBase);
    Shooter s(bus);
    // The start pair alone, without the 6 and 4 that arm; the status then stays at 2, as after a
    // finished shot.
    s.out(d::kControl, 5);
    s.out(d::kControl, 4);
    EXPECT_EQ(adc.shotCount(), 0);
    EXPECT_EQ(bus.in8(d::kDefaultBase + d::kControl), 2);
}

TEST(Digitizer, RepetitionTimerAndPortMap)
{
    ports::SimBus bus;
    ports::Digitizer adc;
    bus.attach(adc, 0x300);
    bus.out8(0x306, 98);
    bus.out8(0x307, 255);
    // The low byte comes first: 98 + 255 * 256 = 65378. The timer counts the 157 ticks from there
    // to 65535, which gives about 497.6 Hz.
    EXPECT_EQ(adc.repetitionReload(), 65378);
    EXPECT_NEAR(adc.repetitionHz(), 78125.0 / 157, 1e-9); // 500 Hz to the tick
    bus.out8(0x306, 0);
    bus.out8(0x307, 0);
    // A reload of zero means stopped, not the slowest rate.
    EXPECT_EQ(adc.repetitionHz(), 0.0);
    EXPECT_EQ(bus.in8(0x303), 0xA8);
    const auto map = d::portMap(576);
    EXPECT_EQ(map[0], 576 + d::kControl);
    EXPECT_EQ(map[1], 576 + d::kData);
    EXPECT_EQ(map[7], 576 + d::kClockDivider);
    // No port of the map is one the board already uses for something else.
    for (uint16_t offset : d::kMapOffsets)
        for (uint16_t fixed : {d::kAddressLow, d::kIdentification, d::kRepetitionLow, d::kRepetitionHigh})
            EXPECT_NE(offset, fixed);
}

TEST(TestBlock, BackWallEchoSitsWhereThicknessAndVelocityPutIt)
{
    ports::Simulation sim;
    sim.testBlock().setSpecimen(nullptr); // the position-free block
    auto p = sim.testBlock().parameters();
    p.thicknessMm = 30;
    p.velocity = 5920;
    p.flawHeightMm = 0;
    p.noise = 0;
    p.probeDelayUs = 0; // the probe straight on the block
    sim.testBlock().setParameters(p);
    startFiring(sim);
    setGain(sim, 30);

    // 100 mm at 40 MHz, as the control's timebase sets it up.
    const uint32_t end = 1351;
    Shooter s(sim);
    // 1351 samples are the 33.78 µs that sound takes for 100 mm and back at 5920 m/s, at 40
    // samples per µs.
    s.shoot(end, 0xFD);
    const auto v = s.read(end, 0, end);
    // The 2000 is there and back times 1000 for mm over m/s in µs: 10.14 µs, so sample 405, with
    // the second echo at 811.
    const double t1 = 2000.0 * 30 / 5920; // µs
    const auto expected1 = static_cast<std::size_t>(std::lround(t1 * 40));
    const std::size_t at1 = peakAt(v, expected1 - 20, expected1 + 20);
    EXPECT_NEAR(double(at1), double(expected1), 1.0);
    const auto expected2 = static_cast<std::size_t>(std::lround(2 * t1 * 40));
    const std::size_t at2 = peakAt(v, expected2 - 20, expected2 + 20);
    EXPECT_NEAR(double(at2), double(expected2), 1.0);
    EXPECT_LT(height(v, at2), height(v, at1)); // the series decays
    EXPECT_GT(height(v, at1), 100);
    EXPECT_EQ(v[(expected1 + expected2) / 2], 511); // quiet between echoes without noise

    // 6 dB more gain: twice the height.
    setGain(sim, 36);
    s.shoot(end, 0xFD);
    const auto louder = s.read(end, 0, end);
    // 6 dB is a factor of 1.995; the tolerance leaves room for rounding to whole counts and gain
    // codes.
    EXPECT_NEAR(double(height(louder, at1)) / height(v, at1), 2.0, 0.08);

    // Far too much gain: the converter clips.
    setGain(sim, 80);
    s.shoot(end, 0xFD);
    const auto clipped = s.read(end, 0, end);
    // The echo swings both ways about 511, so clipping has to show at both ends of the range.
    EXPECT_EQ(*std::max_element(clipped.begin() + long(at1) - 10, clipped.begin() + long(at1) + 10), 1023);
    EXPECT_EQ(*std::min_element(clipped.begin() + long(at1) - 10, clipped.begin() + long(at1) + 10), 0);
}

TEST(TestBlock, FlawEchoAndNoiseAndStoppedFiring)
{
    ports::Simulation sim;
    sim.testBlock().setSpecimen(nullptr); // the position-free block
    auto p = sim.testBlock().parameters();
    p.thicknessMm = 40;
    p.flawDepthMm = 15;
    p.flawHeightMm = 2;
    p.noise = 3;
    p.probeDelayUs = 0;
    sim.testBlock().setParameters(p);
    startFiring(sim);
    setGain(sim, 30);
    const uint32_t end = 2000; // 50 µs at 40 MHz
    Shooter s(sim);
    s.shoot(end, 0xFD);
    const auto v = s.read(end, 0, end);
    // The velocity is not set in this test, so 5920 has to match the block's default. The flaw is
    // due at sample 203, the wall at 541.
    const auto flaw = static_cast<std::size_t>(std::lround(2000.0 * 15 / 5920 * 40));
    const auto wall = static_cast<std::size_t>(std::lround(2000.0 * 40 / 5920 * 40));
    const std::size_t atFlaw = peakAt(v, flaw - 20, flaw + 20);
    // With noise the highest sample may sit on a neighbouring half wave (4 samples at 5 MHz).
    EXPECT_NEAR(double(atFlaw), double(flaw), 5.0);
    EXPECT_LT(height(v, atFlaw), height(v, peakAt(v, wall - 20, wall + 20)));
    EXPECT_GT(height(v, atFlaw), 30);

    // With the repetition timer stopped only the noise is recorded.
    sim.out8(576 + 6, 0);
    sim.out8(576 + 7, 0);
    s.shoot(end, 0xFD);
    const auto quiet = s.read(end, 0, end);
    for (uint16_t x : quiet)
        ASSERT_LE(std::abs(x - 511), 3);
    // The noise has to go on: a flat trace would pass the bound above as well.
    EXPECT_NE(quiet, std::vector<uint16_t>(end, 511));
}

TEST(TestBlock, ShotsRepeatForTheSameSeed)
{
    auto run = [](uint32_t seed) {
        ports::Simulation sim;
        auto p = sim.testBlock().parameters();
        p.seed = seed;
        sim.testBlock().setParameters(p);
        startFiring(sim);
        setGain(sim, 40);
        Shooter s(sim);
        std::vector<uint16_t> all;
        // Three shots, so that the noise carried on from one shot to the next is compared too.
        for (int i = 0; i < 3; ++i) {
            s.shoot(1000, 0xF9);
            const auto v = s.read(1000, 0, 1000);
            all.insert(all.end(), v.begin(), v.end());
        }
        return all;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(TestBlock, AShotAtSettingsSeenBeforeIsTheOneThoseSettingsGive)
{
    // The third shot at 40 dB, once after two shots at 40 dB and once after a
    // shot at 46 dB in between: the same noise, the same echoes.
    auto thirdShot = [](double between) {
        ports::Simulation sim;
        startFiring(sim);
        Shooter s(sim);
        for (double gain : {40.0, between, 40.0}) {
            setGain(sim, gain);
            s.shoot(1351, 0xFD);
        }
        return s.read(1351, 0, 1351);
    };
    const auto kept = thirdShot(40);
    EXPECT_EQ(kept, thirdShot(46));
    // Guards the comparison above, which two flat traces would also pass.
    EXPECT_NE(kept, std::vector<uint16_t>(1351, 511));
}

TEST(TestBlock, ReceiverSettingsShapeTheEcho)
{
    // Each setting on its own against the same shot at the default settings.
    auto echoHeight = [](auto adjust) {
        ports::Simulation sim;
        auto p = sim.testBlock().parameters();
        p.noise = 0;
        p.flawHeightMm = 0;
        sim.testBlock().setParameters(p);
        startFiring(sim);
        setGain(sim, 30);
        // Runs after the defaults are written, so its port write replaces theirs and takes effect
        // in the shot that follows.
        adjust(sim);
        Shooter s(sim);
        s.shoot(1351, 0xFD);
        const auto v = s.read(1351, 0, 1351);
        // The wall is taken at the default 25 mm, so its echo is due at sample 338.
        const auto at = static_cast<std::size_t>(std::lround(2000.0 * 25 / 5920 * 40));
        return height(v, peakAt(v, at - 20, at + 20));
    };
    const int nominal = echoHeight([](ports::Backend&) {});
    EXPECT_LT(echoHeight([](ports::Backend& b) { b.out8(800 + 9, 64); }), nominal / 2);    // low-pass 650 kHz
    EXPECT_LT(echoHeight([](ports::Backend& b) { b.out8(800 + 4, 17); }), nominal / 4);    // lowest firing level
    EXPECT_LT(echoHeight([](ports::Backend& b) { b.out8(800 + 6, 117); }), nominal * 3 / 4); // 40 µJ spike
    EXPECT_LT(echoHeight([](ports::Backend& b) { b.out8(800 + 0, 62); }), nominal);       // 25 Ω damping
}
