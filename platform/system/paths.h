#pragma once
// Drive mapping. System code keeps Windows paths; here they meet the host:
// C: is <data root>/drive_c, Z: is the host's "/". A path without a drive
// ("\x", "x") is on C:, taken from its root. A path that starts with "/" is
// already a host path. Every component of a path is matched without regard
// to case against what exists, as the original file system did; components
// that do not exist yet (a new file, a new folder) are kept as given, so a
// new file lands in the existing folder whatever case the path spells.
#include <QString>

namespace sys {

// Host folder of drive C: (<data root>/drive_c), without a trailing slash;
// made when missing.
QString driveCFolder();

// The Windows path in normal form: drive letter upper case, backslashes,
// no "." or ".." ("C:\.." is "C:\"), no trailing backslash except at the
// drive root. Empty for a path that cannot be mapped (another drive, a
// network path, an empty text).
QString normalPath(const QString& path);

// The host path that a Windows path names, resolved as above. Empty when it
// cannot be mapped.
QString hostPath(const QString& path);

// The Windows form of a host path: C:\... inside drive C:, Z:\... elsewhere.
QString windowsPath(const QString& hostPath);

} // namespace sys
