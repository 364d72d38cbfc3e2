/*
 * Simulates the encoder counter: callers move it through setters that take the device lock, and
 * the program reads it through port handlers that already run under that lock and must not take it
 * again.
 */
#include "ports/counter16.h"

namespace ports {

void Counter16Board::setEncoderConnected(bool connected)
{
    std::lock_guard lock(mutex());
    connected_ = connected;
}

void Counter16Board::turnEncoder(int steps)
{
    std::lock_guard lock(mutex());
    // The cast keeps the sum modulo 65536, so one step back from 0 gives 65535.
    counter_ = static_cast<uint16_t>(counter_ + steps);
}

uint16_t Counter16Board::encoderCounter() const
{
    std::lock_guard lock(mutex());
    return counter_;
}

uint8_t Counter16Board::read8(uint16_t offset)
{
    switch (offset) {
    case CounterLow: return static_cast<uint8_t>(counter_ & 0xFF);
    case CounterHigh: return static_cast<uint8_t>(counter_ >> 8);
    case Control: return connected_ ? kPlugged : 0xFF;
    default: return 0xFF;
    }
}

void Counter16Board::write8(uint16_t offset, uint8_t value)
{
    if (offset != Control)
        return;
    // A 0 clears only when the previous write to this register was 1; the sequence 1, 5, 0 leaves
    // the counter alone.
    if (value == 1) {
        clearArmed_ = true;
    } else if (value == 0 && clearArmed_) {
        counter_ = 0;
        clearArmed_ = false;
    } else {
        clearArmed_ = false;
    }
}

QString Counter16Board::registerName(uint16_t offset, Direction direction) const
{
    switch (offset) {
    case CounterLow: return QStringLiteral("counter-low");
    case CounterHigh: return QStringLiteral("counter-high");
    case Control: return direction == Direction::Out ? QStringLiteral("clear") : QStringLiteral("plugged");
    default: return {};
    }
}

} // namespace ports
