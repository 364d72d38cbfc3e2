#pragma once
// The digitizer board (see digitizer_map.h for its ports). A shot: arm (6, 4
// to the control port), load the address register with the first address of
// the shot, start (5, 4); the board records from the trigger to the end of
// its sample memory at 0x80000, asking its echo source for the samples, and
// reports through the status bits: 0 until the trigger, 3 while recording,
// 2 when done (each phase lasts a set number of status reads, so a shot does
// not depend on how fast time runs). The data port then returns one sample a
// read from the address register on, bits 10-15 reading as ones.
#include <ports/device.h>
#include <ports/digitizer_map.h>

#include <span>

namespace ports {

class EchoSource;
class PulserReceiverBoard;

class Digitizer : public Device {
public:
    static constexpr uint32_t kMemoryWords = digitizer::kMemoryEnd;

    Digitizer();

    // Where the samples of a shot come from (nullptr: the memory keeps what
    // it holds) and whose settings shape them. Set both before the bus runs;
    // each must outlive the digitizer's use.
    void setEchoSource(EchoSource* source);
    void setPulserReceiver(const PulserReceiverBoard* board);

    void setIdentification(uint8_t value);
    // Status reads before the trigger and while recording (defaults 1 and 2).
    void setShotTiming(int readsBeforeTrigger, int readsRecording);

    uint32_t addressRegister() const;
    uint8_t clockDivider() const;
    bool clockEnabled() const;
    uint16_t repetitionReload() const;
    // Pulse repetition frequency of the timer, 0 when stopped.
    double repetitionHz() const;

    struct Shot {
        uint32_t firstAddress = 0; // address of the sample at the trigger
        uint32_t samples = 0;      // up to the end of memory
        double sampleRateMHz = 0;
    };
    int shotCount() const;
    Shot lastShot() const;

    std::vector<uint16_t> memory(uint32_t address, uint32_t count) const;
    void loadMemory(uint32_t address, std::span<const uint16_t> samples);

    std::vector<Range> ranges() const override { return {{0, digitizer::kPortCount}}; }
    QString name() const override { return QStringLiteral("adc"); }
    QString registerName(uint16_t offset, Direction direction) const override;

protected:
    uint8_t read8(uint16_t offset) override;
    uint16_t read16(uint16_t offset) override;
    void write8(uint16_t offset, uint8_t value) override;

private:
    enum class State { Idle, Armed, Shot };
    void setAddressByte(int shift, uint8_t value);
    void startShot();
    uint8_t status();
    uint16_t nextSample();

    std::vector<uint16_t> memory_;
    EchoSource* source_ = nullptr;
    const PulserReceiverBoard* pr_ = nullptr;
    uint8_t identification_ = digitizer::kIdentificationValue;
    uint32_t address_ = 0;
    uint32_t readPointer_ = 0;
    uint8_t lastCommand_ = 0;
    State state_ = State::Idle;
    int readsBeforeTrigger_ = 1;
    int readsRecording_ = 2;
    int triggerLeft_ = 0;
    int recordingLeft_ = 0;
    int shots_ = 0;
    Shot lastShot_;
};

} // namespace ports
