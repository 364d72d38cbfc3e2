/*
 * Routes port accesses to simulated devices through a table with one atomic device pointer for
 * each of the 65536 ports. An access looks the port up without a lock, then holds that device's
 * mutex while the device handles the offset from its base. Ports without a device read as all ones
 * and ignore writes.
 */
#include "ports/device.h"

#include <algorithm>

namespace ports {

uint16_t Device::read16(uint16_t offset)
{
    const uint8_t low = read8(offset);
    // The low byte is read first: 0x34 and then 0x12 make 0x1234.
    return static_cast<uint16_t>(low | read8(static_cast<uint16_t>(offset + 1)) << 8);
}

uint8_t Device::lastWrite(uint16_t offset) const
{
    std::lock_guard lock(mutex_);
    return written(offset);
}

SimBus::SimBus() : slots_(std::make_unique<std::array<std::atomic<Device*>, 0x10000>>())
{
    for (auto& slot : *slots_)
        slot.store(nullptr, std::memory_order_relaxed);
}

SimBus::~SimBus() = default;

void SimBus::attach(Device& device, uint16_t base)
{
    // Set before the slots are stored: the release store there and the acquire load in deviceAt()
    // let a thread that finds the device also see its base.
    device.base_ = base;
    for (const Device::Range& r : device.ranges()) {
        Q_ASSERT(r.offset + r.count <= Device::kMaxOffset);
        for (uint32_t i = 0; i < r.count; ++i)
            (*slots_)[static_cast<uint16_t>(base + r.offset + i)].store(&device, std::memory_order_release);
    }
}

void SimBus::attach(std::shared_ptr<Device> device, uint16_t base)
{
    attach(*device, base);
    owned_.push_back(std::move(device));
}

Device* SimBus::deviceAt(uint16_t port) const { return (*slots_)[port].load(std::memory_order_acquire); }

QString SimBus::portName(uint16_t port, Direction direction) const
{
    const Device* d = deviceAt(port);
    if (!d)
        return {};
    const QString reg = d->registerName(static_cast<uint16_t>(port - d->base()), direction);
    return reg.isEmpty() ? d->name() : d->name() + QLatin1Char('.') + reg;
}

uint8_t SimBus::in8(uint16_t port)
{
    Device* d = deviceAt(port);
    if (!d)
        return 0xFF;
    std::lock_guard lock(d->mutex_);
    return d->read8(static_cast<uint16_t>(port - d->base_));
}

uint16_t SimBus::in16(uint16_t port)
{
    // The device at the first port supplies both bytes, even if the next port belongs to another.
    Device* d = deviceAt(port);
    if (!d)
        return 0xFFFF;
    std::lock_guard lock(d->mutex_);
    return d->read16(static_cast<uint16_t>(port - d->base_));
}

void SimBus::in16Block(uint16_t port, std::span<uint16_t> values)
{
    Device* d = deviceAt(port);
    if (!d) {
        std::fill(values.begin(), values.end(), uint16_t(0xFFFF));
        return;
    }
    // One lock covers the whole block, so no other access through the bus comes between its words.
    std::lock_guard lock(d->mutex_);
    const auto offset = static_cast<uint16_t>(port - d->base_);
    for (uint16_t& v : values)
        v = d->read16(offset);
}

void SimBus::out8(uint16_t port, uint8_t value)
{
    Device* d = deviceAt(port);
    if (!d)
        return;
    std::lock_guard lock(d->mutex_);
    const auto offset = static_cast<uint16_t>(port - d->base_);
    // Recorded before write8() runs, so the device already sees the new byte through written().
    if (offset < Device::kMaxOffset)
        d->written_[offset] = value;
    d->write8(offset, value);
}

} // namespace ports
