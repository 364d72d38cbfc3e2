#pragma once
// A backend for tests of code that reads ports: each read answers from a
// script (queued values first, then the port's fixed value, else all ones);
// writes go nowhere. The bus's memory log records what was done.
#include <ports/bus.h>

#include <deque>
#include <initializer_list>
#include <map>
#include <mutex>

namespace ports {

class ScriptedBackend : public Backend {
public:
    // Every read of port answers value (after any queued values).
    void setValue(uint16_t port, uint16_t value);
    // The next reads of port answer these, in order.
    void queue(uint16_t port, std::initializer_list<uint16_t> values);

    uint8_t in8(uint16_t port) override { return static_cast<uint8_t>(answer(port, 0xFF)); }
    uint16_t in16(uint16_t port) override { return answer(port, 0xFFFF); }
    void out8(uint16_t, uint8_t) override {}
    QString name() const override { return QStringLiteral("scripted"); }

private:
    uint16_t answer(uint16_t port, uint16_t none);

    std::mutex m_;
    std::map<uint16_t, uint16_t> fixed_;
    std::map<uint16_t, std::deque<uint16_t>> queued_;
};

} // namespace ports
