#pragma once
// The system timer chip's counter 2 and the PC speaker: 0x43 takes the
// counter commands, 0x42 the tone divisor (low byte, then high byte, after
// command 0xB6), and 0x61 bits 0 and 1 together switch the tone on. Each tone
// is recorded with its frequency and its length in clock time.
#include <ports/device.h>

namespace ports {

class PcSpeaker : public Device {
public:
    static constexpr uint16_t kDefaultBase = 0x40;
    static constexpr uint16_t kCounter2 = 2;     // 0x42
    static constexpr uint16_t kCommand = 3;      // 0x43
    static constexpr uint16_t kControl = 0x21;   // 0x61
    static constexpr double kTimerHz = 1193182.0;

    struct Tone {
        uint32_t divisor = 0;
        double frequencyHz = 0;
        int64_t startMs = 0;     // clock time the tone began
        int64_t durationMs = -1; // -1 while it sounds
    };
    std::vector<Tone> tones() const;
    void clearTones();
    bool sounding() const;
    // Divisor of counter 2 (65536 for a written 0).
    uint32_t divisor() const;

    std::vector<Range> ranges() const override { return {{0, 4}, {kControl, 1}}; }
    QString name() const override { return QStringLiteral("speaker"); }
    QString registerName(uint16_t offset, Direction direction) const override;

protected:
    uint8_t read8(uint16_t offset) override;
    void write8(uint16_t offset, uint8_t value) override;

private:
    void begin();
    void end();

    uint8_t control_ = 0;
    uint8_t accessMode_ = 3; // counter 2: 1 low byte, 2 high byte, 3 low then high
    bool highNext_ = false;
    uint16_t latch_ = 0;
    uint32_t divisor_ = 0x10000;
    int64_t startUs_ = 0;
    std::vector<Tone> tones_;
};

} // namespace ports
