#pragma once
// The floor-map wizard controller: the template's with the module's five
// steps. The instrument's large panel is step 1 and its special button leads
// on to the set-up page; its close request ends the module. Firing runs in
// every step but the set-up page's.
#include <frmback.h>
#include <pagefactory.h>

namespace nerrin06 {

enum NerrinStep : int16_t {
    nsPanel = 1,    // the instrument's large panel
    nsSetup = 2,    // SetupForm
    nsLocation = 3, // LocationForm
    nsSviw = 4,     // SviwForm
    nsInsp = 5,     // InspForm
};

// The module's pages by step; a step whose page is not there yet gives none.
class PageFactory : public tmpl::PageFactory {
public:
    using tmpl::PageFactory::PageFactory;
    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

class frmBack : public tmpl::frmBack {
    Q_OBJECT

public:
    using tmpl::frmBack::frmBack;

    std::optional<Transition> NextStepOf(int16_t step) const override;
    std::optional<Transition> BackStepOf(int16_t step) const override;
    // The set-up page and the on-line window receive the instrument after the notifier.
    tmpl::WizardPage::InstrumentHandOver InstrumentHandOverOf(int16_t step) const override;

public slots:
    // The large panel first, then both position inputs off and no noise.
    void tmrStart_Timer() override;

protected:
    // Notification 100: the module ends.
    void AnswerClose() override;
    // Notification 101: on to the set-up page (hiding the panel stops firing).
    void AnswerSpecial() override;
};

// Module::showWizard of the floor-map module.
void ShowWizard(tmpl::Inspector& inspector);

} // namespace nerrin06
