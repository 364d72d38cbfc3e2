#pragma once
// The data root: the folder that holds the registry database, drive C: and
// the printer output of this installation. $SORVIK_ROOT, else
// $XDG_DATA_HOME/sorvik2006 (~/.local/share/sorvik2006). Read each time, so a
// test that points SORVIK_ROOT elsewhere is followed at once.
#include <QString>

namespace sys {

QString dataRoot();

} // namespace sys
