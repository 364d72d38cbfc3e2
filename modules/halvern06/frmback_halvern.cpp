#include "frmback_halvern.h"

#include "pagefactory_halvern.h"

#include <inspector.h>

namespace halvern06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

// The template's steps up to the swivel monitor carry the same numbers (its
// swivel monitor's 8 and imaging window's 9 are the probe width's and the
// swivel monitor's here); only the way to and from step 10 is added.
std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    if (step == hsSviw)
        return Transition{hsInsp, Transition::Target::Page, {}};
    return tmpl::frmBack::NextStepOf(step);
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    if (step == hsInsp)
        return Transition{hsSviw, Transition::Target::Page, {}};
    return tmpl::frmBack::BackStepOf(step);
}

tmpl::WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    using HandOver = tmpl::WizardPage::InstrumentHandOver;
    switch (step) {
    case tmpl::wsProbe:
    case tmpl::wsSetup:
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

#include "moc_frmback_halvern.cpp"
