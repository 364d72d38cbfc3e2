#include "system/clock.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace sys {

class RealClockAccess {
public:
    static bool wait(Interrupt& stop, int64_t ms)
    {
        std::unique_lock lock(stop.m_);
        return stop.cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop.raised_; });
    }
};

void Interrupt::raise()
{
    {
        std::lock_guard lock(m_);
        raised_ = true;
    }
    cv_.notify_all();
}

void Interrupt::clear()
{
    std::lock_guard lock(m_);
    raised_ = false;
}

bool Interrupt::raised() const
{
    std::lock_guard lock(m_);
    return raised_;
}

bool ClockSource::sleepUnless(int64_t ms, Interrupt& stop)
{
    // A test clock moves by the whole sleep unless the stop came first.
    if (stop.raised())
        return true;
    sleep(ms);
    return stop.raised();
}

namespace {

class RealClock : public ClockSource {
public:
    RealClock() { timer_.start(); }
    int64_t milliseconds() override { return timer_.elapsed(); }
    int64_t counter() override { return timer_.nsecsElapsed(); }
    int64_t counterFrequency() override { return 1'000'000'000; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void sleep(int64_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void busyWait(int64_t ms) override
    {
        // The tick count must have moved on by ms; sleeping for what is left
        // gives that without keeping a core busy.
        const int64_t end = milliseconds() + ms;
        for (int64_t left = ms; left > 0; left = end - milliseconds())
            std::this_thread::sleep_for(std::chrono::milliseconds(left));
    }
    bool sleepUnless(int64_t ms, Interrupt& stop) override { return RealClockAccess::wait(stop, ms); }

private:
    QElapsedTimer timer_;
};

std::mutex g_clockMutex;
std::shared_ptr<ClockSource> g_clock;

std::shared_ptr<ClockSource> current()
{
    std::lock_guard lock(g_clockMutex);
    if (!g_clock)
        g_clock = std::make_shared<RealClock>();
    return g_clock;
}

} // namespace

ClockSource& clock()
{
    // The shared pointer keeps the source alive while a call runs even if a
    // test swaps clocks from another thread.
    thread_local std::shared_ptr<ClockSource> held;
    held = current();
    return *held;
}

std::shared_ptr<ClockSource> setClock(std::shared_ptr<ClockSource> source)
{
    std::lock_guard lock(g_clockMutex);
    auto previous = g_clock;
    g_clock = source ? std::move(source) : std::make_shared<RealClock>();
    return previous;
}

bool usingRealClock() { return dynamic_cast<RealClock*>(current().get()) != nullptr; }

uint32_t GetTickCount() { return static_cast<uint32_t>(clock().milliseconds()); }
namespace {
thread_local int64_t t_askedWaitMs = 0;
}

void Sleep(uint32_t ms)
{
    t_askedWaitMs += ms;
    clock().sleep(ms);
}
void BusyWait(uint32_t ms)
{
    t_askedWaitMs += ms;
    clock().busyWait(ms);
}
int64_t askedWaitMs() { return t_askedWaitMs; }
bool SleepUnless(uint32_t ms, Interrupt& stop) { return clock().sleepUnless(ms, stop); }
int64_t QueryPerformanceCounter() { return clock().counter(); }
int64_t QueryPerformanceFrequency() { return clock().counterFrequency(); }
QDateTime Now() { return clock().now(); }

VirtualClock::VirtualClock(QDateTime start, int64_t startMs)
    : us_(startMs * 1000), startUs_(startMs * 1000), start_(std::move(start))
{
}

int64_t VirtualClock::milliseconds() { return us_.load() / 1000; }
int64_t VirtualClock::counter() { return us_.load(); }

QDateTime VirtualClock::now()
{
    std::lock_guard lock(m_);
    return start_.addMSecs((us_.load() - startUs_) / 1000);
}

void VirtualClock::advance(int64_t ms) { us_ += ms * 1000; }
void VirtualClock::advanceMicroseconds(int64_t us) { us_ += us; }

void VirtualClock::setNow(const QDateTime& t)
{
    std::lock_guard lock(m_);
    start_ = t.addMSecs(-(us_.load() - startUs_) / 1000);
}

ScopedVirtualClock::ScopedVirtualClock()
    : clock_(std::make_shared<VirtualClock>()), previous_(setClock(clock_))
{
}

ScopedVirtualClock::~ScopedVirtualClock() { setClock(previous_); }

} // namespace sys
