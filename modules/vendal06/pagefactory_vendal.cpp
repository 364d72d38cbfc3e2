#include "pagefactory_vendal.h"

#include "entrypages_vendal.h"
#include "frmback_vendal.h"

#include <couplingform.h>
#include <cscan_locationform.h>
#include <cscan_probeform.h>

namespace vendal06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case vsObject:
        return std::make_unique<ObjForm>(module());
    case vsInspData:
        return std::make_unique<InspDataForm>(module());
    case vsProbe:
        return std::make_unique<tmpl::cscan::ProbeForm>(module());
    case vsCoupling:
        return std::make_unique<tmpl::CouplingForm>(module());
    case vsLocation:
        return std::make_unique<tmpl::cscan::LocationForm>(module());
    default:
        // The set-up page and the on-line windows are not there yet.
        return nullptr;
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace vendal06
