#pragma once
// The expert module's pages: its own object, inspection-data and probe
// pages, the template's for steps 5 to 8; the pre-set-up page (9) and the
// on-line imaging window (10) have no page yet.
#include <pagefactory.h>

namespace calden06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace calden06
