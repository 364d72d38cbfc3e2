/*
 * Chooses the wizard page for a step: four steps get this module's own forms, and any other step
 * falls through to the template's factory. The pages are built on the module that the factory was
 * created with.
 */
#include "pagefactory_brisel.h"

#include "inspform_brisel.h"
#include "locationform_brisel.h"
#include "objform_brisel.h"
#include "setupform_brisel.h"

namespace brisel06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case tmpl::wsObject:
        return std::make_unique<ObjForm>(module());
    case tmpl::wsSetup:
        return std::make_unique<SetupForm>(module());
    case tmpl::wsLocation:
        return std::make_unique<LocationForm>(module());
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

} // namespace brisel06
