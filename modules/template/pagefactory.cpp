#include "pagefactory.h"

#include "inspdataform.h"
#include "inspform.h"
#include "objform.h"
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
        return nullptr;
    case wsSetup:
        return nullptr;
    case wsCoupling:
        return nullptr;
    case wsLocation:
        return nullptr;
    case wsSviw:
        return nullptr;
    case wsInsp:
        return std::make_unique<InspForm>(m_module);
    default:
        return nullptr;
    }
}

bool PageFactory::keepsPageState(int16_t) const
{
    return true;
}

} // namespace tmpl
