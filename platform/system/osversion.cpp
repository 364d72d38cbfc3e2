/*
 * Keeps the reported version behind a mutex; settings are loaded before locking, because loading
 * calls setOsVersion, which takes the same mutex.
 */
#include "system/osversion.h"

#include "system/settings.h"

#include <mutex>

namespace sys {
namespace {
std::mutex g_osVersionMutex;
OsVersion g_version;
} // namespace

OsVersion osVersion()
{
    detail::ensureSettingsLoaded();
    std::lock_guard lock(g_osVersionMutex);
    return g_version;
}

void setOsVersion(const OsVersion& version)
{
    detail::ensureSettingsLoaded();
    std::lock_guard lock(g_osVersionMutex);
    g_version = version;
}

} // namespace sys
