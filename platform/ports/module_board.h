#pragma once
// The module board (base 0x220; 0x110 on the older system family):
//   +20 write: noise level 0..255 of the reference excitation output
//   +20 read:  bit 0 set while the coupling input receives that signal
//   +24 write: control register, bit 1 disables the angle input, bit 2 the
//              coordinate input
#include <ports/device.h>

#include <functional>

namespace ports {

class ModuleBoard : public Device {
public:
    static constexpr uint16_t kDefaultBase = 0x220;
    static constexpr uint16_t kPortCount = 0x20;
    enum Register : uint16_t { NoiseCoupling = 20, Control = 24 };

    uint8_t noiseLevel() const;
    uint8_t controlRegister() const;
    bool angleEnabled() const;
    bool coordinateEnabled() const;

    // Whether couplant joins the probe to the test object. The input sees the
    // reference signal only while it is coupled and the noise level is not 0.
    void setCoupled(bool coupled);
    // Replaces that rule: each read of the input asks the function (a script
    // of coupling states; it runs under the board's lock, so it must not call
    // the board); an empty function restores the rule.
    void setCouplingSource(std::function<bool()> source);

    std::vector<Range> ranges() const override { return {{0, kPortCount}}; }
    QString name() const override { return QStringLiteral("module"); }
    QString registerName(uint16_t offset, Direction direction) const override;

protected:
    uint8_t read8(uint16_t offset) override;
    void write8(uint16_t offset, uint8_t value) override;

private:
    bool coupled_ = true;
    std::function<bool()> source_;
};

} // namespace ports
