/*
 * Runs a caller's cycle function repeatedly in a worker thread, with a pause after each cycle
 * computed from the time its work took. The owner and the worker share a stop flag, a wake-up
 * signal and a cycle counter.
 */
#include "polling.h"

#include <system/clock.h>

#include <ctime>
#include <pthread.h>

namespace encoder {

int ApplietSleepMs(double elapsedMs)
{
    // Whole milliseconds count: 49.9 becomes 49 and pauses 1 ms, while 50 pauses 10.
    const int elapsed = static_cast<int>(elapsedMs);
    return elapsed < 50 ? 50 - elapsed : 10;
}

int ControlSleepMs(double elapsedMs) { return elapsedMs > 40 ? 10 : static_cast<int>(50 - elapsedMs); }

void PollingThread::start(std::function<bool()> cycle)
{
    // A thread whose cycle answered false still counts as running until stop() joins it, so call
    // stop() before starting again.
    if (running())
        return;
    cycle_ = std::move(cycle);
    stop_.store(false, std::memory_order_release);
    // Clears the signal left raised by an earlier stop(), which would cut the new thread's pauses
    // short.
    wake_.clear();
    cycles_.store(0, std::memory_order_relaxed);
    thread_ = std::thread([this] { run(); });
    // The handle of a std::thread is its pthread on this platform.
    hasCpuClock_ = pthread_getcpuclockid(thread_.native_handle(), &cpuClock_) == 0;
}

void PollingThread::stop()
{
    if (!running())
        return;
    // Set before the wake-up, so that the woken thread finds the flag and leaves its loop.
    stop_.store(true, std::memory_order_release);
    wake_.raise();
    thread_.join();
    stop_.store(false, std::memory_order_release);
}

double PollingThread::cpuSeconds() const
{
    if (!running())
        return 0;
    timespec t{};
    if (!hasCpuClock_ || clock_gettime(cpuClock_, &t) != 0)
        return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void PollingThread::run()
{
    const int64_t frequency = sys::QueryPerformanceFrequency();
    while (!stopRequested()) {
        const int64_t t0 = sys::QueryPerformanceCounter();
        const bool goOn = cycle_();
        const int64_t t1 = sys::QueryPerformanceCounter();
        cycles_.fetch_add(1, std::memory_order_relaxed);
        if (!goOn || stopRequested())
            return;
        const double elapsedMs = double(t1 - t0) * 1000.0 / double(frequency);
        const int pause = rule_ == Rule::Applet ? ApplietSleepMs(elapsedMs) : ControlSleepMs(elapsedMs);
        // One sleep for the pause (one wake-up a cycle); a stop ends it at once.
        if (pause > 0)
            sys::SleepUnless(uint32_t(pause), wake_);
    }
}

} // namespace encoder
