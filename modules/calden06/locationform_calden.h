#pragma once
// The expert probe location monitor: the template's X-value monitor reading
// the probe's position along the position control's L axis from the zero the
// operator fixes (L less the probe's X-value), kept in the Inspector for the
// imaging window, with the expert's sketch and layout.
#include <xvaluelocationform.h>

namespace calden06 {

class LocationForm : public tmpl::XValueLocationForm {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

    // A plate with its butt weld from above, the microphone bar along the
    // weld and the probe at its X-value: 537 x 179 pixels.
    static QImage ExpertLocationSketch();

protected:
    void design() override;
    // (L - zero) / factor; the zero is L - X-value.
    float ReadoutSign() const override { return -1; }
    QImage Sketch() const override { return ExpertLocationSketch(); }
};

} // namespace calden06
