#pragma once
// The planar scan set-up page of a stored inspection: the template's page
// laid out for a plate (no pipe radius; weld thickness and width beside each
// other, the three check boxes under the monitors), "Scan Above Top of Weld"
// in place of the heat-affected zone, the root option as one of the two weld
// icons, closed by Escape as well.
#include <ppsetup.h>

namespace golith06 {

class PPSetup : public tmpl::PPSetup {
    Q_OBJECT

public:
    explicit PPSetup(tmpl::Module& module = tmpl::thisModule());

    void AttachReader(tmpl::Reader& TheReader) override;

    forms::PictureBox* Picture1 = nullptr; // the root option
    forms::CommandButton* Command1 = nullptr; // below the page, closes it too

protected:
    void design() override;
    bool EscapeCloses() const override { return true; }
    bool ShowsPipeRadius() const override { return false; }
    int16_t keptAbove(tmpl::Reader& TheReader) const override;
    int aboveCaption() const override { return 127; }
};

} // namespace golith06
