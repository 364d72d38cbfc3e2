/*
 * Runs the template's wizard with one transition changed: the step out of the scan set-up fires
 * after loading.
 */
#include "frmback_brisel.h"

#include <inspector.h>

namespace brisel06 {

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    std::optional<Transition> t = tmpl::frmBack::NextStepOf(step);
    // An empty transition is passed on as it is; the flag is set on the copy returned here.
    if (t && step == tmpl::wsSetup)
        t->fireAfterLoad = true;
    return t;
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace brisel06

#include "moc_frmback_brisel.cpp"
