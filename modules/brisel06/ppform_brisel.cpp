#include "ppform_brisel.h"

#include "ppsetup_brisel.h"

#include <forms/menu.h>

namespace brisel06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PPForm(module) {}

void PPForm::design()
{
    tmpl::PPForm::design();
    // A flat part has no real shape to show.
    mnuRealShape->setVisible(false);
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    return tmpl::PPForm::newPage(page);
}

void UsePlateCrossingPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace brisel06

#include "moc_ppform_brisel.cpp"
