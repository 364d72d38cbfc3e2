/*
 * Follows writes to the timer and the control port and turns them into a list of tones. write8()
 * assembles the divisor from its bytes and watches the two switch bits; begin() opens an entry in
 * the list and end() fills in its length. A tone still sounding is the last entry, with a negative
 * duration.
 */
#include "ports/speaker.h"


namespace ports {

std::vector<PcSpeaker::Tone> PcSpeaker::tones() const
{
    std::lock_guard lock(mutex());
    return tones_;
}

void PcSpeaker::clearTones()
{
    std::lock_guard lock(mutex());
    tones_.clear();
}

bool PcSpeaker::sounding() const
{
    std::lock_guard lock(mutex());
    return (control_ & 3) == 3;
}

uint32_t PcSpeaker::divisor() const
{
    std::lock_guard lock(mutex());
    return divisor_;
}

void PcSpeaker::begin()
{
    startUs_ = clockTimeUs();
    // The divisor cannot be 0 here, since write8() turns a written 0 into 65536. Divisor 1193
    // gives about 1000 Hz.
    tones_.push_back({divisor_, kTimerHz / divisor_, startUs_ / 1000, -1});
}

void PcSpeaker::end()
{
    // If clearTones() ran while the tone sounded, there is no open entry and nothing is recorded
    // for its end.
    if (!tones_.empty() && tones_.back().durationMs < 0)
        tones_.back().durationMs = (clockTimeUs() - startUs_) / 1000;
}

uint8_t PcSpeaker::read8(uint16_t offset) { return offset == kControl ? control_ : 0xFF; }

void PcSpeaker::write8(uint16_t offset, uint8_t value)
{
    const bool wasOn = (control_ & 3) == 3;
    switch (offset) {
    case kCommand:
        // Commands for counter 2 (bits 7-6 = 10) that set an access mode
        // restart its low/high sequence; a latch command (access 0) does not.
        if ((value >> 6) == 2 && (value >> 4 & 3) != 0) {
            accessMode_ = value >> 4 & 3;
            highNext_ = false;
        }
        return;
    case kCounter2: {
        bool complete = true;
        if (accessMode_ == 1) {
            latch_ = value;
        } else if (accessMode_ == 2) {
            latch_ = static_cast<uint16_t>(value << 8);
        } else if (!highNext_) {
            latch_ = (latch_ & 0xFF00) | value;
            highNext_ = true;
            // Until the high byte arrives the old divisor stays in force: 0xA9 and then 0x04 give
            // 0x04A9 = 1193 in one step.
            complete = false;
        } else {
            latch_ = static_cast<uint16_t>((latch_ & 0x00FF) | value << 8);
            highNext_ = false;
        }
        if (complete) {
            const uint32_t d = latch_ ? latch_ : 0x10000;
            // Compared before divisor_ is overwritten; writing the same divisor again does not
            // split the tone.
            const bool newPitch = wasOn && d != divisor_;
            divisor_ = d;
            if (newPitch) { // a new pitch while sounding is a new tone
                end();
                begin();
            }
        }
        return;
    }
    case kControl:
        control_ = value;
        // Only a change of the combined state counts, so writes that alter other bits of the port
        // neither start nor end a tone.
        if (!wasOn && (value & 3) == 3)
            begin();
        else if (wasOn && (value & 3) != 3)
            end();
        return;
    default:
        return;
    }
}

QString PcSpeaker::registerName(uint16_t offset, Direction direction) const
{
    switch (offset) {
    case 0: return QStringLiteral("counter-0");
    case 1: return QStringLiteral("counter-1");
    case kCounter2: return QStringLiteral("counter-2");
    case kCommand: return QStringLiteral("timer-command");
    case kControl: return QStringLiteral("control");
    default: return {};
    }
}

} // namespace ports
