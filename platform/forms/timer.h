#pragma once
// Timers that tick from the system clock: a Timer raises Tick every Interval
// milliseconds while it is enabled, its Interval is above 0 and its form is
// loaded. With a virtual clock installed nothing ticks until the clock moves
// and the due timers are pumped (forms::test::advance does both).
#include <forms/control.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace forms {

class Timer : public Control {
    Q_OBJECT
public:
    Timer(Form& form, const QString& name, Control* container);
    ~Timer() override;

    int Interval() const { return interval_; }
    // Restarts the count; 0 stops the ticks (the timer stays enabled).
    void setInterval(int ms);
    bool Enabled() const override { return enabled_; }
    // Enabling a stopped timer starts a fresh interval.
    void setEnabled(bool b) override;
    void copyPropertiesFrom(const Control& other) override;

signals:
    // The VB Timer event (a member may not share the class's name).
    void Tick();

private:
    friend class TimerService;
    void schedule();
    int interval_ = 0;
    bool enabled_ = true;
    int id_ = 0;
};

// A timer of the platform clock that is not a control (the repeat timers of
// the system's own controls). Fires its callback every interval while started.
class ClockTimer {
public:
    explicit ClockTimer(std::function<void()> onTick);
    ~ClockTimer();
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void start(int intervalMs);
    void stop();
    bool isActive() const { return id_ != 0; }

private:
    std::function<void()> onTick_;
    int id_ = 0;
};

// The earliest due time of any running timer (clock milliseconds), if any.
std::optional<int64_t> nextTimerDue();
// Fires every timer whose time has come, earliest first; each fires at most
// once per call. Returns how many fired.
int pumpTimers();

// Work for the window thread that may as well come with the timers' next
// tick (a repaint beside the tick's own): from any thread, `work` runs on the
// window thread at the next pump of the timers when the pump is due within
// `withinMs` on the real clock, else at once as a call posted to `context`.
// Nothing runs once `context` is gone.
void postWithNextTick(QObject* context, std::function<void()> work, int withinMs);

} // namespace forms
