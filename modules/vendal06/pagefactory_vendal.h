#pragma once
// The combined C-scan module's pages: its text pages, the family's probe page
// and location monitor, the template's coupling monitor.
#include <pagefactory.h>

namespace vendal06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace vendal06
