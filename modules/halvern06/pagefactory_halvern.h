#pragma once
// The transverse-scan module's steps and pages. The wizard has the
// template's steps with the probe width measured between the location and
// swivel monitors, so the last three steps take numbers of their own.
#include <pagefactory.h>

namespace halvern06 {

enum HalvernStep : int16_t {
    hsProbeWidth = 8, // frmProbeWidth
    hsSviw = 9,       // SviwForm
    hsInsp = 10,      // InspForm
};

// The module's pages from the object page to the on-line imaging window.
class PageFactory : public tmpl::PageFactory {
public:
    explicit PageFactory(tmpl::Module& module = tmpl::thisModule());

    std::unique_ptr<tmpl::WizardPage> createPage(int16_t step) override;
};

std::unique_ptr<tmpl::PageFactory> MakePageFactory(tmpl::Module& module);

} // namespace halvern06
