#pragma once
// The combined flat module's pages: its own set-up page, location monitor
// and on-line map windows, the family's others.
#include <cscan_locationform.h>
#include <pagefactory_vendal.h>

namespace ostrum06 {

// The location monitor of a flat object: the position control gets no pipe
// mode and no curvature.
class LocationForm : public tmpl::cscan::LocationForm {
    Q_OBJECT

public:
    using tmpl::cscan::LocationForm::LocationForm;

protected:
    void HandObjectShape(float factor) override { (void)factor; }
};

class PageFactory : public vendal06::PageFactory {
public:
    using vendal06::PageFactory::PageFactory;

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace ostrum06
