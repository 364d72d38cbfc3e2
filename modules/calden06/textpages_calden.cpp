/*
 * Runs the buttons of two wizard pages in two stages: a click stores an action code in
 * m_pendingKey and starts the deferral timer, then the tick stops the timer and calls the matching
 * step on m_appNotifier. The stored code is not cleared afterwards, so it is the timer's enabled
 * state that tells whether an action is waiting.
 */
#include "textpages_calden.h"

#include "mynotifier.h"

#include <forms/timer.h>

namespace calden06 {

namespace {

// A page button's action, noted for the deferral timer.
void note(tmpl::WizardPage& page, int16_t& pending, int16_t action)
{
    // One slot for the action: a second click before the tick replaces the first.
    pending = action;
    if (forms::Timer* t = page.deferralTimer())
        t->setEnabled(true);
}

// The tick's part every page shares: nothing while the timer is off, else off.
bool ticked(const tmpl::WizardPage& page)
{
    forms::Timer* t = page.deferralTimer();
    if (!t || !t->Enabled())
        return false;
    // Off before the caller acts, so one click gives one step.
    t->setEnabled(false);
    return true;
}

} // namespace

ObjForm::ObjForm(tmpl::Module& module) : tmpl::ObjForm(module) {}
ObjForm::~ObjForm() = default;

void ObjForm::CmdButton1_Click()
{
    note(*this, m_pendingKey, tmpl::hkExit);
}

void ObjForm::CmdButton2_Click()
{
    note(*this, m_pendingKey, tmpl::hkNext);
}

void ObjForm::DeferralTimer_Timer()
{
    // ticked() stands first so that the timer goes off even when there is no notifier.
    if (!ticked(*this) || !m_appNotifier)
        return;
    if (m_pendingKey == tmpl::hkNext)
        m_appNotifier->DoNextStep();
    else if (m_pendingKey == tmpl::hkExit)
        m_appNotifier->DoExitApp();
}

InspDataForm::InspDataForm(tmpl::Module& module) : tmpl::InspDataForm(module) {}
InspDataForm::~InspDataForm() = default;

void InspDataForm::CmdButton1_Click()
{
    note(*this, m_pendingKey, tmpl::kDeferredBack);
}

void InspDataForm::CmdButton2_Click()
{
    note(*this, m_pendingKey, tmpl::hkNext);
}

void InspDataForm::CmdButton3_Click()
{
    note(*this, m_pendingKey, tmpl::hkExit);
}

void InspDataForm::Command1_Click()
{
    DetachKeyboard();
    if (m_appNotifier)
        m_appNotifier->DoBackStep();
}

void InspDataForm::DeferralTimer_Timer()
{
    if (!ticked(*this) || !m_appNotifier)
        return;
    switch (m_pendingKey) {
    case tmpl::hkNext:
        DetachKeyboard();
        m_appNotifier->DoNextStep();
        break;
    case tmpl::hkExit:
        DetachKeyboard();
        m_appNotifier->DoExitApp();
        break;
    case tmpl::kDeferredBack:
        // Shares Escape's path, which detaches the keyboard itself.
        Command1_Click();
        break;
    default:
        break;
    }
}

} // namespace calden06

#include "moc_textpages_calden.cpp"
