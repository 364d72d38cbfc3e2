#pragma once
// The nozzle module's pages: its scan set-up page, its location and swivel
// monitors and its on-line imaging window; the template's object,
// inspection data, probe and coupling pages.
#include <pagefactory.h>

namespace trask06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace trask06
