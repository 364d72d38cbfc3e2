#pragma once
// The special folders of the machine the system thinks it runs on, as
// Windows paths (see paths.h for their host side).
#include <QString>

namespace sys {

// The Windows system folder, "C:\Windows\System32", without a trailing
// backslash as the system call gives it. The language libraries lie below it.
QString systemFolder();

// The Windows folder, "C:\Windows", without a trailing backslash.
QString windowsFolder();

// The program folder, "C:\Program Files\Sorvik 2006", without a trailing
// backslash: the system's libraries (links to the build) and the data kept
// beside them. Registration points there, so it is their App.Path.
QString programFolder();
// The folder of an application module's library inside the program folder,
// "C:\Program Files\Sorvik 2006\Quolan06": its App.Path, with its own probe
// files.
QString moduleFolder(const QString& library);

// The temporary folder with a trailing backslash, "C:\Windows\Temp\".
QString tempFolder();

// Creates an empty file with a name of its own in folder (a Windows path):
// the first three characters of prefix, four hex digits, ".tmp". Returns its
// Windows path, or "" when the folder cannot be written. The folder is made
// when missing.
QString tempFileName(const QString& folder, const QString& prefix);

// The folder (no trailing backslash) of the loaded library or executable
// that holds the given address: App.Path of that component. A library
// loaded through a link (the program folder's) answers the folder of the
// link, not of the build it points to. Pass the address of any function or
// object of the component.
QString libraryFolder(const void* addressInLibrary);

} // namespace sys
