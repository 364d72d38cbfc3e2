#pragma once
// The planar swivel monitor: the template's monitor on the position
// control's angle as it reads (no side of the weld, no coordinate read),
// laid out narrower, with the drawing of the swivel angle's sign.
#include <sviwform.h>

namespace golith06 {

class SviwForm : public tmpl::SviwForm {
    Q_OBJECT

public:
    explicit SviwForm(tmpl::Module& module = tmpl::thisModule());
    ~SviwForm() override;

    // The probe from above in front of the weld with its beam straight
    // across (γ=0) and swivelled either way (γ<0, γ>0): 112 x 137 pixels.
    static QImage SwivelSignSketch();

protected:
    void design() override;
    bool correctsForWeldSide() const override { return false; }
};

} // namespace golith06
