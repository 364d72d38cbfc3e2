#pragma once
// Automatic file names: the prefix, then the lowest number that no file in
// the folder uses yet, zero-padded so that the base name has eight
// characters (prefix MX, extension t06: MX000001.t06).
#include <QString>

namespace yarrow {

// True for a text that can only be part of one name: no path separators,
// drive colons, wildcards or other characters a file name cannot hold.
bool isPlainNamePart(const QString& text);

// The full Windows path of the first free name in folder. Each candidate is
// tested as that exact name (letter case aside, as the file system compares),
// never as a pattern. Empty when the prefix or extension is no plain name
// part, so nothing can point outside the folder.
QString NextFreeFileName(const QString& folder, const QString& prefix, const QString& extension);

} // namespace yarrow
