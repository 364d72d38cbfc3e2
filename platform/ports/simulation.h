#pragma once
// The standard "sim" backend: every simulated board at its default base.
//   pulser-receiver board and encoder counters  0x320 (800)
//   digitizer, fed by the test block             0x240 (576)
//   module board                                 0x220
//   timer chip counter 2 and PC speaker          0x42, 0x43, 0x61
#include <ports/device.h>
#include <ports/digitizer.h>
#include <ports/module_board.h>
#include <ports/pulser_receiver.h>
#include <ports/speaker.h>
#include <ports/test_block.h>

namespace ports {

// The probe on the test block has a delay line of `[Simulation] ProbeDelay`
// µs in the data root's settings.ini (kDefaultProbeDelayUs when the entry is
// missing or outside 0 … kMaxProbeDelayUs), so that a velocity and delay
// calibration on its back-wall echoes finds a delay as on a real probe.
class Simulation : public SimBus {
public:
    static constexpr double kDefaultProbeDelayUs = 1.0;
    static constexpr double kMaxProbeDelayUs = 20.0;

    Simulation();

    PulserReceiverBoard& pulserReceiver() { return pr_; }
    Digitizer& digitizer() { return digitizer_; }
    TestBlock& testBlock() { return block_; }
    ModuleBoard& moduleBoard() { return module_; }
    PcSpeaker& speaker() { return speaker_; }

private:
    PulserReceiverBoard pr_;
    TestBlock block_;
    Digitizer digitizer_;
    ModuleBoard module_;
    PcSpeaker speaker_;
};

// The process's simulation when its bus runs on "sim", else nullptr.
Simulation* simulation();

// Register names of the standard boards ("pr.gain-b", "adc.data" …) for any
// log, whichever backend wrote it; "" for a port no board uses.
QString standardPortName(uint16_t port, Direction direction);

} // namespace ports
