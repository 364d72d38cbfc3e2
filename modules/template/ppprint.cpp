// The print commands of the post-processing window: filled by the print
// commands (printer and paper choice, the whole report, the graphics page,
// the post-processing page, the view page, the instrument settings sheet).
#include "ppform.h"

namespace tmpl {

void PPForm::mnuPrinters_Click(int) {}
void PPForm::mnuA4_Click() {}
void PPForm::mnuLetter_Click() {}
void PPForm::mnuPrintWhole_Click() {}
void PPForm::mnuPrintGraphics_Click() {}
void PPForm::mnuPrintIP_Click() {}
void PPForm::Fenwright1_PrintPage(int32_t, int32_t) {}
void PPForm::prr() {}
void PPForm::prrr() {}
void PPForm::PrintResults(bool) {}

std::unique_ptr<PPInfoPage> PPForm::newInstrumentSheet()
{
    return nullptr;
}

} // namespace tmpl
