/*
 * Drives the floor-map wizard from the instrument's panel through four pages to the on-line map.
 * tmrStart_Timer opens the panel; from there AnswerSpecial leads to the set-up page and
 * AnswerClose ends the module. Later moves follow the tables in NextStepOf and BackStepOf, and
 * PageFactory makes the page that belongs to a step.
 */
#include "frmback_nerrin.h"

#include "inspform_nerrin.h"
#include "locationform_nerrin.h"
#include "setupform_nerrin.h"
#include "sviwform_nerrin.h"

#include <inspector.h>

#include <forms/screen.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>

namespace nerrin06 {

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case nsSetup:
        return std::make_unique<SetupForm>(module());
    case nsLocation:
        return std::make_unique<LocationForm>(module());
    case nsSviw:
        return std::make_unique<SviwForm>(module());
    case nsInsp:
        return std::make_unique<InspForm>(module());
    default:
        return nullptr;
    }
}

void frmBack::tmrStart_Timer()
{
    if (!tmrStart->Enabled())
        return;
    // Off before DoEvents, which could otherwise deliver another tick and open the panel twice.
    tmrStart->setEnabled(false);
    forms::DoEvents();
    m_step = nsPanel;
    OpenLargeWindow();
    if (m_inspector) {
        m_inspector->EnableAngle(vb::False);
        m_inspector->EnableCoordinate(vb::False);
        m_inspector->OutputNoiseLevel(0);
    }
}

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    using T = Transition::Target;
    // The panel has no entry, as AnswerSpecial leads on from it, and nsInsp has none as the last
    // step. The third value is true here, false on the way back from nsLocation to nsSetup and
    // empty elsewhere.
    switch (step) {
    case nsSetup:
        return Transition{nsLocation, T::Page, true};
    case nsLocation:
        return Transition{nsSviw, T::Page, {}};
    case nsSviw:
        return Transition{nsInsp, T::Page, {}};
    default:
        return std::nullopt;
    }
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case nsSetup:
        return Transition{nsPanel, T::LargeWindow, {}};
    case nsLocation:
        return Transition{nsSetup, T::Page, false};
    case nsSviw:
        return Transition{nsLocation, T::Page, {}};
    case nsInsp:
        return Transition{nsSviw, T::Page, {}};
    default:
        return std::nullopt;
    }
}

tmpl::WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    using HandOver = tmpl::WizardPage::InstrumentHandOver;
    return step == nsSetup || step == nsInsp ? HandOver::AfterNotifier : HandOver::None;
}

void frmBack::AnswerClose()
{
    forms::Screen.setMousePointer(forms::vbHourglass);
    if (m_inspector)
        m_inspector->OutputNoiseLevel(0);
    m_dravik->HidePRWindow();
    m_dravik->Fire(vb::False);
    // Both links are cut before DoExitApp, so the instrument holds neither while the module ends.
    m_dravik->setHotKeyManager({});
    m_dravik->setNotifyObject({});
    m_appNotifier->DoExitApp();
    forms::Screen.setMousePointer(forms::vbDefault);
}

void frmBack::AnswerSpecial()
{
    // Checked while the panel is still open: if there is no set-up page, the user stays on the
    // panel.
    if (!ensurePage(nsSetup))
        return;
    LeaveLargeWindow();
    OpenPage(nsSetup);
    forms::Screen.setMousePointer(forms::vbDefault);
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace nerrin06

#include "moc_frmback_nerrin.cpp"
