#pragma once
// Language resource libraries: ".lng" text tables (see table.h) loaded by
// path and reached through a handle, as the system's code expects of a
// resource-only library. 0 is "no library".
#include <QString>
#include <cstdint>

namespace lang {

using Handle = int32_t;

// The longest text LoadString hands out (a 255-character buffer with its NUL).
constexpr int kMaxStringLength = 254;

// Loads the library at path (a Windows or host path). Loading the same file
// again gives the same handle and needs one more FreeLibrary. 0 when the
// file does not exist or cannot be read.
Handle LoadLibrary(const QString& path);

// Releases one load; false for a handle that is not loaded.
bool FreeLibrary(Handle handle);

// The text of that number, cut at 254 characters; "" when the library lacks
// it or the handle is 0 or not loaded.
QString LoadString(Handle handle, int id);

// A language code that becomes part of a library's file name: two ASCII
// letters or digits as given, anything else "00".
QString safeLanguageCode(const QString& code);

} // namespace lang
