#include "system/clock.h"

#include <QElapsedTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <linux/futex.h>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace sys {

class RealClockAccess {
public:
    // Sleeps on the interrupt's word until the deadline or a raise: one
    // kernel wait. A signal, or a wake that finds the word clear again,
    // resumes it until the same deadline.
    static bool wait(Interrupt& stop, int64_t ms)
    {
        if (stop.raised() || ms <= 0)
            return stop.raised();
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += time_t(ms / 1000);
        deadline.tv_nsec += long(ms % 1000) * 1'000'000;
        if (deadline.tv_nsec >= 1'000'000'000) {
            ++deadline.tv_sec;
            deadline.tv_nsec -= 1'000'000'000;
        }
        for (;;) {
            const long r = syscall(SYS_futex, reinterpret_cast<uint32_t*>(&stop.raised_), FUTEX_WAIT_BITSET_PRIVATE,
                                   0u, &deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
            if (stop.raised())
                return true;
            if (r == 0 || errno == EINTR || errno == EAGAIN)
                continue;
            if (errno != ETIMEDOUT) // no futex to wait on: the sleep alone
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
                }
            return stop.raised();
        }
    }
    static void wake(Interrupt& stop)
    {
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&stop.raised_), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr,
                nullptr, 0);
    }
};

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

void Interrupt::raise()
{
    raised_.store(1, std::memory_order_release);
    RealClockAccess::wake(*this);
}

void Interrupt::clear() { raised_.store(0, std::memory_order_release); }

bool Interrupt::raised() const { return raised_.load(std::memory_order_acquire) != 0; }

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
// Counts the installs, so that a thread takes the installed source anew
// only after one.
std::atomic<uint64_t> g_clockInstalls{1};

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
    thread_local uint64_t heldInstall = 0;
    if (const uint64_t install = g_clockInstalls.load(std::memory_order_acquire); install != heldInstall) {
        held = current();
        heldInstall = install;
    }
    return *held;
}

std::shared_ptr<ClockSource> setClock(std::shared_ptr<ClockSource> source)
{
    std::lock_guard lock(g_clockMutex);
    auto previous = g_clock;
    g_clock = source ? std::move(source) : std::make_shared<RealClock>();
    g_clockInstalls.fetch_add(1, std::memory_order_acq_rel);
    return previous;
}

bool usingRealClock()
{
    // Asked at every hand-over to the window thread: the answer is kept per
    // thread until a clock is installed, as clock() keeps its source.
    thread_local bool real = false;
    thread_local uint64_t answered = 0;
    if (const uint64_t install = g_clockInstalls.load(std::memory_order_acquire); install != answered) {
        real = dynamic_cast<RealClock*>(current().get()) != nullptr;
        answered = install;
    }
    return real;
}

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
