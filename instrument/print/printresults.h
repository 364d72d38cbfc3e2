#pragma once
// The instrument's printout as the board driver starts it (Dravik.PrintResults
// of the board driver ends here): the hourglass, the capture of what is to be
// drawn, the document on the printer and the pointer back. A request while a
// printout runs is refused; a failure discards the unfinished document and
// tells the operator.
#include "printdata.h"

#include <functional>

namespace print {
class Printer;
}

namespace dravik36 {

class Korin34;

// Runs one printout on printer with the data capture() reads. Answers false
// when it was refused (another printout is running) or failed.
bool PrintResults(const std::function<PrintCapture()>& capture, print::Printer& printer);
bool PrintResults(const std::function<PrintCapture()>& capture);

// The board driver's printout (installed as its printing seam, windows().printResults).
bool PrintResults(Korin34& driver);

// True while a printout runs on this thread.
bool PrintoutRunning();

} // namespace dravik36
