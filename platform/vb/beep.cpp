/*
 * Counts beeps across threads and plays whatever sound is installed, if there is one.
 */
#include "beep.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace vb {

namespace {

std::atomic<int64_t> beeps{0};

std::mutex& soundLock()
{
    static std::mutex m;
    return m;
}

BeepSound& sound()
{
    static BeepSound s;
    return s;
}

} // namespace

void Beep()
{
    ++beeps;
    // The sound runs from a copy after the lock is released, so it may itself call setBeepSound.
    BeepSound s;
    {
        std::lock_guard lock(soundLock());
        s = sound();
    }
    if (s)
        s();
}

int64_t BeepCount()
{
    return beeps.load();
}

void resetBeepCount()
{
    beeps = 0;
}

BeepSound setBeepSound(BeepSound s)
{
    std::lock_guard lock(soundLock());
    return std::exchange(sound(), std::move(s));
}

} // namespace vb
