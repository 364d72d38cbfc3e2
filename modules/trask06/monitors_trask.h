#pragma once
// The nozzle module's monitors: the X-value location monitor with the
// nozzle's sketch, and the template's swivel monitor on the angle exactly as
// the position control reads it (no side of the weld).
#include <sviwform.h>
#include <xvaluelocationform.h>

namespace trask06 {

class LocationForm : public tmpl::XValueLocationForm {
    Q_OBJECT

public:
    explicit LocationForm(tmpl::Module& module = tmpl::thisModule());
    ~LocationForm() override;

protected:
    QImage Sketch() const override;
};

class SviwForm : public tmpl::SviwForm {
    Q_OBJECT

public:
    explicit SviwForm(tmpl::Module& module = tmpl::thisModule());
    ~SviwForm() override;

protected:
    bool correctsForWeldSide() const override { return false; }
};

} // namespace trask06
