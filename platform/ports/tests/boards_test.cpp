/*
 * Drives the simulated boards through port reads and writes and checks the state they take on. The
 * register tests attach one board to a bare SimBus at a chosen base; the others use a whole
 * Simulation, which brings its boards at their default bases. The speaker tests put a virtual
 * clock in place before the Simulation, so tone times are exact. The last test writes the settings
 * file before it constructs each Simulation, because the probe delay is taken from there.
 */
#include "ports/simulation.h"
#include "system/clock.h"
#include "system/settings.h"

#include <testsupport/hostfiles.h>

#include <QElapsedTimer>
#include <gtest/gtest.h>

using PR = ports::PulserReceiverBoard;

// The relays hold their state after a pulse: all ones and then 0 to the upper port of a pair
// release them, then the code pulsed to the lower port sets its bits. Without the release the
// earlier 62 would stay, since 62 | 20 is still 62.
TEST(PulserReceiver, RelaysModeAndGainAreDecodedFromTheWrites)
{
    ports::SimBus bus;
    PR pr;
    bus.attach(pr, 800);
    // Damping 76 Ω (code 20) the way the pulser writes it, over an earlier 25 Ω (62).
    for (auto [port, value] : std::initializer_list<std::pair<uint16_t, uint8_t>>{
             {801, 63}, {801, 0}, {800, 62}, {800, 0}, {801, 63}, {801, 0}, {800, 20}, {800, 0},
             {803, 31}, {803, 0}, {802, 29}, {802, 0}})
        bus.out8(port, value);
    // Dual mode at 70 dB: a pulse on bits 0-1 with the range bit held.
    bus.out8(800 + 12, 92);
    bus.out8(800 + 13, 120);
    // 10 is the range bit 8 plus bit 1, which selects dual mode. The 8 that follows ends the pulse
    // but must leave dual mode on and the high range in force, where 120 gives about 70 dB.
    bus.out8(800 + 7, 10);
    bus.out8(800 + 7, 8);
    const PR::Settings s = pr.settings();
    EXPECT_EQ(s.dampingCode, 20);
    EXPECT_EQ(s.tuningCode, 29);
    EXPECT_TRUE(s.dual);
    EXPECT_NEAR(s.gainDb, 70, 0.3);
    EXPECT_EQ(pr.lastWrite(PR::ReceiverControl), 8);
    bus.out8(800 + 7, 1);
    EXPECT_FALSE(pr.settings().dual);

    struct GainCase {
        double gain;
        uint8_t b;
        bool high;
    };
    // In the low range 175 counts cover 60 dB, about 0.34 dB a count; in the high range 149 counts
    // cover 59.5 dB, about 0.4. The tolerance of 0.35 is therefore about one count.
    for (const GainCase c : {GainCase{0, 45, false}, GainCase{30, 133, false}, GainCase{60, 220, false},
                             GainCase{60.5, 96, true}, GainCase{66, 110, true}, GainCase{120, 245, true}})
        EXPECT_NEAR(PR::decodeGain(c.b, c.high), c.gain, 0.35) << c.gain;
}

