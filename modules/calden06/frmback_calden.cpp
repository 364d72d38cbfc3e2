#include "frmback_calden.h"

#include <inspector.h>
#include <pagefactory.h>

namespace calden06 {

using tmpl::wsCoupling;
using tmpl::wsInspData;
using tmpl::wsLocation;
using tmpl::wsObject;
using tmpl::wsProbe;
using tmpl::wsSetup;
using tmpl::wsSviw;

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsObject:
        return Transition{wsInspData, T::Page, {}};
    case wsInspData:
        return Transition{wsInspData, T::LargeWindow, {}};
    case wsProbe:
        return Transition{wsSetup, T::Page, {}};
    case wsSetup:
        return Transition{wsCoupling, T::Page, true};
    case wsCoupling:
        return Transition{wsLocation, T::Page, {}};
    case wsLocation:
        return Transition{wsSviw, T::Page, {}};
    case wsSviw:
        return Transition{esRoot, T::Page, {}};
    case esRoot:
        return Transition{esInsp, T::Page, {}};
    default:
        return std::nullopt;
    }
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsInspData:
        return Transition{wsObject, T::Page, {}};
    case wsProbe:
        return Transition{wsProbe, T::LargeWindow, {}};
    case wsSetup:
        return Transition{wsProbe, T::Page, {}};
    case wsCoupling:
        return Transition{wsSetup, T::Page, false};
    case wsLocation:
        return Transition{wsCoupling, T::Page, {}};
    case wsSviw:
        return Transition{wsLocation, T::Page, {}};
    case esRoot:
        return Transition{wsSviw, T::Page, {}};
    case esInsp:
        return Transition{esRoot, T::Page, {}};
    default:
        return std::nullopt;
    }
}

tmpl::WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    using HandOver = tmpl::WizardPage::InstrumentHandOver;
    switch (step) {
    case wsProbe:
    case wsSetup:
        return HandOver::BeforeNotifier;
    case esInsp:
        return HandOver::AfterNotifier;
    default:
        return HandOver::None;
    }
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace calden06

#include "moc_frmback_calden.cpp"
