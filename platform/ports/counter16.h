#pragma once
// The 16-bit encoder counter board (base 0x320), the other kind of counter
// board the encoder software knows (the standard simulation has the 14-bit
// counter of the pulser-receiver board):
//   +0 read: counter bits 0-7       +1 read: counter bits 8-15
//   +2 read: 0xFE while an encoder is plugged in (else 0xFF);
//      write: 1 then 0 clears the counter
//   +11 reads 0xFF (no identification of the pulser-receiver board)
#include <ports/device.h>

namespace ports {

class Counter16Board : public Device {
public:
    static constexpr uint16_t kDefaultBase = 0x320;
    enum Register : uint16_t { CounterLow = 0, CounterHigh = 1, Control = 2 };
    static constexpr uint8_t kPlugged = 0xFE;

    void setEncoderConnected(bool connected);
    // Turns the encoder by steps (negative: backwards); the counter wraps at 16 bits.
    void turnEncoder(int steps);
    uint16_t encoderCounter() const;

    std::vector<Range> ranges() const override { return {{0, 0x10}}; }
    QString name() const override { return QStringLiteral("counter16"); }
    QString registerName(uint16_t offset, Direction direction) const override;

protected:
    uint8_t read8(uint16_t offset) override;
    void write8(uint16_t offset, uint8_t value) override;

private:
    bool connected_ = true;
    bool clearArmed_ = false;
    uint16_t counter_ = 0;
};

} // namespace ports
