#pragma once
// The lock between the window thread and the acquisition thread. The window
// thread goes first: while it waits, the acquisition thread does not take the
// lock again, so cycles that follow one another at once (a board that answers
// at once, a clock that does not stand still for the pause) never keep a
// property change or a repaint waiting for more than the cycle under way.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace pirel35 {

class TraceLock {
public:
    // Window thread (recursive: a handler under the lock may take it again).
    void lock()
    {
        m_waiting.fetch_add(1, std::memory_order_acq_rel);
        m_mutex.lock();
        m_waiting.fetch_sub(1, std::memory_order_acq_rel);
    }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

    // Acquisition thread: the lock for one cycle, once the window thread does
    // not want it; false when stop() asks for the end first. The window thread
    // may hold the lock while it stops acquisition, so this never blocks for
    // more than a slice without looking at stop().
    template <class Stop>
    bool lockForCycle(Stop stop)
    {
        constexpr auto kSlice = std::chrono::milliseconds(1);
        for (;;) {
            if (stop())
                return false;
            if (m_waiting.load(std::memory_order_acquire) > 0)
                std::this_thread::yield();
            else if (m_mutex.try_lock_for(kSlice))
                return true;
        }
    }

private:
    std::recursive_timed_mutex m_mutex;
    std::atomic<int> m_waiting{0};
};

} // namespace pirel35
