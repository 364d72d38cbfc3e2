#pragma once
// The flat module's stored-data views: the family's pages, but the set-up
// page without the curvature column, and the colouring dialog opening at the
// bottom edge of the screen.
#include <frmcolor.h>
#include <ppsetup_cscan.h>
#include <ppwindow.h>

#include <memory>

namespace ostrum06 {

// The stored scan set-up: scan index, region width, base, coupling monitor,
// region depth and thickness.
class PPSetup : public tmpl::cscan::PPSetup {
    Q_OBJECT

public:
    using tmpl::cscan::PPSetup::PPSetup;

protected:
    void design() override;
};

class frmColor : public vendal06::frmColor {
    Q_OBJECT

public:
    using vendal06::frmColor::frmColor;

protected:
    // Its bottom edge on the screen's.
    double openingTop(double height) const override;
};

// The page of the given kind for a window of this module.
std::unique_ptr<tmpl::PPInfoPage> NewInfoPage(tmpl::Module& module, tmpl::PPPage page);

} // namespace ostrum06
