#pragma once
// The planar module's pages: the template's object page, probe page and
// coupling monitor, the module's inspection data page and swivel monitor;
// the set-up, location and imaging steps have no page yet.
#include <pagefactory.h>

namespace golith06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace golith06
