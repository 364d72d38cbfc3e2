#pragma once
// The nozzle wizard controller: the template's, but firing is switched on
// once on the way, from the scan set-up page to the coupling monitor, and not
// again from the coupling monitor to the location monitor.
#include <frmback.h>

namespace trask06 {

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
};

// Module::showWizard of the nozzle module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace trask06
