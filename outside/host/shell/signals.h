#pragma once
// TERM and HUP end the host as its Exit does, with nobody to answer
// (HostShell::endUnasked): an unsaved scan is saved, not lost.

namespace sorvikhost {

class HostShell;

// Installs the handlers for the shell, once per process. The handler only
// writes the signal's number into a socket pair; the shell's event loop
// reads it from there.
void endOnSignals(HostShell& shell);

} // namespace sorvikhost
