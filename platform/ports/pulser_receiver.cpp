/*
 * Folds register writes into a picture of the board's settings and answers reads from the board's
 * state. Registers that act on bits (relays, mode, counter clear) change members in write8(),
 * while plain code registers stay in the device's record of written bytes, where settings() picks
 * them up. The public calls lock the device mutex themselves; read8() and write8() do not, because
 * the bus already holds it when it calls them.
 */
#include "ports/pulser_receiver.h"

#include <algorithm>

namespace ports {

PulserReceiverBoard::Settings PulserReceiverBoard::settings() const
{
    std::lock_guard lock(mutex());
    Settings s;
    // The range bit comes from the last byte written to receiver control, so a mode pulse sent
    // without bit 3 also puts the gain in the lower range.
    s.gainDb = decodeGain(written(GainB), written(ReceiverControl) & 8);
    s.dual = dual_;
    s.dampingCode = damping_;
    s.tuningCode = tuning_;
    s.firingLevelCode = written(FiringLevel);
    s.pulseWidthCode = written(PulseWidth);
    s.bandPassCode = written(BandPass);
    s.lowPassCode = written(LowPass);
    s.highPassCode = written(HighPass);
    return s;
}

double PulserReceiverBoard::decodeGain(uint8_t codeB, bool highRange)
{
    // Inverse of the receiver's B = gain / 1.71 * 5 + 45 (up to 60 dB) and
    // B = (gain - 40) * 2.5 + 45 (above).
    const double g = highRange ? (codeB - 45) / 2.5 + 40 : (codeB - 45) * 1.71 / 5;
    // Code 95 gives 50 * 1.71 / 5 = 17.1 dB in the low range and 50 / 2.5 + 40 = 60 dB in the high
    // one. Low-range codes under 45 come out negative and become 0; code 255 in the high range
    // gives 124 and becomes 120.
    return std::clamp(g, 0.0, 120.0);
}

void PulserReceiverBoard::setIdentification(uint8_t value)
{
    std::lock_guard lock(mutex());
    identification_ = value;
}

void PulserReceiverBoard::setProtectionTripped(bool tripped)
{
    std::lock_guard lock(mutex());
    protection_ = tripped;
}

void PulserReceiverBoard::setEncoderConnected(bool connected)
{
    std::lock_guard lock(mutex());
    encoderConnected_ = connected;
}

bool PulserReceiverBoard::encoderConnected() const
{
    std::lock_guard lock(mutex());
    return encoderConnected_;
}

void PulserReceiverBoard::turnEncoder(int steps)
{
    std::lock_guard lock(mutex());
    // The mask also wraps backwards: one step back from 0 gives -1 & 0x3FFF = 16383.
    counter_ = static_cast<uint16_t>((counter_ + steps) & kCounterMask);
}

uint16_t PulserReceiverBoard::encoderCounter() const
{
    std::lock_guard lock(mutex());
    return counter_;
}

uint8_t PulserReceiverBoard::read8(uint16_t offset)
{
    switch (offset) {
    case Identification:
        return identification_;
    case CounterLow:
        return static_cast<uint8_t>(counter_ & 0xFF);
    case Status:
        // Counter 0x1234 puts 0x12 in the low six bits, which leaves bits 6 and 7 free for the
        // flags.
        return static_cast<uint8_t>((counter_ >> 8 & 0x3F) | (encoderConnected_ ? kStatusEncoderConnected : 0) |
                                    (protection_ ? kStatusProtection : 0));
    default:
        return 0xFF;
    }
}

void PulserReceiverBoard::write8(uint16_t offset, uint8_t value)
{
    switch (offset) {
    // Damping and tuning are latching relays: a set register closes the
    // written bits, a reset register opens them.
    case DampingSet: damping_ |= value & 63; break;
    // Only written bits open: with 7 closed, writing 5 leaves 2.
    case DampingReset: damping_ &= ~value & 63; break;
    case TuningSet: tuning_ |= value & 31; break;
    case TuningReset: tuning_ &= ~value & 31; break;
    case ReceiverControl:
        // Bit 0 wins when both are set; with neither, the mode stays as it was.
        if (value & 1)
            dual_ = false;
        else if (value & 2)
            dual_ = true;
        if (value & 4)
            counter_ = 0;
        break;
    default:
        // The code registers need no work here: the bus has recorded the byte before this call.
        break;
    }
}

QString PulserReceiverBoard::registerName(uint16_t offset, Direction direction) const
{
    if (direction != Direction::Out) {
        switch (offset) {
        case Identification: return QStringLiteral("id");
        case CounterLow: return QStringLiteral("counter-low");
        case Status: return QStringLiteral("status");
        default: return {};
        }
    }
    switch (offset) {
    case DampingSet: return QStringLiteral("damping");
    case DampingReset: return QStringLiteral("damping-reset");
    case TuningSet: return QStringLiteral("tuning");
    case TuningReset: return QStringLiteral("tuning-reset");
    case FiringLevel: return QStringLiteral("firing-level");
    case PulseWidth: return QStringLiteral("pulse-width");
    case ReceiverControl: return QStringLiteral("receiver-control");
    case BandPass: return QStringLiteral("band-pass");
    case LowPass: return QStringLiteral("low-pass");
    case HighPass: return QStringLiteral("high-pass");
    case GainA: return QStringLiteral("gain-a");
    case GainB: return QStringLiteral("gain-b");
    case ReceiverReset: return QStringLiteral("receiver-reset");
    default: return {};
    }
}

} // namespace ports
