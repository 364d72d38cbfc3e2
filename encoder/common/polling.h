#pragma once
// The worker thread that polls the counter board in cycles of about 50 ms.
// Each cycle is timed by the performance counter around its work; the pause
// that follows depends on whose thread it is (the applet's or the control's
// rule). Stopping is cooperative: the flag is looked at after every cycle and
// the request also ends the pause at once, so stop() returns within one cycle
// and joins the thread; nothing is ever terminated from outside.
#include <atomic>
#include <ctime>
#include <functional>
#include <system/clock.h>
#include <thread>

namespace encoder {

// The pause after a cycle whose work took elapsedMs.
int ApplietSleepMs(double elapsedMs); // 50 - elapsed (whole ms) below 50, else 10
int ControlSleepMs(double elapsedMs); // 10 above 40, else 50 - elapsed, the fraction dropped

class PollingThread {
public:
    enum class Rule { Applet, Control };

    explicit PollingThread(Rule rule) : rule_(rule) {}
    ~PollingThread() { stop(); }
    PollingThread(const PollingThread&) = delete;
    PollingThread& operator=(const PollingThread&) = delete;

    // Runs cycle() in a thread of its own until stop(), or until a cycle
    // answers false; nothing when one runs.
    void start(std::function<bool()> cycle);
    // Asks the thread to end and waits for it (at most one cycle). Not from
    // the cycle itself.
    void stop();
    bool running() const { return thread_.joinable(); }
    // For the cycle itself: the owner asked for the end.
    bool stopRequested() const { return stop_.load(std::memory_order_acquire); }
    // Processor time the running thread has used so far (its own clock), in
    // seconds; 0 when no thread runs. What a poll costs, apart from the process.
    double cpuSeconds() const;
    // Cycles run since the thread started.
    int64_t cycles() const { return cycles_.load(std::memory_order_relaxed); }

private:
    void run();

    Rule rule_;
    std::function<bool()> cycle_;
    std::atomic<bool> stop_{false};
    sys::Interrupt wake_; // ends the pause when stop() is asked
    std::atomic<int64_t> cycles_{0};
    std::thread thread_;
    clockid_t cpuClock_{};
    bool hasCpuClock_ = false;
};

} // namespace encoder
