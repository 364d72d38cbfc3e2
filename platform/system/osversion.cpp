#include "system/osversion.h"

#include "system/settings.h"

#include <mutex>

namespace sys {
namespace {
std::mutex g_mutex;
OsVersion g_version;
} // namespace

OsVersion osVersion()
{
    detail::ensureSettingsLoaded();
    std::lock_guard lock(g_mutex);
    return g_version;
}

void setOsVersion(const OsVersion& version)
{
    detail::ensureSettingsLoaded();
    std::lock_guard lock(g_mutex);
    g_version = version;
}

} // namespace sys