TEST(PulserReceiver, IdentificationProtectionAndEncoderShareTheRegisters)
{
    ports::SimBus bus;
    PR pr;
    bus.attach(pr, 800);
    EXPECT_EQ(bus.in8(800 + 11), 175);
    EXPECT_EQ(bus.in8(800 + 15), PR::kStatusEncoderConnected);

    pr.setProtectionTripped(true);
    EXPECT_EQ(bus.in8(800 + 15) & 0x80, 0x80);
    pr.setProtectionTripped(false);
    EXPECT_EQ(bus.in8(800 + 15) & 0x80, 0);

    // The 14-bit counter is split: its low byte reads at 0x32E, its high six bits at 0x32F below
    // the status flags, hence the mask 0x3F.
    pr.turnEncoder(0x1234);
    EXPECT_EQ(bus.in8(0x32E), 0x34);
    EXPECT_EQ(bus.in8(0x32F) & 0x3F, 0x12);
    pr.turnEncoder(-0x1244); // backwards through zero: 14-bit wrap
    EXPECT_EQ(pr.encoderCounter(), 0x3FF0);
    EXPECT_EQ(bus.in8(0x32F), 0x3F | PR::kStatusEncoderConnected);
    pr.setEncoderConnected(false);
    pr.setProtectionTripped(true);
    EXPECT_EQ(bus.in8(0x32F), 0x3F | PR::kStatusProtection);

    // The counter clear: 4, then 0, to 0x327.
    bus.out8(0x327, 4);
    // 0x327 is 800 + 7, the receiver control register of the test above, so the clear is a pulse
    // on its bit 2.
    bus.out8(0x327, 0);
    EXPECT_EQ(pr.encoderCounter(), 0);
    EXPECT_EQ(bus.in8(0x32E), 0);
}

TEST(ModuleBoard, NoiseCouplingAndControlRegister)
{
    ports::SimBus bus;
    ports::ModuleBoard board;
    bus.attach(board, 0x220);
    EXPECT_EQ(bus.in8(0x234) & 1, 0); // no reference signal yet
    bus.out8(0x234, 128);
    EXPECT_EQ(board.noiseLevel(), 128);
    EXPECT_EQ(bus.in8(0x234) & 1, 1);
    board.setCoupled(false);
    EXPECT_EQ(bus.in8(0x234) & 1, 0);

    std::vector<bool> script = {true, false, true};
    std::size_t next = 0;
    // The source takes the place of the fixed coupling set just before. Each read of the port asks
    // it once, so three reads walk through the script in order.
    board.setCouplingSource([&] { return script[next++ % script.size()]; });
    EXPECT_EQ(bus.in8(0x234), 1);
    EXPECT_EQ(bus.in8(0x234), 0);
    EXPECT_EQ(bus.in8(0x234), 1);
    EXPECT_EQ(board.noiseLevel(), 128); // the input never changes the output

    bus.out8(0x238, 6);
    EXPECT_FALSE(board.angleEnabled());
    EXPECT_FALSE(board.coordinateEnabled());
    bus.out8(0x238, 4);
    EXPECT_TRUE(board.angleEnabled());
    EXPECT_FALSE(board.coordinateEnabled());
}

TEST(PcSpeaker, TonesRecordFrequencyAndDurationInClockTime)
{
    sys::ScopedVirtualClock clock;
    ports::Simulation sim;
    const uint8_t saved = sim.in8(0x61);
    QElapsedTimer real;
    real.start();
    const int64_t t0 = sys::GetTickCount();
    // 0xB6 readies timer channel 2 for a divisor sent low byte first: 0xA9 then 0x10 make 0x10A9 =
    // 4265, and 1193182 / 4265 is about 279.8 Hz. Setting the low two bits of port 0x61 starts the
    // sound; writing back the saved value ends it.
    for (uint8_t high : {uint8_t(0x10), uint8_t(0x20)}) {
        sim.out8(0x43, 0xB6);
        sim.out8(0x42, 0xA9);
        sim.out8(0x42, high);
        sim.out8(0x61, saved | 3);
        sys::BusyWait(250);
        sim.out8(0x61, saved);
    }
    EXPECT_LT(real.elapsed(), 200); // the waits cost no real time
    const auto tones = sim.speaker().tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].divisor, 0x10A9u);
    EXPECT_NEAR(tones[0].frequencyHz, 280.0, 0.5);
    EXPECT_EQ(tones[1].divisor, 0x20A9u);
    EXPECT_NEAR(tones[1].frequencyHz, 143.0, 0.5);
    EXPECT_EQ(tones[0].startMs, t0);
    EXPECT_EQ(tones[1].startMs, t0 + 250);
    EXPECT_EQ(tones[0].durationMs, 250);
    EXPECT_EQ(tones[1].durationMs, 250);
    EXPECT_FALSE(sim.speaker().sounding());
}

