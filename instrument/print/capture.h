#pragma once
// Reads what the printout draws from the digitizer, the pulser, the receiver
// and the A-scan control the digitizer holds, at the moment of printing.
#include "printdata.h"

#include <span>

namespace dravik36 {

class Korin34Dig;
class Korin34Pul;
class Korin34Rec;

struct PrintSources {
    Korin34Dig* digital = nullptr;
    Korin34Pul* pulser = nullptr;
    Korin34Rec* receiver = nullptr;
    lang::Handle MultilanguageID = 0;
    // The board driver's text tables of the pulser codes, indexed by the code.
    std::span<const QString> dampingNames;
    std::span<const QString> pulseWidthNames;
    std::span<const QString> tuningNames;
    // The Δs dialog is open, and the last read-out the large panel showed.
    bool DeltaSDialogOpen = false;
    QString MeasureReadoutText;
};

// A missing board is error 91.
PrintCapture CapturePrintData(const PrintSources& sources);

} // namespace dravik36
