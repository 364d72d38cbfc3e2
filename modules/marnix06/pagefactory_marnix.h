#pragma once
// The long-weld module's pages: its own probe page, scan set-up page,
// location and swivel monitors; the template's pages for the other steps.
#include <pagefactory.h>

namespace marnix06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace marnix06
