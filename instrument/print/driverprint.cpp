// The board driver's print procedure: Dravik.PrintResults reaches the printout
// through the driver's printing seam.
#include "capture.h"
#include "printresults.h"

#include "../korin34.h"
#include "../panels/korin34pr_state.h"
#include "../windows.h"

namespace dravik36 {

// The inner call passes a callable, so it reaches the overload from printresults.h and does not
// recurse. The instrument is read only when that overload runs the lambda, which holds the driver
// by reference.
bool PrintResults(Korin34& driver)
{
    return PrintResults([&driver] {
        PrintSources s;
        s.digital = driver.digital();
        s.pulser = driver.pulser();
        s.receiver = driver.receiver();
        s.MultilanguageID = driver.MultilanguageID();
        s.dampingNames = Korin34::DampingTexts();
        s.pulseWidthNames = Korin34::PulseWidthTexts();
        s.tuningNames = Korin34::TuningTexts();
        s.DeltaSDialogOpen = panelState().DeltaSOpen;
        s.MeasureReadoutText = panelState().MeasReadoutText;
        return CapturePrintData(s);
    });
}

namespace {

// Registered during static initialization; the hook drops the bool result.
const WindowRegistration kPrinting{[](Windows& w) { w.printResults = [](Korin34& driver) { PrintResults(driver); }; }};

} // namespace

} // namespace dravik36
