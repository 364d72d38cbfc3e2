/*
 * Chooses the page class for a wizard step: five steps get this module's own pages, and any other
 * step is left to the template's factory. Each page made here receives the module the factory was
 * built with, so factory and pages work on the same module.
 */
#include "pagefactory_marnix.h"

#include "inspform_marnix.h"
#include "locationform_marnix.h"
#include "probeform_marnix.h"
#include "setupform_marnix.h"
#include "sviwform_marnix.h"

namespace marnix06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case tmpl::wsProbe:
        return std::make_unique<ProbeForm>(module());
    case tmpl::wsSetup:
        return std::make_unique<SetupForm>(module());
    case tmpl::wsLocation:
        return std::make_unique<LocationForm>(module());
    case tmpl::wsSviw:
        return std::make_unique<SviwForm>(module());
    case tmpl::wsInsp:
        return std::make_unique<InspForm>(module());
    default:
        return tmpl::PageFactory::createPage(step);
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace marnix06
