/*
 * Reuses the template's probe page with its own button places. design first lets the base create
 * the controls and connect them, since the moves and the disconnecting of the captions' clicks
 * need both.
 */
#include "probeform_halvern.h"

#include <forms/controls.h>

namespace halvern06 {

ProbeForm::ProbeForm(tmpl::Module& module) : tmpl::ProbeForm(module) {}
ProbeForm::~ProbeForm() = default;

void ProbeForm::design()
{
    tmpl::ProbeForm::design();
    controlNamed(QStringLiteral("CmdButton1"))->Move(45, 2025, 1395, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(4875, 2025, 1395, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(45, 3570, 1395, 525);
    // No caption of this page reacts to a click.
    for (forms::Label* caption : {Label1, Label2, Label3, Label4, Label5, Label6})
        QObject::disconnect(caption, &forms::Control::Click, this, nullptr);
}

} // namespace halvern06

#include "moc_probeform_halvern.cpp"
