#pragma once
// The pulser-receiver board (base 800 = 0x320). One set of registers serves
// the pulser, the receiver, the protection status and the encoder counter:
//   +0/+1 damping relays set/reset   +2/+3 tuning relays set/reset
//   +4 firing level code             +6 pulse width code
//   +7 receiver control: bit 3 gain above 60 dB, bit 0/1 a pulse selecting
//      single/dual, bit 2 clears the encoder counter
//   +8 band-pass  +9 low-pass  +10 high-pass   +12/+13 gain codes A/B
//   +11 read: identification 175 (0xAF)        +18 receiver reset
//   +14 read: encoder counter bits 0-7
//   +15 read: counter bits 8-13, bit 6 encoder plugged in, bit 7 protection
#include <ports/device.h>

namespace ports {

class PulserReceiverBoard : public Device {
public:
    static constexpr uint16_t kDefaultBase = 800;
    static constexpr uint16_t kPortCount = 0x20;
    static constexpr uint8_t kIdentificationValue = 175;
    enum Register : uint16_t {
        DampingSet = 0, DampingReset = 1, TuningSet = 2, TuningReset = 3, FiringLevel = 4,
        PulseWidth = 6, ReceiverControl = 7, BandPass = 8, LowPass = 9, HighPass = 10,
        Identification = 11, GainA = 12, GainB = 13, CounterLow = 14, Status = 15, ReceiverReset = 18,
    };
    static constexpr uint8_t kStatusEncoderConnected = 0x40;
    static constexpr uint8_t kStatusProtection = 0x80;
    static constexpr uint16_t kCounterMask = 0x3FFF;

    // What the board is set to, decoded from the register writes.
    struct Settings {
        double gainDb = 0;
        bool dual = false;
        uint8_t dampingCode = 0;
        uint8_t tuningCode = 0;
        uint8_t firingLevelCode = 0;
        uint8_t pulseWidthCode = 0;
        uint8_t bandPassCode = 0;
        uint8_t lowPassCode = 0;
        uint8_t highPassCode = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings settings() const;

    void setIdentification(uint8_t value);
    // Protection status bit: set while the pulser is overloaded.
    void setProtectionTripped(bool tripped);

    // The simulated encoder on the counter inputs.
    void setEncoderConnected(bool connected);
    bool encoderConnected() const;
    // Turns the encoder by steps (negative: backwards); the counter wraps at 14 bits.
    void turnEncoder(int steps);
    uint16_t encoderCounter() const;

    std::vector<Range> ranges() const override { return {{0, kPortCount}}; }
    QString name() const override { return QStringLiteral("pr"); }
    QString registerName(uint16_t offset, Direction direction) const override;

    // Gain in dB that the receiver's codes select (B is the finer code).
    static double decodeGain(uint8_t codeB, bool highRange);

protected:
    uint8_t read8(uint16_t offset) override;
    void write8(uint16_t offset, uint8_t value) override;

private:
    uint8_t identification_ = kIdentificationValue;
    uint8_t damping_ = 0;
    uint8_t tuning_ = 0;
    bool dual_ = false;
    bool protection_ = false;
    bool encoderConnected_ = true;
    uint16_t counter_ = 0;
};

} // namespace ports
