/*
 * Maps Enabled and Interval onto one form timer. Both setters log the call, store the value and go
 * through restart(), which kills the running timer and sets a new one if allowed; OnTimer() turns
 * its callbacks into Tick.
 */
#include "timerctrl.h"

namespace orwen {

namespace {
constexpr int kTimer = 1;
} // namespace

TimerCtrl::TimerCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container), ControlWithObject(*this)
{
}

void TimerCtrl::InitProperties() { setVisible(false); }

void TimerCtrl::setEnabled(bool on)
{
    log(QStringLiteral("Enabled %1").arg(on ? 1 : 0));
    m_enabled = on;
    restart();
}

void TimerCtrl::setInterval(int32_t ms)
{
    log(QStringLiteral("Interval %1").arg(ms));
    m_interval = ms;
    restart();
}

void TimerCtrl::restart()
{
    // A period of 0 or less never ticks; a new period starts counting afresh.
    KillTimer(kTimer);
    if (m_enabled && m_interval > 0)
        SetTimer(kTimer, m_interval);
}

void TimerCtrl::OnTimer(int id)
{
    // Checked again so that a callback arriving after disabling raises no Tick.
    if (id == kTimer && m_enabled)
        emit Tick();
}

} // namespace orwen

#include "moc_timerctrl.cpp"
