/*
 * Builds the wizard pages by step number: the scan set-up page, the imaging window and the two
 * monitors come from this module, the others from the template's factory, and each is returned to
 * the caller as its owner.
 */
#include "pagefactory_trask.h"

#include "inspform_trask.h"
#include "monitors_trask.h"
#include "setupform_trask.h"

namespace trask06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case tmpl::wsSetup:
        return std::make_unique<SetupForm>(module());
    case tmpl::wsInsp:
        return std::make_unique<InspForm>(module());
    case tmpl::wsLocation:
        return std::make_unique<LocationForm>(module());
    case tmpl::wsSviw:
        return std::make_unique<SviwForm>(module());
    // Steps without a nozzle page must reach the template, or they would have no page.
    default:
        return tmpl::PageFactory::createPage(step);
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace trask06
