#pragma once
// The TOFD wizard controller: the template's with the module's steps (no
// coupling or swivel monitor: the location monitor is step 6, the on-line
// view step 7), DGS off, the pulser fired for the first second after the
// load, firing on only from the location monitor on, and the instrument's
// panel letting the operator on to the probe page only in the RF display.
#include <frmback.h>
#include <pagefactory.h>

namespace forms {
class Timer;
}

namespace pesko06 {

enum TofdStep : int16_t {
    tsLocation = 6, // LocationForm
    tsInsp = 7,     // InspForm
};

// The receiver display's RF mode (Instrument.Display).
inline constexpr float kDisplayRf = 3;

// The module's pages: the template's object and inspection-data pages, the
// module's probe, set-up and location pages; the on-line view has no page yet.
class PageFactory : public tmpl::PageFactory {
public:
    using tmpl::PageFactory::PageFactory;
    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    explicit frmBack(tmpl::Module& module = tmpl::thisModule(), std::unique_ptr<tmpl::PageFactory> factory = {});
    ~frmBack() override;

    std::optional<Transition> NextStepOf(int16_t step) const override;
    std::optional<Transition> BackStepOf(int16_t step) const override;
    tmpl::WizardPage::InstrumentHandOver InstrumentHandOverOf(int16_t step) const override;

    forms::Timer* shutUpTimer() const { return tmrShutUp; }

public slots:
    void tmrStart_Timer() override;
    void tmrShutUp_Timer();

protected:
    void design() override;
    void Form_Load() override;
    void AnswerSpecial() override;
    bool ExitWritesNoise() const override { return false; }

private:
    // The three board settings of the start: no angle, no coordinate, no noise.
    void QuietBoard();

    forms::Timer* tmrShutUp = nullptr;
};

// Module::showWizard of the TOFD module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace pesko06
