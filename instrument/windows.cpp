/*
 * Holds the one set of window makers, built on first use so that static registrations can fill it
 * in any order.
 */
#include "windows.h"

#include <utility>

namespace dravik36 {

Windows& windows()
{
    static Windows set;
    return set;
}

WindowRegistration::WindowRegistration(void (*fill)(Windows&))
{
    fill(windows());
}

ScopedWindows::ScopedWindows(Windows replacement) : saved_(std::exchange(windows(), std::move(replacement))) {}

ScopedWindows::~ScopedWindows()
{
    windows() = std::move(saved_);
}

} // namespace dravik36
