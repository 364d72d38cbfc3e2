#pragma once
// The planar module's location and coupling monitors. The location monitor
// is the X-value monitor showing the probe's distance from the zero, L minus
// zero (the zero is the L reading less the X-value), over the module's
// sketch. The coupling monitor is the template's with the module's sketch,
// its hidden buttons moved out of sight in pixels, and hot key 7 from a
// control outside its ring going to Coupling Monitor OFF.
#include <couplingform.h>
#include <xvaluelocationform.h>

namespace golith06 {

class LocationForm : public tmpl::XValueLocationForm {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

    // Two side views of a butt-welded plate, the microphone bar and the
    // probe at its X-value from the weld: 533 x 175 pixels.
    static QImage PlanarLocationSketch();

protected:
    void design() override;
    float ReadoutSign() const override { return -1; }
    QImage Sketch() const override { return PlanarLocationSketch(); }
};

class CouplingForm : public tmpl::CouplingForm {
    Q_OBJECT

public:
    explicit CouplingForm(tmpl::Module& module = tmpl::thisModule());
    ~CouplingForm() override;

    // The probe and a second transducer on a butt-welded plate: 267 x 188 pixels.
    static QImage PlanarCouplingSketch();

protected:
    void design() override;
    void Form_Resize() override;
    QString focusFallback() const override { return QStringLiteral("CmdButton1"); }
};

} // namespace golith06
