#pragma once
// The nozzle module's pages: its location and swivel monitors; the
// template's object, inspection data and coupling pages. The probe, scan
// set-up and on-line imaging steps have no page yet (the wizard stays).
#include <pagefactory.h>

namespace trask06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace trask06
