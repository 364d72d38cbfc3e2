/*
 * Runs the template's wizard with one step changed: the coupling monitor leads straight to the
 * location page, while every other step is left to the base class.
 */
#include "frmback_trask.h"

#include <inspector.h>

namespace trask06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    if (step == tmpl::wsCoupling)
        return Transition{tmpl::wsLocation, Transition::Target::Page, {}};
    return tmpl::frmBack::NextStepOf(step);
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace trask06

#include "moc_frmback_trask.cpp"
