/*
 * Puts two more pages into the template's wizard by overriding its step tables. The step overrides
 * answer for the steps they change and pass the rest to tmpl::frmBack, so the template's order
 * holds elsewhere.
 */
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

// The template's steps up to the swivel monitor, then the pre-set-up page
// and the on-line window; the coupling monitor is left without firing again.
std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsCoupling:
        return Transition{wsLocation, T::Page, {}};
    case wsSviw:
        return Transition{esRoot, T::Page, {}};
    case esRoot:
        return Transition{esInsp, T::Page, {}};
    default:
        return tmpl::frmBack::NextStepOf(step);
    }
}

// Mirrors the two added steps of NextStepOf, so change both together; wsCoupling has no case here
// and goes back as the template says.
std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case esRoot:
        return Transition{wsSviw, T::Page, {}};
    case esInsp:
        return Transition{esRoot, T::Page, {}};
    default:
        return tmpl::frmBack::BackStepOf(step);
    }
}

// Unlike the step tables this one does not fall back to the template: a step without a case,
// esRoot among them, gets None, so a new page that needs the instrument must be listed here.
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
