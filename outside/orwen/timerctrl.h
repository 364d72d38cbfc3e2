#pragma once
// The timer control (see interface/orwen.h): invisible on its form, ticking
// on the platform clock, so a virtual clock drives it in tests.
#include <outside/orwen/interface/orwen.h>

#include <outside/volumeimaging/calllogctrl.h>

#include <forms/activex.h>

namespace orwen {

class TimerCtrl;

class COrwen : public forms::ControlObject<TimerCtrl, _Orwen> {};

class TimerCtrl : public volumeimaging::CallLogCtrl, public forms::ControlWithObject<COrwen> {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int32_t Interval READ Interval WRITE setInterval)
    Q_CLASSINFO("dispid:Enabled", "1")
    Q_CLASSINFO("dispid:Interval", "2")
    Q_CLASSINFO("dispid:CallLog", "3")

public:
    TimerCtrl(forms::Form& form, const QString& name, forms::Control* container);

    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool on) override;
    int32_t Interval() const { return m_interval; }
    void setInterval(int32_t ms);

signals:
    void Tick();

protected:
    void InitProperties() override;
    void OnTimer(int id) override;

private:
    void restart();
    // Off until the view switches it on: it is placed before the view is set up.
    bool m_enabled = false;
    int32_t m_interval = kStoredInterval;
};

} // namespace orwen
