/*
 * Moves three of the template probe page's buttons, narrows one limit for probe files and words
 * the message for a failed write.
 */
#include "probeform_golith.h"

#include <forms/controls.h>
#include <forms/msgbox.h>

namespace golith06 {

ProbeForm::ProbeForm(tmpl::Module& module) : tmpl::ProbeForm(module) {}
ProbeForm::~ProbeForm() = default;

void ProbeForm::design()
{
    tmpl::ProbeForm::design();
    controlNamed(QStringLiteral("CmdButton1"))->Move(30, 2025, 1410, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(4905, 2025, 1410, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(30, 3570, 1410, 525);
}

bool ProbeForm::ProbeFileNotWritten()
{
    forms::MsgBox(QStringLiteral("The probe file could not be written! The probe settings were not taken."),
                  forms::vbExclamation | forms::vbOKOnly, tmpl::kSystemTitle);
    return false;
}

tmpl::ProbeLimits ProbeForm::fileLimits() const
{
    // A copy is changed, so limits() itself keeps its own X-value maximum and the other limits are
    // passed on as they are.
    tmpl::ProbeLimits lim = limits();
    lim.xValueMax = 25;
    return lim;
}

} // namespace golith06

#include "moc_probeform_golith.cpp"