TEST(PcSpeaker, PitchChangesWhileSoundingStartANewTone)
{
    sys::ScopedVirtualClock clock;
    ports::Simulation sim;
    sim.out8(0x43, 0xB6);
    sim.out8(0x42, 0xA9);
    sim.out8(0x42, 0x04);
    sim.out8(0x61, 3);
    clock->advance(100);
    sim.out8(0x42, 0xA9); // the same divisor again: one tone
    sim.out8(0x42, 0x04);
    clock->advance(100);
    // 0x00 then 0x08 make 0x800. The new pitch counts once both bytes are in; the low byte alone
    // must not leave a tone of its own in the list.
    sim.out8(0x42, 0x00);
    sim.out8(0x42, 0x08);
    clock->advance(50);
    EXPECT_TRUE(sim.speaker().sounding());
    sim.out8(0x61, 1); // gate alone does not drive the speaker
    const auto tones = sim.speaker().tones();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(tones[0].frequencyHz, 1193182.0 / 1193, 0.01);
    EXPECT_EQ(tones[0].durationMs, 200);
    EXPECT_EQ(tones[1].divisor, 0x800u);
    EXPECT_EQ(tones[1].durationMs, 50);
}

TEST(Simulation, BoardsSitAtTheirDefaultBases)
{
    ports::Simulation sim;
    EXPECT_EQ(sim.deviceAt(800), &sim.pulserReceiver());
    EXPECT_EQ(sim.deviceAt(0x32F), &sim.pulserReceiver());
    EXPECT_EQ(sim.deviceAt(800 + 18), &sim.pulserReceiver());
    EXPECT_EQ(sim.deviceAt(576), &sim.digitizer());
    EXPECT_EQ(sim.deviceAt(0x259), &sim.digitizer());
    EXPECT_EQ(sim.deviceAt(0x234), &sim.moduleBoard());
    EXPECT_EQ(sim.deviceAt(0x42), &sim.speaker());
    EXPECT_EQ(sim.deviceAt(0x61), &sim.speaker());
    EXPECT_EQ(sim.deviceAt(0x60), nullptr);
    EXPECT_EQ(sim.in8(0x300), 0xFF);
    EXPECT_EQ(sim.portName(0x234, ports::Direction::Out), QStringLiteral("module.noise-level"));
    EXPECT_EQ(sim.portName(0x234, ports::Direction::In), QStringLiteral("module.coupling"));
}

TEST(Simulation, TheProbeDelayIsASettingOfTheSimulation)
{
    // The 25 mm steel block's first back wall after the probe's delay line.
    const double wall = 2000.0 * 25 / 5920;
    // 0 is a valid delay, while a negative, a huge or a non-numeric entry falls back to the
    // default.
    struct Case { const char* entry; double delay; } cases[] = {
        {"", ports::Simulation::kDefaultProbeDelayUs},
        {"[Simulation]\nProbeDelay=2.5\n", 2.5},
        {"[Simulation]\nProbeDelay=0\n", 0},
        {"[Simulation]\nProbeDelay=-1\n", ports::Simulation::kDefaultProbeDelayUs},
        {"[Simulation]\nProbeDelay=1e30\n", ports::Simulation::kDefaultProbeDelayUs},
        {"[Simulation]\nProbeDelay=wedge\n", ports::Simulation::kDefaultProbeDelayUs},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeHostFile(sys::settingsFile(), c.entry));
        ports::Simulation sim;
        EXPECT_NEAR(sim.testBlock().backWallTimeUs(1), c.delay + wall, 1e-9) << c.entry;
        // The delay is passed once, however many echoes follow: with 2.5 µs the walls come at 2.5
        // + 8.446 = 10.946 µs and 2.5 + 16.892 = 19.392 µs.
        EXPECT_NEAR(sim.testBlock().backWallTimeUs(2), c.delay + 2 * wall, 1e-9) << c.entry;
    }
    QFile::remove(sys::settingsFile());
}
