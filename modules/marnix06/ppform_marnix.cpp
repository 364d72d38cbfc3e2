/*
 * Swaps parts of the template's post-processing window through its overridable makers: the set-up
 * page and the instrument sheet are built here, other pages by the base. UseLongWeldPostProcessing
 * hands the template a maker for this window.
 */
#include "ppform_marnix.h"

#include "korin34setup_marnix.h"
#include "ppsetup_marnix.h"

#include <forms/menu.h>

namespace marnix06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PPForm(module) {}

void PPForm::design()
{
    // The base design comes first, as mnuRealShape belongs to the template's window.
    tmpl::PPForm::design();
    // The real-shape side view is not offered here.
    mnuRealShape->setVisible(false);
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    return tmpl::PPForm::newPage(page);
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newInstrumentSheet()
{
    return std::make_unique<Korin34Setup>(module());
}

void UseLongWeldPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace marnix06

#include "moc_ppform_marnix.cpp"
#include "moc_korin34setup_marnix.cpp"
