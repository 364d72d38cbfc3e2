/*
 * Shows the probes' X and L live against a zero point and lets the user move that zero.
 * AttachInspector copies the zeros in, starts the position control and then the timer; a tick
 * stores the offsets in the current unit and the Paint handlers print them. Set Zero Point changes
 * the form's copies alone, and WriteBack hands them to the Inspector. design has to run before
 * AttachInspector, which uses Veltimer and Timer1 unchecked.
 */
#include "locationform_pesko.h"

#include "pesko.h"

#include <inspparam.h>
#include <pagelook.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <outside/corvex2006/interface/corvex2006.h>
#include <vb/rounding.h>
#include <vb/strings.h>

namespace pesko06 {

LocationForm::LocationForm(tmpl::Module& module) : WizardPage(module) {}
LocationForm::~LocationForm() = default;

void LocationForm::design()
{
    designPage(QStringLiteral("Probe Location Monitor"), 5115, 2190);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));
    const gdi::FontDesc labelFont = tmpl::boldFont(QStringLiteral("Arial"), 8.25f);
    const gdi::FontDesc boxFont = tmpl::boldFont(QStringLiteral("Arial"), 13.5f);
    auto caption = [&](const char* name, const char* text, double left) {
        forms::Label* l = addValueCaption(QString::fromLatin1(name), left, 60, 2400, 255);
        l->setCaption(QString::fromLatin1(text));
        l->setFont(labelFont);
        l->setBackColor(gdi::RGB(0, 0, 64));
        return l;
    };
    caption("Label1", "X-coordinate", 120);
    caption("Label2", "L-coordinate", 2595);
    Picture1 = addValuePicture(QStringLiteral("Picture1"), 120, 315, 2400, 495, boxFont, tmpl::kPageBack);
    Picture2 = addValuePicture(QStringLiteral("Picture2"), 2595, 315, 2400, 495, boxFont, tmpl::kPageBack);
    // Painting prints the values the last tick stored and does not ask the position control, so a
    // repaint between ticks shows the same figure.
    connect(Picture1, &forms::PictureBox::Paint, this, [this] { printCentred(*Picture1, readoutText(m_xShown)); });
    connect(Picture2, &forms::PictureBox::Paint, this, [this] { printCentred(*Picture2, readoutText(m_lShown)); });
    placeCmdButton(QStringLiteral("CmdButton1"), 120, 870, 4875, 375);
    setCaptionOf(QStringLiteral("CmdButton1"), QStringLiteral("Set Zero Point"));
    placeCmdButton(QStringLiteral("CmdButton4"), 120, 1290, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton3"), 2040, 1290, 1425, 525);
    placeCmdButton(QStringLiteral("CmdButton2"), 3570, 1290, 1425, 525);
    setCaptionOf(QStringLiteral("CmdButton4"), QStringLiteral("Exit"));
    setCaptionOf(QStringLiteral("CmdButton3"), QStringLiteral("< Back [ESC]"));
    setCaptionOf(QStringLiteral("CmdButton2"), QStringLiteral("Next >"));
    addKeyButtons(120, 1290);
    Veltimer = placePositionControl(120, 1860, 4875);
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    addDeferralTimer(QStringLiteral("Timer2"));
}

void LocationForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("CmdButton2"), nextCaption());
    setCaptionOf(QStringLiteral("CmdButton3"), backCaption());
    setCaptionOf(QStringLiteral("CmdButton4"), exitCaption());
    setCaptionOf(QStringLiteral("Label1"), LangString(356));
}

// Before an Inspector is attached the factor is 1, which leaves the lengths undivided.
float LocationForm::inchFactor() const
{
    return m_inspector ? m_inspector->InchFactor() : 1.0f;
}

void LocationForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    m_inspector = &TheInspector;
    TheInspector.EnableCoordinate(vb::True);
    // The X zero belongs to this module's own Inspector class; with another Inspector the cast
    // gives null and m_xZero keeps its value.
    if (auto* tofd = qobject_cast<Inspector*>(&TheInspector))
        tofd->GetXZero(m_xZero);
    TheInspector.GetCoordZero(m_lZero);
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(TheInspector.AirBrnUS())));
    // The control takes the base with the unit factor multiplied back in, the reverse of the
    // tick's division: a base of 10 with factor 25.4 is passed as 254.
    Veltimer->setBase(singleOf(*TheInspector.param(u"Base1")) * inchFactor());
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(TheInspector.MicDia())));
    Veltimer->StartMeasure();
    Timer1->setEnabled(true);
    connectHotKeys();
}

QString LocationForm::readoutText(float shown) const
{
    if (m_inspector && m_inspector->InchFactorString() != u"mm")
        return vb::CStr(vb::Variant(vb::Round(double(shown), 2))) + QStringLiteral(" in");
    return vb::CStr(vb::Variant(vb::Round(double(shown)))) + QStringLiteral(" mm");
}

void LocationForm::Timer1_Timer()
{
    // The zeros are kept undivided like the control's readings, so the subtraction comes first: a
    // reading of 304 less a zero of 50, with factor 25.4, shows 10.
    m_lShown = (Veltimer->LCoordinate() - m_lZero) / inchFactor();
    m_xShown = (Veltimer->XCoordinate() - m_xZero) / inchFactor();
    Picture1->Refresh();
    Picture2->Refresh();
}

void LocationForm::CmdButton1_Click()
{
    // Taking the raw readings makes the next tick show 0 if the probes have not moved.
    m_lZero = Veltimer->LCoordinate();
    m_xZero = Veltimer->XCoordinate();
    focus("CmdButton2");
}

void LocationForm::CmdButton2_Click()
{
    m_appNotifier->DoNextStep();
}

void LocationForm::CmdButton3_Click()
{
    m_appNotifier->DoBackStep();
}

void LocationForm::CmdButton4_Click()
{
    m_appNotifier->DoExitApp();
}

// Without an attached Inspector there is nothing to return. Otherwise the zeros go back even if
// the button was never pressed, and the coordinate switch that AttachInspector turned on is turned
// off.
void LocationForm::WriteBack()
{
    if (!m_inspector)
        return;
    if (auto* tofd = qobject_cast<Inspector*>(m_inspector))
        tofd->SetXZero(m_xZero);
    m_inspector->SetCoordZero(m_lZero);
    m_inspector->EnableCoordinate(vb::False);
}

QStringList LocationForm::focusOrder() const
{
    // Follows the layout in design, the zero button first and then the bottom row from left to
    // right; moving a button there calls for a change here.
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

} // namespace pesko06

#include "moc_locationform_pesko.cpp"
