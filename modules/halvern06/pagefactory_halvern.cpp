/*
 * Turns a wizard step number into a newly built page bound to the module the factory was made
 * with. The caller owns the page, and MakePageFactory hands the factory itself out under its
 * template base type.
 */
#include "pagefactory_halvern.h"

#include "couplingform_halvern.h"
#include "entrypages_halvern.h"
#include "inspform_halvern.h"
#include "locationform_halvern.h"
#include "probeform_halvern.h"
#include "probewidth_halvern.h"
#include "setupform_halvern.h"
#include "sviwform_halvern.h"

namespace halvern06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case tmpl::wsObject:
        return std::make_unique<ObjForm>(module());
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
    // This and the two steps below have to stay distinct from the template steps handled above, or
    // the switch no longer compiles.
    case hsProbeWidth:
        return std::make_unique<frmProbeWidth>(module());
    case hsSviw:
        return std::make_unique<SviwForm>(module());
    case hsInsp:
        return std::make_unique<InspForm>(module());
    // A step without a page gives null, so the result needs a test before use.
    default:
        return nullptr;
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace halvern06
