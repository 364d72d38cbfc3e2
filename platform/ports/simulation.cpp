#include "ports/simulation.h"

namespace ports {

Simulation::Simulation()
{
    digitizer_.setEchoSource(&block_);
    digitizer_.setPulserReceiver(&pr_);
    attach(module_, ModuleBoard::kDefaultBase);
    attach(digitizer_, digitizer::kDefaultBase);
    attach(pr_, PulserReceiverBoard::kDefaultBase);
    attach(speaker_, PcSpeaker::kDefaultBase);
}

Simulation* simulation() { return dynamic_cast<Simulation*>(&bus().backend()); }

QString standardPortName(uint16_t port, Direction direction)
{
    static const Simulation names;
    return names.portName(port, direction);
}

} // namespace ports
