#pragma once
// Machine settings kept in the data root (<root>/settings.ini): the reported
// OS version, the system code page and the regional settings. They are read
// on the first use of any of them; setters change only the running process
// until saveSettings() writes them. Missing entries keep their defaults.
#include <QString>

namespace sys {

QString settingsFile();

// Reads the settings file now (again); a missing file gives the defaults.
void loadSettings();

// Writes the current values; false when the file cannot be written.
bool saveSettings();

namespace detail {
// Called by each getter and setter of a machine setting.
void ensureSettingsLoaded();
} // namespace detail

} // namespace sys
