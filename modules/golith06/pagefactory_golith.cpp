/*
 * Turns a wizard step number into a newly built page, so the planar module's own pages stand in
 * for the template's. MakePageFactory hands out the factory through its template type, and every
 * page is built on that factory's module.
 */
#include "pagefactory_golith.h"

#include "inspdataform_golith.h"
#include "inspform_golith.h"
#include "monitors_golith.h"
#include "probeform_golith.h"
#include "setupform_golith.h"
#include "sviwform_golith.h"

#include <objform.h>

namespace golith06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    // The object step alone takes the template's page class unchanged.
    case tmpl::wsObject:
        return std::make_unique<tmpl::ObjForm>(module());
    case tmpl::wsInspData:
        return std::make_unique<InspDataForm>(module());
    case tmpl::wsProbe:
        return std::make_unique<ProbeForm>(module());
    case tmpl::wsSetup:
        return std::make_unique<SetupForm>(module());
    case tmpl::wsCoupling:
        return std::make_unique<CouplingForm>(module());
    case tmpl::wsLocation:
        return std::make_unique<LocationForm>(module());
    case tmpl::wsSviw:
        return std::make_unique<SviwForm>(module());
    case tmpl::wsInsp:
        return std::make_unique<InspForm>(module());
    // A step without a case gives null, so callers must test the result.
    default:
        return nullptr;
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace golith06
