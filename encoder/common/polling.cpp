#include "polling.h"

#include <system/clock.h>

#include <algorithm>

namespace encoder {

namespace {
constexpr int kSliceMs = 10; // the pause looks at the stop flag this often
}

int ApplietSleepMs(double elapsedMs)
{
    const int elapsed = static_cast<int>(elapsedMs);
    return elapsed < 50 ? 50 - elapsed : 10;
}

int ControlSleepMs(double elapsedMs) { return elapsedMs > 40 ? 10 : static_cast<int>(50 - elapsedMs); }

void PollingThread::start(std::function<void()> cycle)
{
    if (running())
        return;
    cycle_ = std::move(cycle);
    stop_.store(false, std::memory_order_release);
    thread_ = std::thread([this] { run(); });
}

void PollingThread::stop()
{
    if (!running())
        return;
    stop_.store(true, std::memory_order_release);
    thread_.join();
    stop_.store(false, std::memory_order_release);
}

void PollingThread::run()
{
    const int64_t frequency = sys::QueryPerformanceFrequency();
    while (!stopRequested()) {
        const int64_t t0 = sys::QueryPerformanceCounter();
        cycle_();
        const int64_t t1 = sys::QueryPerformanceCounter();
        if (stopRequested())
            return;
        const double elapsedMs = double(t1 - t0) * 1000.0 / double(frequency);
        const int pause = rule_ == Rule::Applet ? ApplietSleepMs(elapsedMs) : ControlSleepMs(elapsedMs);
        for (int left = pause; left > 0 && !stopRequested(); left -= kSliceMs)
            sys::Sleep(uint32_t(std::min(left, kSliceMs)));
    }
}

} // namespace encoder
