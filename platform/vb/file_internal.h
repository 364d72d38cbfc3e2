#pragma once
// Shared between the file functions of the runtime; not for callers.
#include <QString>

namespace vb::detail {

// True while a file number holds that host file (as itself or as the target
// of a replacing file).
bool isOpen(const QString& hostFile);

} // namespace vb::detail
