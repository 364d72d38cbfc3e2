#pragma once
// Small stand-ins for the tests: a parameter control and a spinner that only
// raise their events when told (the parameter does the stepping), and the
// port writes as the tests compare them.
#include <controls/input/graven/interface/graven.h>
#include <ports/bus.h>

#include <QObject>
#include <ostream>
#include <vector>

namespace dravik36::test {

class FakeParamControl : public QObject, public com::Object<graven::_DIParamControl> {
    Q_OBJECT
public:
    vb::Bool Enabled() const override { return enabled_; }
    void setEnabled(vb::Bool v) override { enabled_ = v; }
    com::Ref<com::IFont> Font() const override { return {}; }
    void setFont(com::Ref<com::IFont>) override {}
    vb::Bool StepEnabled() const override { return stepEnabled_; }
    void setStepEnabled(vb::Bool v) override { stepEnabled_ = v; }
    int16_t Interval() const override { return 250; }
    void setInterval(int16_t) override {}
    int16_t FastInterval() const override { return 100; }
    void setFastInterval(int16_t) override {}
    QString StepCaption() const override { return {}; }
    void setStepCaption(const QString&) override {}
    void ChangeStep() override { emit StepChange(); }

    void up() { emit ValueUp(); }
    void down() { emit ValueDown(); }
    void step() { emit StepChange(); }

signals:
    void ValueUp();
    void ValueDown();
    void StepChange();
    void RightClick(int32_t Button);

private:
    vb::Bool enabled_ = vb::True;
    vb::Bool stepEnabled_ = vb::True;
};

class FakeSpin : public QObject, public com::Object<graven::_DISpin> {
    Q_OBJECT
public:
    vb::Bool Enabled() const override { return vb::True; }
    void setEnabled(vb::Bool) override {}
    graven::ISpinDirections Direction() const override { return graven::spnVertical; }
    void setDirection(graven::ISpinDirections) override {}
    int16_t Interval() const override { return 250; }
    void setInterval(int16_t) override {}
    int16_t FastInterval() const override { return 150; }
    void setFastInterval(int16_t) override {}

    void up() { emit ValueUp(); }
    void down() { emit ValueDown(); }

signals:
    void ValueUp();
    void ValueDown();
    void RightClick();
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
