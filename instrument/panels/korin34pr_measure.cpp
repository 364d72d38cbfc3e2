// The panel's periodic read-out, the alarm lamps and the zoomed view.
#include "korin34pr.h"

#include "context.h"
#include "korin34pr_rules.h"
#include "panels/korin34pr_state.h"
#include "prproperty.h"
#include "dravik.h"
#include "windows.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <vb/rounding.h>

#include <optional>

namespace dravik36 {

// Wipes the box by filling it with its own background colour, in whatever scale the box uses.
void Korin34PR::clearBox(forms::PictureBox& box)
{
    box.Line(gdi::Pt{0, 0}, gdi::Pt{box.ScaleWidth(), box.ScaleHeight()}, box.BackColor(),
             gdi::LineShape::FilledBox);
}

// Draws into a box the caller may have cleared already; an unlit lamp is simply an empty box. The
// integer division keeps the radius whole: a width of 17 gives 17 / 2 = 8, less 1 is 7, which
// leaves a margin at the edge.
void Korin34PR::drawLamp(forms::PictureBox& lamp, bool lit)
{
    if (!lit) {
        clearBox(lamp);
        return;
    }
    const double w = lamp.ScaleWidth();
    const double radius = double(int(vb::Round(w)) / 2) - 1;
    lamp.Circle(gdi::Pt{w / 2, lamp.ScaleHeight() / 2 - 1}, radius, gdi::RGB(0, 255, 0));
}

// Collects the lamps and the text in a Readout first and compares it with the one last drawn, so
// the drawing depends on nothing else. A negative lamp value means its gate is off; it leaves the
// box blank.
void Korin34PR::Auto_Meas()
{
    Dravik& d = *m_dravik;
    Readout now;
    // No read-out and no lamps on the spectrum.
    if (d.Display()->Value() != 4) {
        if (d.ASwitch()->Value() == 1)
            now.lampA = m_Pirel35->GetLogic(0, d.GateLogic(0)) != vb::False ? 1 : 0;
        if (d.BSwitch()->Value() == 1)
            now.lampB = m_Pirel35->GetLogic(1, d.GateLogic(1)) != vb::False ? 1 : 0;
        now.text = measuredText();
    }
    // The boxes keep their drawing: a tick that would draw the same thing
    // again draws nothing.
    if (!m_readoutShown || !(now == m_readout)) {
        // All three boxes are wiped even if one value changed, because ShowMeasure prints over
        // whatever is there.
        clearBox(*MeasureCaption);
        clearBox(*AlarmA);
        clearBox(*AlarmB);
        if (now.lampA >= 0)
            drawLamp(*AlarmA, now.lampA == 1);
        if (now.lampB >= 0)
            drawLamp(*AlarmB, now.lampB == 1);
        if (now.text)
            ShowMeasure(*now.text);
        m_readout = now;
        m_readoutShown = true;
    } else if (now.text) {
        // The text is unchanged but is still passed on, since the zoomed view may have opened
        // after it was last drawn.
        panelState().MeasReadoutText = *now.text;
        if (m_zoomed)
            m_Pirel35->setZoomValue(*now.text);
    }
}

// Answers nullopt when nothing is to be written: no item chosen, or a status outside 0 to 5. On
// the way it also feeds an open Δs dialog.
std::optional<QString> Korin34PR::measuredText()
{
    Dravik& d = *m_dravik;
    const float item = d.MeasValue()->Value();
    float value = 0;
    int32_t status = 0;
    if (item == 0) {
        m_Pirel35->GetMeasurement(0, value, status);
        return std::nullopt;
    }
    const LibraryContext& c = context();
    const int16_t decimals = readoutLengthDecimals(c.UnitFactor, d.Range()->Value());
    const auto measured = int16_t(vb::Round(item));
    m_Pirel35->GetMeasurement(measured, value, status);
    auto& panel = panelState();
    // The dialog gets a number for status 0 and "no reading" for status 1. With any other status
    // it is not called and keeps what it had.
    const bool deltaS = measured == kMeasDeltaS && panel.DeltaSOpen;
    if (status == 0) {
        if (deltaS)
            panelDialogs().deltaSValue(vb::Round(value, decimals));
    } else if (status == 1) {
        if (deltaS)
            panelDialogs().deltaSValue(std::nullopt);
    } else if (status < 0 || status > 5) {
        return std::nullopt;
    }
    return readoutText(measured, value, status, decimals, c.UnitText);
}

// Centres the text without clearing the box, so the caller wipes it first. A box 137 wide and a
// text 57 wide give a start at (137 - 57) / 2 = 40.
void Korin34PR::ShowMeasure(const QString& text)
{
    panelState().MeasReadoutText = text;
    forms::PictureBox& box = *MeasureCaption;
    box.setCurrentX((box.ScaleWidth() - box.TextWidth(text)) / 2);
    box.setCurrentY((box.ScaleHeight() - box.TextHeight(text)) / 2);
    box.Print(text);
    if (m_zoomed)
        m_Pirel35->setZoomValue(text);
}

// Hides what is visible and notes the names, so that Pirel35_AfterZoom brings back those controls
// and not ones that were hidden before, such as an unused spectrum panel.
void Korin34PR::Pirel35_BeforeZoom()
{
    m_hiddenCount = 0;
    m_hiddenNames.clear();
    for (forms::Control* control : Controls()) {
        // Windowless parts (timers, lines) and the trace itself stay as they are.
        if (control == Pirel35Window || !control->widget() || !control->Visible())
            continue;
        control->setVisible(false);
        m_hiddenNames.append(control->Name());
        ++m_hiddenCount;
    }
    Dravik& d = *m_dravik;
    QString gain = d.GetLangString(128);
    // Takes out the access-key mark, which only a button caption interprets: "&Gain" becomes
    // "Gain".
    const qsizetype amp = gain.indexOf(u'&');
    if (amp >= 0)
        gain.remove(amp, 1);
    m_Pirel35->setOffString(d.GetLangString(110));
    m_Pirel35->setMeasString(d.GetLangString(115));
    m_Pirel35->setZoomMeasure(int16_t(vb::Round(d.MeasValue()->Value())));
    m_Pirel35->setGainString(gain.trimmed());
    m_Pirel35->setGainValue(d.Gain()->Value());
    m_zoomed = true;
}

void Korin34PR::Pirel35_AfterZoom()
{
    // Going by name means a control that has since left the form is skipped.
    if (m_hiddenCount > 0)
        for (const QString& name : std::as_const(m_hiddenNames))
            if (forms::Control* control = controlNamed(name))
                control->setVisible(true);
    m_zoomed = false;
}

void Korin34PR::Pirel35_ZoomKey(int16_t KeyIndex)
{
    Dravik& d = *m_dravik;
    switch (KeyIndex) {
    case 1:
    case 2:
        // An active DGS curve locks the gain keys only; keys 3 and 4 still change the measurement.
        if (context().DGSCurveActive)
            return;
        if (KeyIndex == 1)
            prop(d.Gain())->StepUp();
        else
            prop(d.Gain())->StepDown();
        // The value is read back from the property after the step, so the zoomed view shows what
        // was really set.
        m_Pirel35->setGainValue(d.Gain()->Value());
        break;
    case 3:
    case 4:
        if (KeyIndex == 3)
            prop(d.MeasValue())->StepUp();
        else
            prop(d.MeasValue())->StepDown();
        m_Pirel35->setZoomMeasure(int16_t(vb::Round(d.MeasValue()->Value())));
        break;
    default:
        break;
    }
}

// Index 0 is gate A; every other index is taken as gate B.
void Korin34PR::Pirel35_GateMouseMove(int16_t GateIndex, float NewStart, float NewWidth, int16_t NewThreshold)
{
    Dravik& d = *m_dravik;
    if (GateIndex == 0) {
        d.AStart()->setValue(NewStart);
        d.AWidth()->setValue(NewWidth);
        d.AThreshold()->setValue(float(NewThreshold));
    } else {
        d.BStart()->setValue(NewStart);
        d.BWidth()->setValue(NewWidth);
        d.BThreshold()->setValue(float(NewThreshold));
    }
}

void Korin34PR::Pirel35_HighestFFTChanged()
{
    prop(m_dravik->HighFFT())->setMaxValue(m_Pirel35->HighestFFTFreq());
}

} // namespace dravik36
