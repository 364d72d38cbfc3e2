#pragma once
// The corrosion wizard controller: the combined-scanning family's, with one
// road (object, inspection data, the instrument's panel, probe, set-up,
// coupling and location monitors, the on-line map window as step 8) and the
// hidden colour strip IColScale1 and read-out label Command1 that the
// on-line map window places and fills.
#include <cscan_frmback.h>

namespace forms {
class Label;
}

namespace wexley06 {

enum WexleyStep : int16_t {
    wxObject = tmpl::wsObject,
    wxInspData = tmpl::wsInspData,
    wxProbe = tmpl::wsProbe,
    wxSetup = tmpl::wsSetup,
    wxCoupling = tmpl::wsCoupling,
    wxLocation = tmpl::wsLocation,
    wxInsp = 8, // the on-line map window
};

class frmBack : public tmpl::cscan::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
    std::optional<Transition> BackStepOf(int16_t step) const override;
    tmpl::WizardPage::InstrumentHandOver InstrumentHandOverOf(int16_t step) const override;

    // The read-out strip of the on-line map window.
    forms::Label* Command1 = nullptr;

protected:
    void design() override;
};

// Module::showWizard of the corrosion module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace wexley06
