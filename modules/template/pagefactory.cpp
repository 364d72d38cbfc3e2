/*
 * Maps a wizard step number to a newly made page bound to the factory's module. The caller owns
 * the returned page, and a derived factory can override single steps and pass the others on to
 * this one.
 */
#include "pagefactory.h"

#include "couplingform.h"
#include "inspdataform.h"
#include "inspform.h"
#include "locationform.h"
#include "objform.h"
#include "probeform.h"
#include "setupform.h"
#include "sviwform.h"
#include "wizardpage.h"

namespace tmpl {

PageFactory::PageFactory(Module& module) : m_module(module) {}

PageFactory::~PageFactory() = default;

std::unique_ptr<WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case wsObject:
        return std::make_unique<ObjForm>(m_module);
    case wsInspData:
        return std::make_unique<InspDataForm>(m_module);
    case wsProbe:
        return std::make_unique<ProbeForm>(m_module);
    case wsSetup:
        return std::make_unique<SetupForm>(m_module);
    case wsCoupling:
        return std::make_unique<CouplingForm>(m_module);
    case wsLocation:
        return std::make_unique<LocationForm>(m_module);
    case wsSviw:
        return std::make_unique<SviwForm>(m_module);
    case wsInsp:
        return std::make_unique<InspForm>(m_module);
    // Step 3 and numbers a module adds itself end here unless a derived factory handles them
    // first.
    default:
        return nullptr;
    }
}

// The step is ignored: every page keeps its state unless a derived factory decides otherwise.
bool PageFactory::keepsPageState(int16_t) const
{
    return true;
}

} // namespace tmpl
