#pragma once
// The standard "sim" backend: every simulated board at its default base.
//   pulser-receiver board and encoder counters  0x320 (800)
//   digitizer, fed by the test block             0x240 (576)
//   (the block holds the data root's specimen, under the probe's pose)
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
//
// The echoes are those of the specimen file `[Simulation] Specimen` names
// (a file of the data root; the default specimen where the entry is
// missing, `block` for the position-free block). A file that cannot be read
// or is refused gives the block, and the simulation says so in
// specimenNote() for the windows the operator looks at. The position
// system's stand-in hands over the probe's pose and the beam the running
// module's probe sends (its angle; a TOFD pair's separation) as they change.
class Simulation : public SimBus {
public:
    static constexpr double kDefaultProbeDelayUs = 1.0;
    static constexpr double kMaxProbeDelayUs = 20.0;

    Simulation();
    ~Simulation() override;

    PulserReceiverBoard& pulserReceiver() { return pr_; }
    Digitizer& digitizer() { return digitizer_; }
    TestBlock& testBlock() { return block_; }
    // The probe's pose and the beam it sends.
    void setProbePose(const ProbePose& pose);
    void setProbeBeam(const Beam& beam);
    // Empty while the specimen named is the one under the probe; else what
    // was wrong with it (its file, line and key) and that the block stands in.
    QString specimenNote() const { return specimenNote_; }
    ModuleBoard& moduleBoard() { return module_; }
    PcSpeaker& speaker() { return speaker_; }

private:
    PulserReceiverBoard pr_;
    TestBlock block_;
    Digitizer digitizer_;
    ModuleBoard module_;
    PcSpeaker speaker_;
    QString specimenNote_;
};

// The process's simulation when its bus runs on "sim", else nullptr.
Simulation* simulation();

// What the position system's stand-in hands over as the probe moves and as
// the running module's probe changes: every simulation of the process takes
// it, one made later too.
void handProbePose(const ProbePose& pose);
void handProbeBeam(const Beam& beam);

// The settings.ini entry naming the specimen, its value for the
// position-free block and the file a new data root is given.
inline constexpr const char* kSpecimenSetting = "Simulation/Specimen";
inline constexpr const char* kBlockSpecimen = "block";
inline constexpr const char* kDefaultSpecimenFile = "specimen.txt";
// Writes the default specimen into the data root and names it in
// settings.ini, where no specimen is named yet; "" or what failed.
QString installDefaultSpecimen();

// Register names of the standard boards ("pr.gain-b", "adc.data" …) for any
// log, whichever backend wrote it; "" for a port no board uses.
QString standardPortName(uint16_t port, Direction direction);

} // namespace ports
