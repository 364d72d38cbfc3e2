#pragma once
// The registered owner of the machine the system thinks it runs on, as the
// operating system keeps it: RegisteredOwner under HKLM
// "Software\Microsoft\Windows NT\CurrentVersion" and
// "Software\Microsoft\Windows\CurrentVersion".
#include <QString>

namespace reg {

// Writes RegisteredOwner (REG_SZ) under both keys where it is missing: the
// data root's settings.ini [System] RegisteredOwner, else the login name.
// Returns a problem, or "" when all went well.
QString ensureRegisteredOwner();

} // namespace reg
