#pragma once
// The planar module's pages: the template's object and probe pages, the
// module's inspection data page and its coupling, location and swivel
// monitors; the set-up and imaging steps have no page yet.
#include <pagefactory.h>

namespace golith06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace golith06
