#pragma once
// The plate-crossing module's pages: its own object page, scan set-up page
// and probe location monitor; the template's pages for the other steps.
#include <pagefactory.h>

namespace brisel06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace brisel06
