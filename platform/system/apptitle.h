#pragma once
// The running application's title (App.Title): what the window manager shows
// on a window that has no caption of its own and the name of a print job.
// The host sets its own; a module sets its title when it opens its windows.
// Unset, the process name stands in.
#include <QString>

namespace sys {

QString applicationTitle();
// An empty title goes back to the process name.
void setApplicationTitle(const QString& title);

} // namespace sys
