/*
 * Makes the wizard's pages on demand: createPage takes a step number and returns the page for it,
 * some from the C-scan family (tmpl::cscan) and some the module's own. Each page is built with the
 * module the factory was constructed with, and the caller owns it. MakePageFactory hands the
 * factory out as the template's base type.
 */
#include "pagefactory_vendal.h"

#include "frmback_vendal.h"
#include "frmselvane.h"
#include "inspform_vendal.h"
#include "setupform_vendal.h"

#include <couplingform.h>
#include <cscan_entrypages.h>
#include <cscan_locationform.h>
#include <cscan_probeform.h>

namespace vendal06 {

namespace {

// The coupling monitor: from a control outside its cycle (the level spinner,
// the hidden keyboard buttons) key 7 leaves the focus where it is.
class CouplingForm : public tmpl::CouplingForm {
public:
    using tmpl::CouplingForm::CouplingForm;

protected:
    QString focusFallback() const override { return {}; }
};

} // namespace

PageFactory::PageFactory(tmpl::Module& module) : tmpl::PageFactory(module) {}

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case vsObject:
        return std::make_unique<tmpl::cscan::ObjForm>(module());
    case vsInspData:
        return std::make_unique<tmpl::cscan::InspDataForm>(module());
    case vsProbe:
        return std::make_unique<tmpl::cscan::ProbeForm>(module());
    case vsSetup:
        return std::make_unique<SetupForm>(module());
    case vsCoupling:
        // The unqualified name finds the class in the unnamed namespace above, not
        // tmpl::CouplingForm; that is how the focusFallback override takes effect.
        return std::make_unique<CouplingForm>(module());
    case vsLocation:
        return std::make_unique<tmpl::cscan::LocationForm>(module());
    case vsInsp:
        return std::make_unique<InspForm>(module());
    case vsSelvane:
        return std::make_unique<frmSelvane>(module());
    default:
        // A step not listed yields null.
        return nullptr;
    }
}

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module)
{
    return std::make_unique<PageFactory>(module);
}

} // namespace vendal06
