#pragma once
// The long-weld wizard controller: the template's, whose answers to the
// instrument's large window leave the stopping of firing to HidePRWindow,
// and which releases the run's weld geometry once the module has closed, so
// that the next start makes a new one.
#include <frmback.h>

namespace marnix06 {

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

protected:
    bool StopsFiringOnAnswer() const override { return false; }
    void QueryUnloadHook() override;
};

// Module::showWizard of the long-weld module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace marnix06
