#pragma once
// The planar wizard controller: the template's, whose move from the coupling
// monitor to the location monitor leaves firing as it is, whose answers to
// the instrument's large window leave the stop of firing to HidePRWindow
// (the identity says so), and whose special picture is the module's capital I.
#include <frmback.h>

namespace golith06 {

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
    QImage SpecialPicture() const override;
};

// Module::showWizard of the planar module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace golith06
