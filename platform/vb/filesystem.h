#pragma once
// VB's file-system functions on Windows paths (see system/paths.h): Dir
// with wildcards, Kill, MkDir, RmDir, FileLen, FileDateTime, Name ... As.
// Names match without regard to case. Errors are vb::Error: 52 bad file
// name, 53 file not found, 58 file already exists, 75 path/file access
// error, 76 path not found, 5 Dir() without a pattern before it.
#include <vb/date.h>

#include <QString>
#include <cstdint>

namespace vb {

enum VbFileAttribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// Dir(pathPattern, attributes): the first name (without its folder) that
// matches the last part of the path, "" when none. "*" matches any run of
// characters and "?" one character (a run of "?" before a "." or at the end
// also fewer); "*.*" matches every name and "x.*" also "x". Names come
// sorted without regard to case. Files come always; hidden files (a name
// starting with ".") only with vbHidden, folders only with vbDirectory.
// A path ending in "\" lists its whole folder.
QString Dir(const QString& pathPattern, int attributes = vbNormal);
// Dir(): the next name of the last listing, "" after the last.
QString Dir();

// Deletes the files matching the pattern (wildcards in the last part);
// 53 when none matches, 75 for a file that is open.
void Kill(const QString& pathPattern);

void MkDir(const QString& path);
// Removes an empty folder; 75 when it is not empty.
void RmDir(const QString& path);

// In bytes, 64-bit (a file past 4 GiB keeps its size).
int64_t FileLen(const QString& path);
// The time of the last change, local time.
Date FileDateTime(const QString& path);

// Name oldPath As newPath: renames or moves a file or folder; a change of
// letter case alone is allowed.
void Name(const QString& oldPath, const QString& newPath);

// True when the name matches the pattern in the way Dir matches it.
bool MatchesFilePattern(const QString& name, const QString& pattern);

} // namespace vb
