#pragma once
// The transverse-scan wizard controller: the template's with the probe-width
// step between the location and swivel monitors (steps 8 to 10), the
// instrument handed to the on-line imaging window at step 10, and answers to
// the instrument's large window that leave the stopping of firing to
// HidePRWindow.
#include <frmback.h>

namespace halvern06 {

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
    std::optional<Transition> BackStepOf(int16_t step) const override;
    tmpl::WizardPage::InstrumentHandOver InstrumentHandOverOf(int16_t step) const override;

protected:
    bool StopsFiringOnAnswer() const override { return false; }
};

// Module::showWizard of the transverse-scan module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace halvern06
