#include "pagefactory_golith.h"

#include "inspdataform_golith.h"
#include "sviwform_golith.h"

#include <couplingform.h>
#include <objform.h>
#include <probeform.h>

namespace golith06 {

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case tmpl::wsObject:
        return std::make_unique<tmpl::ObjForm>(module());
    case tmpl::wsInspData:
        return std::make_unique<InspDataForm>(module());
    case tmpl::wsProbe:
        return std::make_unique<tmpl::ProbeForm>(module());
    case tmpl::wsCoupling:
        return std::make_unique<tmpl::CouplingForm>(module());
    case tmpl::wsSviw:
        return std::make_unique<SviwForm>(module());
    default:
        return nullptr;
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace golith06
