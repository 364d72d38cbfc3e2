#include "couplingform_halvern.h"

#include <inspector.h>

#include <forms/controls.h>

namespace halvern06 {

CouplingForm::CouplingForm(tmpl::Module& module) : tmpl::CouplingForm(module) {}
CouplingForm::~CouplingForm() = default;

void CouplingForm::design()
{
    tmpl::CouplingForm::design();
    // This module's buttons stand in one row of equal widths.
    controlNamed(QStringLiteral("CmdButton4"))->Move(180, 4665, 1410, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(1875, 4665, 1410, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(3315, 4665, 1410, 525);
}

void CouplingForm::Form_Paint()
{
    // Only a paint of the window itself: a button repainting its focus is none.
    if (paintReachesForm())
        focus("CmdButton2");
}

void CouplingForm::CmdButton4_Click()
{
    m_inspector->OutputNoiseLevel(0);
    m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_appNotifier->DoExitApp();
}

} // namespace halvern06

#include "moc_couplingform_halvern.cpp"
