#include "timer.h"

#include "form.h"
#include "forms_p.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <QTimer>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <system/clock.h>
#include <vector>

namespace forms {

namespace {

// Work waiting for the next pump (postWithNextTick), and when the pump is
// due: both under one lock, so that work is kept only while a wake that
// comes in time is armed, and every arming sees the work kept before it.
struct NextTick {
    struct Work {
        QPointer<QObject> context;
        std::function<void()> run;
        int64_t by;
    };
    std::mutex mutex;
    std::vector<Work> waiting;
    int64_t wake = std::numeric_limits<int64_t>::max();

    static NextTick& instance()
    {
        static NextTick n;
        return n;
    }
    // The pump wakes at `at` (none: max), or earlier for work kept.
    int64_t arm(std::optional<int64_t> at)
    {
        std::lock_guard lock(mutex);
        wake = at.value_or(std::numeric_limits<int64_t>::max());
        for (const Work& w : waiting)
            wake = std::min(wake, w.by);
        return wake;
    }
    bool keep(QObject* context, std::function<void()>& run, int withinMs)
    {
        std::lock_guard lock(mutex);
        const int64_t now = sys::clock().milliseconds();
        if (wake == std::numeric_limits<int64_t>::max() || wake - now > withinMs)
            return false;
        waiting.push_back({context, std::move(run), now + withinMs});
        return true;
    }
    // After a pump: all of it when a timer ticked, else what cannot wait any
    // longer (a pump that woke a little early ticks again at once).
    void runWaiting(bool ticked, int64_t now)
    {
        // The list runs from a vector kept for the purpose, so that neither
        // it nor `waiting` is allocated afresh at every tick (a pump within
        // the work takes an empty one).
        std::vector<Work> due = std::move(spare);
        due.clear();
        {
            std::lock_guard lock(mutex);
            if (ticked) {
                due.swap(waiting);
            } else {
                const auto late = std::stable_partition(waiting.begin(), waiting.end(),
                                                        [now](const Work& w) { return w.by > now; });
                std::move(late, waiting.end(), std::back_inserter(due));
                waiting.erase(late, waiting.end());
            }
        }
        for (Work& w : due)
            if (w.context)
                w.run();
        due.clear();
        if (spare.capacity() < due.capacity())
            spare = std::move(due);
    }

private:
    std::vector<Work> spare; // window thread only
};

} // namespace

// Every running timer with its next due time on the system clock. A single
// real timer wakes the pump at the earliest due time; with a virtual clock
// the pump finds nothing due until the clock has moved.
class TimerService {
public:
    struct Entry {
        int64_t due = 0;
        int64_t interval = 0;
        std::function<void()> fire;
        const Form* form = nullptr;
        uint64_t order = 0;
    };

    static TimerService& instance()
    {
        static TimerService s;
        return s;
    }

    int start(int id, int64_t interval, std::function<void()> fire, const Form* form)
    {
        if (id == 0)
            id = nextId_++;
        Entry e;
        e.due = sys::clock().milliseconds() + interval;
        e.interval = interval;
        e.fire = std::move(fire);
        e.form = form;
        e.order = order_++;
        entries_[id] = std::move(e);
        arm();
        return id;
    }

    void stop(int id) { entries_.erase(id); }

    void stopForm(const Form& f)
    {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.form == &f ? entries_.erase(it) : std::next(it);
    }

    std::optional<int64_t> nextDue() const
    {
        std::optional<int64_t> best;
        for (auto& [id, e] : entries_)
            if (!best || e.due < *best)
                best = e.due;
        return best;
    }

    int pump() { return pump(sys::clock().milliseconds()); }

    int pump(const int64_t now)
    {
        // Collect first: handlers may start and stop timers. The list is one
        // kept for the purpose (a pump within a handler takes an empty one).
        std::vector<Due> due = std::move(spare_);
        due.clear();
        for (auto& [id, e] : entries_)
            if (e.due <= now)
                due.push_back({e.due, e.order, id});
        if (due.size() > 1)
            std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
        int fired = 0;
        for (const Due& d : due) {
            const int id = d.id;
            auto it = entries_.find(id);
            if (it == entries_.end() || it->second.due > now)
                continue;
            // Missed ticks are not made up: the next one is an interval on.
            it->second.due += it->second.interval;
            if (it->second.due <= now)
                it->second.due = now + it->second.interval;
            std::function<void()> fire = it->second.fire;
            ++fired;
            fire();
        }
        if (spare_.capacity() < due.capacity())
            spare_ = std::move(due);
        // Nothing ran when nothing fired, so the time read above still holds
        // for the work that cannot wait; after a tick all of it runs.
        NextTick::instance().runWaiting(fired > 0, now);
        arm();
        return fired;
    }

private:
    TimerService()
    {
        // Owned by the application, so that it goes before the event loop does.
        wake_ = new QTimer(QCoreApplication::instance());
        // A coarse timer may wake a little early, find nothing due and wake
        // again at once; the pump wakes once, when the earliest tick is due.
        wake_->setTimerType(Qt::PreciseTimer);
        QObject::connect(wake_, &QTimer::timeout, [this] { woken(); });
    }

