#pragma once
// The corrosion module's pages: the combined-scanning family's text pages,
// probe page and location monitor (in the corrosion module's smaller page),
// the template's coupling monitor and the module's set-up page.
#include <cscan_locationform.h>
#include <pagefactory.h>

namespace wexley06 {

// The family's location monitor in a page 4575 twips high, its three lower
// buttons 1530 wide along its foot.
class LocationForm : public tmpl::cscan::LocationForm {
    Q_OBJECT

public:
    using tmpl::cscan::LocationForm::LocationForm;

protected:
    void design() override;
};

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace wexley06
