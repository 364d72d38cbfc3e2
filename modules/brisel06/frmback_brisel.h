#pragma once
// The plate-crossing wizard controller: the template's, whose step from the
// scan set-up into the coupling monitor loads the monitor before firing is
// switched on (and attaches and shows it after).
#include <frmback.h>

namespace brisel06 {

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
};

// Module::showWizard of the plate-crossing module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace brisel06
