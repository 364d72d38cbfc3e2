#pragma once
// The combined C-scan wizard controller: the combined-scanning family's, with
// the two roads the set-up page's method chooses (pulse echo: coupling
// monitor, location monitor, the map window on Tarrant; attenuation: the
// location monitor, the map window on Selvane), and the on-line colour
// scale Lornet1, the legend strip Picture2 and the read-out strip Picture6
// that the set-up page and the on-line windows use.
#include <cscan_frmback.h>

#include <controls/input/lornet/interface/lornet.h>

namespace forms {
class PictureBox;
}

namespace vendal06 {

// The wizard's steps: the template's up to the coupling and location
// monitors, then the two on-line windows.
enum VendalStep : int16_t {
    vsObject = tmpl::wsObject,
    vsInspData = tmpl::wsInspData,
    vsProbe = tmpl::wsProbe,
    vsSetup = tmpl::wsSetup,
    vsCoupling = tmpl::wsCoupling, // pulse echo; the location monitor on the attenuation road
    vsLocation = tmpl::wsLocation, // pulse echo
    vsInsp = 8,                    // the pulse-echo map window
    vsSelvane = 9,                 // the attenuation map window
};

class frmBack : public tmpl::cscan::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
    std::optional<Transition> BackStepOf(int16_t step) const override;
    // The set-up page commits the method its Next follows.
    bool leavesPageBeforeNextStep(int16_t step) const override { return step == vsSetup; }
    tmpl::WizardPage::InstrumentHandOver InstrumentHandOverOf(int16_t step) const override;

    com::Ref<lornet::_DLornet> Lornet1;
    forms::PictureBox* Picture2 = nullptr;
    forms::PictureBox* Picture6 = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    // The colour scale goes with the module.
    void QueryUnloadHook() override;

private:
    bool attenuation() const;
};

// Module::showWizard of the combined C-scan module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace vendal06
