/*
 * Lets the special button take effect only when the instrument's setup passes three checks.
 * AnswerSpecial asks FailedSetupCheck for a message, and an empty one hands control to the
 * template's controller. CheckGateA gathers the read-outs and leaves the arithmetic to
 * GateAOverlapsDisplay, which needs no instrument.
 */
#include "cscan_frmback.h"

#include "inspector.h"

#include <com/dispatch.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <instrument/interface/dravik36.h>

namespace tmpl::cscan {

namespace {

// The hot-key manager's Suspend and Resume (the frame of a module's box).
enum HotKeyFrame : int { hkResume = 1, hkSuspend = 2 };

constexpr float kDisplayFft = 4;

float valueOf(const com::Ref<dravik36::_PRProperty>& p)
{
    // A property that is not there reads as 0, so a missing gate switch or width counts as a gate
    // that is off.
    return p ? p->Value() : 0.0f;
}

} // namespace

bool GateAOverlapsDisplay(const GateASetup& s)
{
    if (s.aSwitch == 0 || s.aWidth == 0)
        return false;
    // Velocity times a delay in µs over 2000: the one-way sound path in the gates' unit.
    const float displayStart = float(float(s.velocity * s.displayDelay) / 2000.0f);
    const float displayEnd = float(s.range + displayStart);
    const float gateStart = float(float(float(s.velocity * s.probeDelay) / 2000.0f) + s.aStart);
    const float gateEnd = float(s.aWidth + gateStart);
    // Velocity 6000, display delay 10 and range 50 show 30 to 80. With probe delay 5, start 10 and
    // width 10 the gate runs from 25 to 35 and overlaps. With width 5 it ends at 30, only touches
    // the display and does not count.
    return gateEnd > displayStart && gateStart < displayEnd;
}

bool frmBack::CheckGateA() const
{
    if (!m_dravik)
        return false;
    GateASetup s;
    s.aSwitch = valueOf(m_dravik->ASwitch());
    s.aWidth = valueOf(m_dravik->AWidth());
    // A gate that is off settles the answer, so the other five read-outs are not fetched.
    if (s.aSwitch == 0 || s.aWidth == 0)
        return false;
    s.aStart = valueOf(m_dravik->AStart());
    s.velocity = valueOf(m_dravik->USVelocity());
    s.probeDelay = valueOf(m_dravik->ProbeDelay());
    s.displayDelay = valueOf(m_dravik->DisplayDelay());
    s.range = valueOf(m_dravik->Range());
    return GateAOverlapsDisplay(s);
}

QString frmBack::FailedSetupCheck() const
{
    if (valueOf(m_dravik->Display()) == kDisplayFft)
        return QStringLiteral("The Inspection cannot be performed while in FFT Mode");
    if (valueOf(m_dravik->Angle()) != 0)
        return QStringLiteral("Probe Angle must be set to Zero");
    if (!CheckGateA())
        return QStringLiteral("Gate A is not set up properly");
    return {};
}

void frmBack::AnswerSpecial()
{
    const QString failed = FailedSetupCheck();
    if (failed.isEmpty()) {
        tmpl::frmBack::AnswerSpecial();
        return;
    }
    // The large window stays open and the step as it is.
    QObject* keys = m_inspector ? com::qobjectOf(m_inspector->HKMan().get()) : nullptr;
    // The same object is resumed after the box, so suspend and resume stay paired.
    if (keys)
        com::invoke(keys, hkSuspend, com::CallKind::Method);
    forms::MsgBox(failed, forms::vbExclamation, kSystemTitle);
    if (keys)
        com::invoke(keys, hkResume, com::CallKind::Method);
}

} // namespace tmpl::cscan

#include "moc_cscan_frmback.cpp"