    // The wake repeats: where the next due time is its next expiry (a timer
    // that ticks alone), it is left running rather than restarted at every
    // tick. A precise timer's next expiry is an interval on from the last,
    // unless that had passed when it was handled (then an interval from
    // then); it never comes before the clock's millisecond it was armed
    // for, as that is read before the timer starts.
    void woken()
    {
        const int64_t now = sys::clock().milliseconds();
        const int64_t interval = wake_->interval();
        if (wakeKnown_ && interval > 0 && now < wakeAt_ + interval)
            wakeAt_ += interval;
        else
            wakeKnown_ = false;
        pump(now);
    }

    void arm()
    {
        if (!wake_) {
            NextTick::instance().arm(std::nullopt);
            return;
        }
        const int64_t next = NextTick::instance().arm(nextDue());
        if (next == std::numeric_limits<int64_t>::max()) {
            wake_->stop();
            wakeKnown_ = false;
            return;
        }
        if (wakeKnown_ && wake_->isActive() && wake_->interval() > 0 && next == wakeAt_)
            return;
        const int64_t now = sys::clock().milliseconds();
        const int64_t wait = std::min<int64_t>(std::max<int64_t>(0, next - now), 1 << 30);
        wake_->start(int(wait));
        wakeAt_ = now + wait;
        wakeKnown_ = true;
    }

    struct Due {
        int64_t due;
        uint64_t order;
        int id;
    };
    std::map<int, Entry> entries_;
    std::vector<Due> spare_;
    int nextId_ = 1;
    uint64_t order_ = 0;
    QPointer<QTimer> wake_;
    // The clock's millisecond the running wake comes at next (at or after),
    // while known.
    int64_t wakeAt_ = 0;
    bool wakeKnown_ = false;
};

void stopTimersOf(Form& form) { TimerService::instance().stopForm(form); }
int pumpDueTimers() { return TimerService::instance().pump(); }
std::optional<int64_t> nextTimerDue() { return TimerService::instance().nextDue(); }

void postWithNextTick(QObject* context, std::function<void()> work, int withinMs)
{
    if (sys::usingRealClock() && NextTick::instance().keep(context, work, withinMs))
        return;
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
int pumpTimers() { return TimerService::instance().pump(); }

Timer::Timer(Form& form, const QString& name, Control* container) : Control(form, name, container) {}

Timer::~Timer()
{
    if (id_)
        TimerService::instance().stop(id_);
}

void Timer::schedule()
{
    if (id_) {
        TimerService::instance().stop(id_);
        id_ = 0;
    }
    if (!enabled_ || interval_ <= 0)
        return;
    QPointer<forms::Timer> self(this);
    id_ = TimerService::instance().start(0, interval_, [self] {
        if (self)
            emit self->Tick();
    }, &Parent());
}

void Timer::setInterval(int ms)
{
    if (ms < 0 || ms > 65535)
        raiseError(380);
    interval_ = ms;
    schedule();
}

void Timer::setEnabled(bool b)
{
    if (enabled_ == b)
        return;
    enabled_ = b;
    schedule();
}

void Timer::copyPropertiesFrom(const Control& other)
{
    const auto& o = static_cast<const forms::Timer&>(other);
    interval_ = o.interval_;
    enabled_ = o.enabled_;
    setTag(o.Tag());
    schedule();
}

ClockTimer::ClockTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

ClockTimer::~ClockTimer() { stop(); }

void ClockTimer::start(int intervalMs)
{
    stop();
    if (intervalMs <= 0)
        return;
    id_ = TimerService::instance().start(0, intervalMs, [this] { onTick_(); }, nullptr);
}

void ClockTimer::stop()
{
    if (id_)
        TimerService::instance().stop(id_);
    id_ = 0;
}

} // namespace forms

#include "moc_timer.cpp"
