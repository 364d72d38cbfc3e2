#pragma once
// The Windows version the system reports to itself: 5.1 unless the data
// root's settings say otherwise (some hardware bases depend on it).
#include <cstdint>

namespace sys {

struct OsVersion {
    int major = 5;
    int minor = 1;
    int build = 2600;
    int platformId = 2; // 2: the NT family, 1: the 95 family
    bool operator==(const OsVersion&) const = default;
};

OsVersion osVersion();
void setOsVersion(const OsVersion& version);

} // namespace sys
