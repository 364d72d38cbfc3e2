#pragma once
// The expert module's pages: its own object, inspection-data, probe and
// set-up pages, location and swivel monitors and raw-data B-scan pre-set-up
// page (9), its on-line imaging window (10) and the template's coupling
// monitor (6).
#include <pagefactory.h>

namespace calden06 {

class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace calden06
