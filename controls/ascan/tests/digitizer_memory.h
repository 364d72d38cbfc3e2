#pragma once
// A digitizer whose sample memory the test writes: shots complete at once,
// the address register is followed, and each data read answers the next
// sample of the displayed range (511 outside what the test wrote).
#include <ports/bus.h>
#include <ports/digitizer_map.h>

#include <mutex>
#include <vector>

namespace pirel35::test {

namespace dig = ports::digitizer;

class MemoryDigitizer : public ports::Backend {
public:
    // The samples of the displayed range, from its first sample on.
    void setRange(std::vector<uint16_t> samples, uint32_t rangeSamples)
    {
        std::lock_guard g(m_);
        range_ = std::move(samples);
        rangeStart_ = dig::kMemoryEnd - rangeSamples;
    }

    uint8_t in8(uint16_t port) override
    {
        if (port == dig::kDefaultBase + dig::kIdentification)
            return dig::kIdentificationValue;
        if (port == dig::kDefaultBase + dig::kControl)
            return dig::kStatusTriggered;
        return 0xFF;
    }
    uint16_t in16(uint16_t port) override
    {
        if (port != dig::kDefaultBase + dig::kData)
            return 0xFFFF;
        std::lock_guard g(m_);
        const uint32_t a = address_++;
        return a >= rangeStart_ && a - rangeStart_ < range_.size() ? range_[a - rangeStart_] : dig::kZeroLevel;
    }
    void out8(uint16_t port, uint8_t v) override
    {
        std::lock_guard g(m_);
        if (port == dig::kDefaultBase + dig::kAddressLow)
            address_ = (address_ & ~0xFFu) | v;
        else if (port == dig::kDefaultBase + dig::kAddressMid)
            address_ = (address_ & ~0xFF00u) | uint32_t(v) << 8;
        else if (port == dig::kDefaultBase + dig::kAddressHigh)
            address_ = (address_ & ~0xFF0000u) | uint32_t(v) << 16;
    }
    QString name() const override { return QStringLiteral("memory"); }

private:
    std::mutex m_;
    std::vector<uint16_t> range_;
    uint32_t rangeStart_ = 0, address_ = 0;
};

} // namespace pirel35::test
