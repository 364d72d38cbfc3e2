#include "ports/simulation.h"

#include <system/settings.h>

#include <QSettings>

namespace ports {

namespace {
double configuredProbeDelayUs()
{
    const QSettings s(sys::settingsFile(), QSettings::IniFormat);
    bool ok = false;
    const double v = s.value(QStringLiteral("Simulation/ProbeDelay")).toDouble(&ok);
    return ok && v >= 0 && v <= Simulation::kMaxProbeDelayUs ? v : Simulation::kDefaultProbeDelayUs;
}
} // namespace

Simulation::Simulation()
{
    TestBlock::Parameters block = block_.parameters();
    block.probeDelayUs = configuredProbeDelayUs();
    block_.setParameters(block);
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
