#pragma once
// The expert swivel monitor: the template's, showing the position control's
// raw angle (no correction by the probe's side of the weld), with hot key 7
// leading from a control outside its cycle to the stop button.
#include <sviwform.h>

namespace calden06 {

class SviwForm : public tmpl::SviwForm {
    Q_OBJECT

public:
    explicit SviwForm(tmpl::Module& module = tmpl::thisModule()) : tmpl::SviwForm(module) {}

protected:
    bool correctsForWeldSide() const override { return false; }
    QString focusFallback() const override { return QStringLiteral("CmdButton2"); }
};

} // namespace calden06
