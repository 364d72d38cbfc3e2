/*
 * Holds the process-wide regional settings, which start as English and are replaced whole by
 * setRegional. ScopedRegional swaps in other settings for its lifetime.
 */
#include "system/regional.h"

#include "system/settings.h"

#include <mutex>

namespace sys {
namespace {
std::mutex g_regionalMutex;
RegionalSettings& stored()
{
    static RegionalSettings s = RegionalSettings::english();
    return s;
}
} // namespace

RegionalSettings RegionalSettings::english()
{
    RegionalSettings r;
    r.monthNames = {"January", "February", "March", "April", "May", "June", "July",
                    "August", "September", "October", "November", "December"};
    for (const QString& m : r.monthNames)
        r.monthAbbreviations << m.left(3);
    r.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (const QString& d : r.dayNames)
        r.dayAbbreviations << d.left(3);
    return r;
}

const RegionalSettings& regional()
{
    // Must come before the lock: loading ends in setRegional, which takes the same mutex, and a
    // std::mutex cannot be taken twice by one thread.
    detail::ensureSettingsLoaded();
    std::lock_guard lock(g_regionalMutex);
    return stored();
}

void setRegional(const RegionalSettings& settings)
{
    detail::ensureSettingsLoaded();
    std::lock_guard lock(g_regionalMutex);
    stored() = settings;
}

// previous_ is a copy, made before the body replaces the stored settings, so nested scopes restore
// in reverse order.
ScopedRegional::ScopedRegional(const RegionalSettings& settings) : previous_(regional())
{
    setRegional(settings);
}

ScopedRegional::~ScopedRegional() { setRegional(previous_); }

} // namespace sys
