// The digitizer's binding to the A-scan control, its menu page and
// enabling, and the gate, freeze and read-out members.
#include "korin34dig.h"

#include "context.h"
#include "korin34dig_util.h"
#include "prmodule.h"

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <vb/variant.h>

namespace dravik36 {

using digitizer::fromZero;
using digitizer::whole;

// Connects the digitizer to an A-scan control and spreads parameter values, menu page and enabled
// state between them. Binding passes on only the TOFD mode before the start; scale, gates, FFT
// window, probe and curvature follow when ApplyAScanSettings is called. A null m_usVelocity stands
// for a parameter set that is not yet built, so members test that one pointer before touching the
// rest. The probe list box also marks the DGS set-up as open or closed: attaching it keeps the
// current settings, detaching it locks or frees parameters depending on m_dgsActive.
void Korin34Dig::setAScan(com::Ref<_DPirel35> control)
{
    // Without this, binding the same control again would deliver its events twice, and a replaced
    // control that others still hold could go on driving this object.
    if (m_ascanEvents)
        QObject::disconnect(m_ascanEvents, nullptr, this, nullptr);
    m_ascanEvents = nullptr;
    m_ascan = std::move(control);
    if (!m_ascan)
        return;
    // A control without a QObject is still bound and started, but raises no events here. The
    // prefix is the one shared by the slots m_ascan_DBMMChange and m_ascan_DBMMCancelled.
    if (QObject* events = com::qobjectOf(m_ascan.get())) {
        com::connectEvents(events, this, u"m_ascan");
        m_ascanEvents = events;
    }
    // The control picks its acquisition routine when it starts.
    m_ascan->setTOFDMode(aScanTOFDMode_);
    m_ascan->StartOperation();
}

// The mode is kept even with no control bound; setAScan hands it over later, and GetAScanPoints
// sizes its buffer by it.
void Korin34Dig::setAScanTOFDMode(vb::Bool v)
{
    aScanTOFDMode_ = v;
    if (m_ascan)
        m_ascan->setTOFDMode(v);
}

// Does nothing unless both the control and the parameters exist. Reject and the DAC settings are
// not among the values sent.
void Korin34Dig::ApplyAScanSettings()
{
    if (!m_ascan || !m_usVelocity)
        return;
    _DPirel35& a = *m_ascan;
    a.setUSVelocity(m_usVelocity->Value());
    a.setRange(m_range->Value());
    a.setDisplayDelay(m_dispDelay->Value());
    a.setHighFFT(m_highFFT->Value());
    a.setLowFFT(m_lowFFT->Value());
    a.setDisplayMode(int16_t(whole(m_display->Value())));
    a.setGateAVisible(whole(m_aSwitch->Value()) != 0);
    a.setGateAThreshold(int16_t(whole(m_aThreshold->Value())));
    a.setGateBVisible(whole(m_bSwitch->Value()) != 0);
    a.setGateBThreshold(int16_t(whole(m_bThreshold->Value())));
    a.setGateAStart(m_aStart->Value());
    a.setGateAWidth(m_aWidth->Value());
    a.setGateBStart(m_bStart->Value());
    a.setGateBWidth(m_bWidth->Value());
    a.setProbeDelay(m_probeDelay->Value());
    a.setProbeAngle(int16_t(whole(m_angle->Value())));
    // -1 replaces a dimension whose flag is off: with m_curvedObject False and m_diameter 50, the
    // control receives -1 rather than 50.
    a.SetCurvature(m_curvedObject ? m_diameter : -1, m_finiteThickness ? m_thickness : -1);
}

void Korin34Dig::setMenuNo(int16_t page)
{
    // Without a control or parameters the page is not even stored, so MenuNo keeps its previous
    // answer.
    if (!m_ascan || !m_usVelocity)
        return;
    menuNo_ = page;
    for (PRProperty* p : {m_usVelocity.get(), m_range.get(), m_dispDelay.get(), m_reject.get(), m_display.get(),
                          m_highFFT.get(), m_lowFFT.get(), m_probeDelay.get(), m_aStart.get(), m_aSwitch.get(),
                          m_aThreshold.get(), m_aWidth.get(), m_bStart.get(), m_bSwitch.get(), m_bThreshold.get(),
                          m_bWidth.get(), m_setupGate.get(), m_alarmSwitch.get(), m_alarmLogic.get(),
                          m_measValue.get(), m_measMode.get(), m_angle.get(), m_dacPoints.get(), m_dacMode.get(),
                          m_dacCurve.get()})
        p->setMenuNo(page);
    if (forms::CommandButton* delta = panelButtons().DeltaButton)
        delta->setVisible(page == 7);
    // The three DGS parameters follow the page only while a probe list is attached; otherwise they
    // stay on the page they had.
    if (m_DGSPrbNamCmbBx)
        for (PRProperty* p : {m_transLoss.get(), m_refAtten.get(), m_matAtten.get()})
            p->setMenuNo(page);
}

void Korin34Dig::setEnabled(vb::Bool v)
{
    // Stored before the check, so Enabled reports the request even when there are no parameters to
    // lock yet.
    m_paramsEnabled = v;
    if (!m_usVelocity)
        return;
    // The DAC mode, points and curve and the three DGS parameters are left out on purpose of this
    // list's reach: their enabled state does not change here.
    const auto lockable = {m_alarmLogic.get(), m_alarmSwitch.get(), m_angle.get(),      m_aStart.get(),
                           m_aSwitch.get(),    m_aThreshold.get(),  m_aWidth.get(),     m_bStart.get(),
                           m_bSwitch.get(),    m_bWidth.get(),      m_bThreshold.get(), m_dispDelay.get(),
                           m_display.get(),    m_highFFT.get(),     m_lowFFT.get(),     m_measMode.get(),
                           m_measValue.get(),  m_probeDelay.get(),  m_range.get(),      m_reject.get(),
                           m_setupGate.get(),  m_usVelocity.get()};
    for (PRProperty* p : lockable)
        p->setEnabled(v);
    // Locked here, a parameter ignores steps without a beep.
    for (PRProperty* p : lockable)
        p->setDisabledWarning(v);
}

void Korin34Dig::setGainProperty(PRProperty* gain)
{
    m_receiverGain = com::Ref<PRProperty>(gain);
}

void Korin34Dig::setDGSPrbCombobox(forms::ComboBox* box)
{
    if (m_DGSPrbNamCmbBx)
        QObject::disconnect(m_DGSPrbNamCmbBx, nullptr, this, nullptr);
    m_DGSPrbNamCmbBx = box;
    // Null means closing. With an active DGS curve, curves 1 and 2 are hidden and the DAC mode is
    // locked; without one, the parameters listed below are freed again.
    if (!box) {
        // The DGS set-up has closed.
        if (m_dgsActive) {
            if (m_ascan) {
                m_ascan->setCurveVisible(1, vb::False);
                m_ascan->setCurveVisible(2, vb::False);
            }
            if (m_dacMode)
                m_dacMode->setEnabled(vb::False);
            return;
        }
        // Each pointer is tested because the gain property may not have been supplied and the
        // parameters may not have been built.
        for (PRProperty* p : {m_dacMode.get(), m_range.get(), m_dispDelay.get(), m_probeDelay.get(), m_angle.get(),
                              m_usVelocity.get(), m_receiverGain.get()})
            if (p)
                p->setEnabled(vb::True);
        return;
    }
    connect(box, &forms::Control::Click, this, &Korin34Dig::m_DGSPrbNamCmbBx_Click);
    // With a DGS curve already active the kept values must stand, or reopening the set-up would
    // overwrite the settings saved before the DGS work.
    if (m_dgsActive || !m_usVelocity)
        return;
    // The settings that DGS work changes, kept for its end.
    OldDacMode = int16_t(whole(m_dacMode->Value()));
    OldDacPoints = int16_t(whole(m_dacPoints->Value()));
    OldCurve = int16_t(whole(m_dacCurve->Value()));
    OldRange = m_range->Value();
    OldDispDelay = m_dispDelay->Value();
    OldProbDelay = m_probeDelay->Value();
    OldAngle = m_angle->Value();
    OldUSVel = m_usVelocity->Value();
    OldGain = m_receiverGain ? m_receiverGain->Value() : 0;
}

forms::ComboBox* Korin34Dig::DGSPrbCombobox() const
{
    return m_DGSPrbNamCmbBx;
}

// Unlike the probe list, this box only has its click rewired; attaching or removing it saves and
// locks nothing.
void Korin34Dig::setDGSDiamCombobox(forms::ComboBox* box)
{
    if (m_DGSDiamCmbBx)
        QObject::disconnect(m_DGSDiamCmbBx, nullptr, this, nullptr);
    m_DGSDiamCmbBx = box;
    if (box)
        connect(box, &forms::Control::Click, this, &Korin34Dig::m_DGSDiamCmbBx_Click);
}

forms::ComboBox* Korin34Dig::DGSDiamCombobox() const
{
    return m_DGSDiamCmbBx;
}

void Korin34Dig::setAScanPicture(forms::PictureBox*)
{
    // The board driver keeps the frozen-trace picture itself.
}

} // namespace dravik36
