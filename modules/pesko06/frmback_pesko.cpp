/*
 * Steers the TOFD wizard from page to page. Two tables give the way on and the way back for a
 * step, and the page factory builds the page for it. The way on runs from object and inspection
 * data through the instrument's large window to probe, set-up, location and the on-line view, and
 * the way back mirrors it. Beside this, a one-shot timer armed at load ends the first firing and
 * quiets the board.
 */
#include "frmback_pesko.h"

#include "inspform_tofd.h"
#include "locationform_pesko.h"
#include "probeform_pesko.h"
#include "setupform_pesko.h"

#include <inspector.h>
#include <moduleclass.h>
#include <module1.h>

#include <com/dispatch.h>
#include <forms/msgbox.h>
#include <forms/timer.h>
#include <instrument/interface/dravik36.h>

namespace pesko06 {

using tmpl::wsInspData;
using tmpl::wsObject;
using tmpl::wsProbe;
using tmpl::wsSetup;

std::unique_ptr<tmpl::WizardPage> PageFactory::createPage(int16_t step)
{
    switch (step) {
    case wsObject:
    case wsInspData:
        return tmpl::PageFactory::createPage(step);
    case wsProbe:
        return std::make_unique<ProbeForm>(module());
    case wsSetup:
        return std::make_unique<SetupForm>(module());
    case tsLocation:
        return std::make_unique<LocationForm>(module());
    case tsInsp:
        return std::make_unique<InspForm>(module());
    default:
        // An unknown step gives an empty pointer, not an error.
        return nullptr;
    }
}

frmBack::frmBack(tmpl::Module& module, std::unique_ptr<tmpl::PageFactory> factory)
    : tmpl::frmBack(module, std::move(factory))
{
}

frmBack::~frmBack() = default;

void frmBack::design()
{
    tmpl::frmBack::design();
    tmrShutUp = add<forms::Timer>(QStringLiteral("tmrShutUp"));
    tmrShutUp->setInterval(1000);
    // Kept off until Form_Load, so the 1000 ms count from the start of firing and not from the
    // building of the form.
    tmrShutUp->setEnabled(false);
    connect(tmrShutUp, &forms::Timer::Tick, this, &frmBack::tmrShutUp_Timer);
}

void frmBack::Form_Load()
{
    tmpl::frmBack::Form_Load();
    m_dravik->Fire(vb::True);
    tmrShutUp->setEnabled(true);
}

void frmBack::QuietBoard()
{
    // Without an inspector there is no board to set, so the call does nothing.
    if (!m_inspector)
        return;
    m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_inspector->OutputNoiseLevel(0);
}

void frmBack::tmrStart_Timer()
{
    // Tested before the base call, so a late tick of a stopped timer runs neither the base's work
    // nor QuietBoard().
    if (!tmrStart->Enabled())
        return;
    tmpl::frmBack::tmrStart_Timer();
    QuietBoard();
}

void frmBack::tmrShutUp_Timer()
{
    if (!tmrShutUp->Enabled())
        return;
    // Switched off before the board calls, which makes the timer one-shot: a further tick stops at
    // the check above.
    tmrShutUp->setEnabled(false);
    // Noise first here, unlike the first page's timer.
    if (m_inspector) {
        m_inspector->OutputNoiseLevel(0);
        m_inspector->EnableAngle(vb::False);
        m_inspector->EnableCoordinate(vb::False);
    }
    // Tested apart from the inspector, so firing ends even when no inspector is attached.
    if (m_dravik)
        m_dravik->Fire(vb::False);
}

std::optional<frmBack::Transition> frmBack::NextStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsObject:
        return Transition{wsInspData, T::Page, {}};
    case wsInspData:
        // The large window is no page, so the step stays wsInspData while it is open; BackStepOf
        // does the same for wsProbe.
        return Transition{wsInspData, T::LargeWindow, {}};
    case wsProbe:
        return Transition{wsSetup, T::Page, {}};
    case wsSetup:
        // The third value is filled only between set-up and location, true on the way in here and
        // false on the way back; the other transitions leave it empty.
        return Transition{tsLocation, T::Page, true};
    case tsLocation:
        return Transition{tsInsp, T::Page, {}};
    default:
        return std::nullopt;
    }
}

std::optional<frmBack::Transition> frmBack::BackStepOf(int16_t step) const
{
    using T = Transition::Target;
    switch (step) {
    case wsInspData:
        return Transition{wsObject, T::Page, {}};
    case wsProbe:
        return Transition{wsProbe, T::LargeWindow, {}};
    case wsSetup:
        return Transition{wsProbe, T::Page, {}};
    case tsLocation:
        return Transition{wsSetup, T::Page, false};
    case tsInsp:
        return Transition{tsLocation, T::Page, {}};
    default:
        return std::nullopt;
    }
}

tmpl::WizardPage::InstrumentHandOver frmBack::InstrumentHandOverOf(int16_t step) const
{
    using HandOver = tmpl::WizardPage::InstrumentHandOver;
    // The location page falls to the default and gets no hand-over, although it lies between pages
    // that do.
    switch (step) {
    case wsProbe:
    case wsSetup:
        return HandOver::BeforeNotifier;
    case tsInsp:
        return HandOver::AfterNotifier;
    default:
        return HandOver::None;
    }
}

void frmBack::AnswerSpecial()
{
    if (m_dravik->Display()->Value() == kDisplayRf)
        return tmpl::frmBack::AnswerSpecial();
    // The box is modal: the hot keys must not reach the pages behind it.
    const com::Ref<com::IUnknown> keys = m_inspector ? m_inspector->HKMan() : com::Ref<com::IUnknown>();
    // This guard lives to the end of the method and so spans the whole message box; a temporary
    // would end before the box opened.
    const tmpl::HotKeysAtRest resting(com::qobjectOf(keys.get()));
    forms::MsgBox(tmpl::LangString(m_module.context(), 947), forms::vbExclamation | forms::vbOKOnly,
                  tmpl::kSystemTitle);
}

void ShowWizard(tmpl::Inspector& inspector)
{
    tmpl::OpenWizard(inspector, new frmBack(inspector.module()));
}

} // namespace pesko06

#include "moc_frmback_pesko.cpp"
