#pragma once
// The worker thread that polls the counter board in cycles of about 50 ms.
// Each cycle is timed by the performance counter around its work; the pause
// that follows depends on whose thread it is (the applet's or the control's
// rule). Stopping is cooperative: the flag is looked at after every cycle and
// between the slices of the pause, so stop() returns within one cycle and
// joins the thread; nothing is ever terminated from outside.
#include <atomic>
#include <functional>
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

    // Runs cycle() in a thread of its own until stop(); nothing when one runs.
    void start(std::function<void()> cycle);
    // Asks the thread to end and waits for it (at most one cycle). Not from
    // the cycle itself.
    void stop();
    bool running() const { return thread_.joinable(); }
    // For the cycle itself: the owner asked for the end.
    bool stopRequested() const { return stop_.load(std::memory_order_acquire); }

private:
    void run();

    Rule rule_;
    std::function<void()> cycle_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace encoder
