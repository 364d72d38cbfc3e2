#pragma once
// The lock between the window thread and the acquisition thread. The window
// thread goes first: while it waits, the acquisition thread does not take the
// lock again, so cycles that follow one another at once (a board that answers
// at once, a clock that does not stand still for the pause) never keep a
// property change or a repaint waiting for more than the cycle under way.
#include <system/clock.h>

#include <atomic>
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
    // may hold the lock while it stops acquisition, so a busy lock is tried
    // again a millisecond later, looking at stop() each time.
    template <class Stop>
    bool lockForCycle(Stop stop)
    {
        for (;;) {
            if (stop())
                return false;
            if (m_waiting.load(std::memory_order_acquire) > 0)
                std::this_thread::yield(); // the window thread is about to have it
            else if (m_mutex.try_lock())
                return true;
            else
                sys::Sleep(1);
        }
    }

private:
    std::recursive_mutex m_mutex;
    std::atomic<int> m_waiting{0};
};

} // namespace pirel35
