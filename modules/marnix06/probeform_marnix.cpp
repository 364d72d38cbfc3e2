/*
 * Lets the template lay out the probe page, then moves three buttons and cuts the caption's click.
 * The base design has to run first, as the later steps look up its controls and connections.
 */
#include "probeform_marnix.h"

#include <forms/controls.h>

namespace marnix06 {

ProbeForm::ProbeForm(tmpl::Module& module) : tmpl::ProbeForm(module) {}
ProbeForm::~ProbeForm() = default;

void ProbeForm::design()
{
    tmpl::ProbeForm::design();
    controlNamed(QStringLiteral("CmdButton1"))->Move(15, 2025, 1425, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(4875, 2025, 1425, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(15, 3570, 1425, 525);
    // "Select Probe:" takes no click here.
    QObject::disconnect(Label1, &forms::Control::Click, this, nullptr);
}

} // namespace marnix06

#include "moc_probeform_marnix.cpp"
