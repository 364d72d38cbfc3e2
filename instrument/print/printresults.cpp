#include "printresults.h"
#include "printout.h"

#include <forms/msgbox.h>
#include <forms/screen.h>
#include <print/printer.h>

namespace dravik36 {

namespace {

thread_local bool t_printing = false;

} // namespace

bool PrintoutRunning() { return t_printing; }

bool PrintResults(const std::function<PrintCapture()>& capture, print::Printer& printer)
{
    // The setup list lets window messages run; a second print request arriving
    // there must not start a printout inside the first.
    if (t_printing)
        return false;
    t_printing = true;
    forms::Screen.setMousePointer(forms::vbHourglass);
    QString failure;
    try {
        const PrintCapture data = capture();
        Printout(data, printer).Run();
    } catch (const vb::Error& e) {
        failure = e.description();
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (!failure.isNull())
        printer.KillDoc();
    forms::Screen.setMousePointer(forms::vbDefault);
    t_printing = false;
    if (failure.isNull())
        return true;
    forms::MsgBox(QStringLiteral("The printout could not be finished: ") + failure, forms::vbExclamation);
    return false;
}

bool PrintResults(const std::function<PrintCapture()>& capture) { return PrintResults(capture, print::printer()); }

} // namespace dravik36
