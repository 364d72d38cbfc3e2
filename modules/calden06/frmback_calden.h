#pragma once
// The expert wizard controller: the template's with the raw-data B-scan
// pre-set-up page as step 9 and the on-line imaging window as step 10,
// firing switched on only on the way into the coupling monitor, and answers
// to the instrument's large window that leave the stopping of firing to
// HidePRWindow.
#include <frmback.h>

namespace calden06 {

enum ExpertStep : int16_t {
    esRoot = 9,  // frmRoot, the raw-data B-scan pre-set-up page
    esInsp = 10, // InspForm, the on-line imaging window
};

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

// Module::showWizard of the expert module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace calden06
