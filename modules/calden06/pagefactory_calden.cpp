/*
 * Maps a wizard step number to a newly made page of this module, and passes steps it does not know
 * to the template's factory.
 */
#include "pagefactory_calden.h"

#include "frmback_calden.h"
#include "frmroot_calden.h"
#include "inspform_calden.h"
#include "locationform_calden.h"
#include "probeform_calden.h"
#include "setupform_calden.h"
#include "sviwform_calden.h"
#include "textpages_calden.h"

#include <wizardpage.h>

namespace calden06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

// Each call makes a new page and hands its ownership to the caller; nothing is cached here. The
// tmpl steps and the module's own es steps share one switch, so their values must stay distinct.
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
    case tmpl::wsLocation:
        return std::make_unique<LocationForm>(module());
    case tmpl::wsSviw:
        return std::make_unique<SviwForm>(module());
    case esRoot:
        return std::make_unique<frmRoot>(module());
    case esInsp:
        return std::make_unique<InspForm>(module());
    default:
        // A step without a page of its own still gets the template's.
        return tmpl::PageFactory::createPage(step);
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace calden06

#include "moc_sviwform_calden.cpp"
