#pragma once
// Small stand-ins for the tests: the buttons of a parameter control and a
// spinner (they only raise events; the parameter does the stepping), and a
// recording of the port writes.
#include <ports/bus.h>

#include <QObject>
#include <ostream>
#include <vector>

namespace dravik36::test {

class FakeParamControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool StepEnabled READ StepEnabled WRITE setStepEnabled)
public:
    bool StepEnabled() const { return stepEnabled_; }
    void setStepEnabled(bool b) { stepEnabled_ = b; }
    void up() { emit ValueUp(); }
    void down() { emit ValueDown(); }
    void step() { emit StepChange(); }

signals:
    void ValueUp();
    void ValueDown();
    void StepChange();

private:
    bool stepEnabled_ = true;
};

class FakeSpin : public QObject {
    Q_OBJECT
public:
    void up() { emit ValueUp(); }
    void down() { emit ValueDown(); }

signals:
    void ValueUp();
    void ValueDown();
};

// A port write as the tests compare them: port, value and the clock time in
// ms after the first write of the batch.
struct Write {
    uint16_t port;
    uint16_t value;
    int64_t ms = -1; // -1: any time
    bool operator==(const Write& o) const
    {
        return port == o.port && value == o.value && (ms < 0 || o.ms < 0 || ms == o.ms);
    }
};

inline void PrintTo(const Write& w, std::ostream* os)
{
    *os << "{" << w.port << ", " << w.value << ", " << w.ms << "ms}";
}

inline std::vector<Write> writes(ports::Bus& bus)
{
    std::vector<Write> out;
    int64_t originUs = -1;
    for (const ports::Access& a : bus.takeAccesses()) {
        if (a.direction != ports::Direction::Out)
            continue;
        if (originUs < 0)
            originUs = a.timeUs;
        out.push_back({a.port, a.value, (a.timeUs - originUs) / 1000});
    }
    return out;
}

// Every beep starts by loading the speaker's divisor twice (two tones).
inline int beepsIn(const std::vector<Write>& w)
{
    int starts = 0;
    for (const Write& x : w)
        if (x.port == 0x42 && x.value == 0xA9)
            ++starts;
    return starts / 2;
}

} // namespace dravik36::test
