#include "frmback_halvern.h"

#include "pagefactory_halvern.h"

#include <inspector.h>

namespace halvern06 {

using tmpl::wsCoupling;
using tmpl::wsInspData;
using tmpl::wsLocation;
using tmpl::wsObject;
using tmpl::wsProbe;
using tmpl::wsSetup;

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
        return Transition{wsLocation, T::Page, true};
    case wsLocation:
        return Transition{hsProbeWidth, T::Page, {}};
    case hsProbeWidth:
        return Transition{hsSviw, T::Page, {}};
    case hsSviw:
        return Transition{hsInsp, T::Page, {}};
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
    case hsProbeWidth:
        return Transition{wsLocation, T::Page, {}};
    case hsSviw:
        return Transition{hsProbeWidth, T::Page, {}};
    case hsInsp:
        return Transition{hsSviw, T::Page, {}};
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
    case hsInsp:
        return HandOver::AfterNotifier;
    default:
        return HandOver::None;
    }
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace halvern06
