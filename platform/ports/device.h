#pragma once
// Simulated boards and the bus that hosts them. A device answers the ports of
// its ranges as offsets from the base it is attached at; it works alone in a
// test (attach it to a SimBus of its own) and on the standard simulation.
#include <ports/bus.h>

#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ports {

class Device {
public:
    virtual ~Device() = default;

    struct Range {
        uint16_t offset;
        uint16_t count;
    };
    // The ports the device decodes, relative to its base.
    virtual std::vector<Range> ranges() const = 0;
    // Short name of the device in logs ("pr", "adc" …).
    virtual QString name() const = 0;
    // Name of one register for a direction ("" when it has none).
    virtual QString registerName(uint16_t offset, Direction direction) const = 0;

    // The base the device was attached at (0 before).
    uint16_t base() const { return base_; }

    // Registers lie within this many ports of the base.
    static constexpr uint16_t kMaxOffset = 0x40;
    // The last value written to a register (0 before any write).
    uint8_t lastWrite(uint16_t offset) const;

protected:
    // Port handlers, called with mutex() held.
    virtual uint8_t read8(uint16_t offset) = 0;
    // A word read; by default the byte at offset and the next one.
    virtual uint16_t read16(uint16_t offset);
    virtual void write8(uint16_t offset, uint8_t value) = 0;

    // Guards the device's state against the port handlers; setters for tests
    // and demos take it too.
    std::mutex& mutex() const { return mutex_; }
    // lastWrite for the port handlers, which hold mutex().
    uint8_t written(uint16_t offset) const { return offset < kMaxOffset ? written_[offset] : 0; }

private:
    friend class SimBus;
    mutable std::mutex mutex_;
    std::array<uint8_t, kMaxOffset> written_{};
    uint16_t base_ = 0;
};

// The "sim" backend: devices at their bases; unclaimed ports read all ones.
class SimBus : public Backend {
public:
    SimBus();
    ~SimBus() override;

    // Attaches a device the caller keeps alive for as long as the bus lives.
    // Attach devices before other threads use the bus; a port claimed twice
    // goes to the later device.
    void attach(Device& device, uint16_t base);
    void attach(std::shared_ptr<Device> device, uint16_t base);

    // The device answering a port, or nullptr.
    Device* deviceAt(uint16_t port) const;
    // "device.register" for a port and direction, "" when unclaimed.
    QString portName(uint16_t port, Direction direction) const;

    uint8_t in8(uint16_t port) override;
    uint16_t in16(uint16_t port) override;
    // The device taken once for the whole block.
    void in16Block(uint16_t port, std::span<uint16_t> values) override;
    void out8(uint16_t port, uint8_t value) override;
    QString name() const override { return QStringLiteral("sim"); }

private:
    std::unique_ptr<std::array<std::atomic<Device*>, 0x10000>> slots_;
    std::vector<std::shared_ptr<Device>> owned_;
};

} // namespace ports
