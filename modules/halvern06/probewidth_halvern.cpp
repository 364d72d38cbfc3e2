/*
 * Measures the probe's width from two positions. New Setup starts the measuring control and a
 * timer, whose ticks refresh the current L and X, show the distance and enable or disable the
 * awaited position button. Position 1 keeps the first distance and clears m_awaiting1, which turns
 * the tick over to the second formula and button. Position 2 stops the measuring, compares both
 * distances and either adds them up in m_width or starts again from position 1. WriteBack stores
 * m_width in the inspector.
 */
#include "probewidth_halvern.h"

#include "sketches_halvern.h"

#include <inspector.h>
#include <inspform_geometry.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <cmath>

namespace halvern06 {

namespace {

// Both positions must give the same distance within this, in millimetres.
constexpr float kAgreementMm = 4;
// How far along the weld from the L zero a position may be taken, in millimetres.
constexpr float kLWindowMm = 50;
// The width an inch page opens with, whatever was stored.
constexpr float kInchWidth = 0.44f;
constexpr gdi::OleColor kOutsideBack = gdi::RGB(255, 0, 0);
constexpr gdi::OleColor kOutsideText = gdi::RGB(255, 255, 255);

} // namespace

frmProbeWidth::frmProbeWidth(tmpl::Module& module) : tmpl::WizardPage(module) {}
frmProbeWidth::~frmProbeWidth() = default;

void frmProbeWidth::design()
{
    designPage(QStringLiteral("Probe Width"), 8490, 4560);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));

    auto sketch = [this](const char* name, double left, bool second) {
        auto* p = add<forms::PictureBox>(QString::fromLatin1(name));
        p->setBorderStyle(0);
        p->setScaleMode(3);
        // With auto-size on, the box takes its size from the sketch, so the Move below gives a
        // position only.
        p->setAutoSize(true);
        p->Move(left, 120);
        p->setPicture(drawProbeWidthSketch(second));
        return p;
    };
    Picture1 = sketch("Picture1", 60, false);
    Picture2 = sketch("Picture2", 45, true);
    Picture2->setVisible(false);

    const gdi::FontDesc labelFont = gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true);
    auto label = [&](const char* name, const char* caption, double top, double height, bool border) {
        auto* l = add<forms::Label>(QString::fromLatin1(name));
        l->Move(6240, top, 2175, height);
        l->setCaption(QString::fromLatin1(caption));
        l->setFont(labelFont);
        l->setBackColor(tmpl::kCaptionBack);
        l->setForeColor(tmpl::kCaptionText);
        l->setAlignment(forms::vbCenter);
        l->setBorderStyle(border ? 1 : 0);
        return l;
    };
    const gdi::FontDesc boxFont = gdi::makeFont(QStringLiteral("MS Sans Serif"), 13.5f, true);
    auto box = [&](const char* name, double top) {
        return addValuePicture(QString::fromLatin1(name), 6240, top, 2175, 375, boxFont, tmpl::kPageBack);
    };
    auto captioned = [this](const char* name, const char* caption, double left, double top, double width) {
        auto b = button(name, left, top, width, 525);
        b->setCaption(QString::fromLatin1(caption));
        return b;
    };
    Command4 = captioned("Command4", "New Setup", 6255, 60, 2175);
    Label3 = label("Label3", "Relative L-Coordinate of UT Probe", 630, 495, true);
    Picture5 = box("Picture5", 1110);
    Label1 = label("Label1", "X-coordinate", 1530, 255, true);
    Picture3 = box("Picture3", 1770);
    Command1 = captioned("Command1", "Position  1", 6240, 2190, 2175);
    Command2 = captioned("Command2", "Position 2", 6240, 2730, 2175);
    Label2 = label("Label2", "Probe Width", 3300, 255, false);
    Picture4 = box("Picture4", 3540);
    CmdButton4 = captioned("CmdButton4", "Exit", 45, 3990, 1395);
    CmdButton3 = captioned("CmdButton3", "< Back [ESC]", 5550, 3990, 1395);
    CmdButton2 = captioned("CmdButton2", "Next >", 7035, 3990, 1395);

    Command3 = add<forms::CommandButton>(QStringLiteral("Command3"));
    Command3->Move(0, 4700, 1215, 495);
    Command3->setCaption(QStringLiteral("Command3"));
    // Escape clicks this button, whose handler goes back just as the Back button does.
    Command3->setCancel(true);
    connect(Command3, &forms::Control::Click, this, &frmProbeWidth::Command3_Click);
    Command5 = add<forms::CommandButton>(QStringLiteral("Command5"));
    Command5->Move(0, 5260, 1215, 495);
    Command5->setCaption(QStringLiteral("Command5"));
    // Enter clicks this button, whose handler passes the click on to the button that has the
    // focus.
    Command5->setDefault(true);
    connect(Command5, &forms::Control::Click, this, &frmProbeWidth::Command5_Click);
    // The base's hidden buttons, moved out of sight at resize.
    tmpl::WizardPage::Command1 = Command3;
    tmpl::WizardPage::Command2 = Command5;

    Timer1 = addTimer(QStringLiteral("Timer1"), 20, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    Veltimer1 = forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId),
                                                             QStringLiteral("Veltimer1"));
    // A top of 4700 lies below the page's height of 4560, so the control measures without being
    // seen. The Escape and Enter buttons are placed below the edge in the same way.
    controlNamed(QStringLiteral("Veltimer1"))->Move(1500, 4700, 2000, 300);
}

void frmProbeWidth::Form_Load()
{
    // Reset before the base's load, so that values filled in during that load are not wiped
    // afterwards.
    m_currentL = m_currentX = m_d1 = m_d2 = m_width = 0;
    m_decimals = 0;
    m_awaiting1 = true;
    m_pendingKey = 0;
    tmpl::WizardPage::Form_Load();
}

float frmProbeWidth::inchFactor() const
{
    return m_inspector->InchFactor();
}

QString frmProbeWidth::lengthText(float value) const
{
    return vb::CStr(value) + QLatin1Char(' ') + m_inspector->InchFactorString();
}

void frmProbeWidth::FillControls()
{
    // The inspector's base is in the page's unit and is multiplied by the inch factor for the
    // control; Timer1_Timer takes the factor out again from the coordinates it reads.
    Veltimer1->setBase(singleOf(*m_inspector->Base()) * inchFactor());
    Veltimer1->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    Veltimer1->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
    const bool mm = m_inspector->InchFactorString() == u"mm";
    m_width = mm ? singleOf(*m_inspector->param(u"ProbeWidth")) : kInchWidth;
    m_decimals = mm ? 0 : 2;
    m_awaiting1 = true;
    showPosition(true);
    // No position can be taken until New Setup has started the measuring.
    Command1->setEnabled(vb::False);
    Command2->setEnabled(vb::False);
    focus("Command4");
}

void frmProbeWidth::showPosition(bool first)
{
    Picture1->setVisible(first);
    Picture2->setVisible(!first);
}

// Begins a measurement or begins it anew: Command2_Click calls it too when the two distances
// disagree. m_width is left alone, so the former width stands until a new pair is accepted.
void frmProbeWidth::Command4_Click()
{
    m_inspector->EnableCoordinate(vb::True);
    Veltimer1->StartMeasure();
    Timer1->setEnabled(true);
    showPosition(true);
    Command2->setEnabled(vb::False);
    Command1->setEnabled(vb::True);
    m_awaiting1 = true;
    // Follows the enabling of the button, since a disabled control cannot take the focus.
    focus("Command1");
}

void frmProbeWidth::Timer1_Timer()
{
    // Drops a tick that was already on its way when the timer was stopped.
    if (!Timer1->Enabled())
        return;
    m_currentL = tmpl::insp::Quotient(Veltimer1->LCoordinate(), inchFactor());
    m_currentX = tmpl::insp::Quotient(Veltimer1->XCoordinate(), inchFactor());
    float x1 = 0, x2 = 0, lZero = 0;
    m_inspector->GetX1(x1);
    m_inspector->GetX2(x2);
    m_inspector->GetLZero(lZero);
    // The probe lies on opposite sides of the reference at the two positions, so the subtraction
    // is turned round to keep both distances positive. With x1 = 100 and X = 88 position 1 gives
    // 12; with x2 = 100 and X = 111 position 2 gives 11.
    const float distance = m_awaiting1 ? x1 - m_currentX : m_currentX - x2;
    printCentred(*Picture3, lengthText(float(vb::Round(distance, m_decimals))));
    const float relative = m_currentL - lZero;
    // Both ends count as inside. The test uses the unrounded value: on a millimetre page 50.3 is
    // shown as 50 but is still out of range, so the box turns red and the awaited button is
    // disabled.
    const bool inRange = relative >= 0 && relative <= tmpl::insp::Quotient(kLWindowMm, inchFactor());
    Picture5->setBackColor(inRange ? tmpl::kPageBack : kOutsideBack);
    Picture5->setForeColor(inRange ? tmpl::kNavyText : kOutsideText);
    (m_awaiting1 ? Command1 : Command2)->setEnabled(vb::Bool(inRange));
    printCentred(*Picture5, lengthText(float(vb::Round(relative, m_decimals))));
}

void frmProbeWidth::Command1_Click()
{
    float x1 = 0;
    m_inspector->GetX1(x1);
    // Uses the X of the latest tick and keeps the distance unrounded; rounding is left to the sum
    // in Command2_Click.
    m_d1 = x1 - m_currentX;
    // From the next tick on, the second distance is shown and Command2 is the button that follows
    // the L range.
    m_awaiting1 = false;
    Command2->setEnabled(vb::True);
    Command1->setEnabled(vb::False);
    showPosition(false);
    // The picture changes at once.
    forms::DoEvents();
    focus("Command2");
}

void frmProbeWidth::Command2_Click()
{
    m_inspector->EnableCoordinate(vb::True);
    // Stopped before the distance is taken, so that no tick changes m_currentX meanwhile or
    // enables Command2 again after it is disabled below.
    Timer1->setEnabled(false);
    Veltimer1->StopMeasure();
    float x2 = 0;
    m_inspector->GetX2(x2);
    m_d2 = m_currentX - x2;
    // A difference of exactly the tolerance still passes. On a millimetre page 12 and 11 are
    // accepted, while 12 and 17 differ by 5 and lead to the message.
    if (std::abs(m_d2 - m_d1) > tmpl::insp::Quotient(kAgreementMm, inchFactor())) {
        forms::MsgBox(LangString(981) + QLatin1Char('\r') + LangString(982), forms::vbOKOnly | forms::vbSystemModal,
                      LangString(940));
        // Restarts the control and the timer stopped above and waits for position 1 again;
        // returning here keeps the rejected pair out of m_width.
        Command4_Click();
        return;
    }
    // Rounded once, after adding: 12.4 and 11.3 give 23.7 and so 24 mm, where rounding each
    // distance first would give 23.
    m_width = float(vb::Round(double(m_d1) + m_d2, m_decimals));
    showWidth();
    Command2->setEnabled(vb::False);
    focus("CmdButton2");
}

void frmProbeWidth::showWidth()
{
    printCentred(*Picture4, lengthText(m_width));
}

void frmProbeWidth::paintLabels(forms::PictureBox& picture)
{
    struct Text {
        QString text;
        double left, top;
    };
    // The positions are in pixels, because design sets scale mode 3 on both pictures.
    const Text texts[] = {{LangString(538), 290, 62},
                          {LangString(539), 250, 22},
                          {LangString(984), 60, 11},
                          {QStringLiteral("X-Value"), 260, 138}};
    picture.setAutoRedraw(true);
    // Clears the text of the previous paint, as Form_Paint calls this every time and the captions
    // would otherwise be drawn over each other.
    picture.Cls();
    for (const Text& t : texts) {
        picture.setCurrentX(t.left);
        picture.setCurrentY(t.top);
        picture.Print(t.text);
    }
    picture.setAutoRedraw(false);
}

void frmProbeWidth::Form_Paint()
{
    paintLabels(*Picture1);
    paintLabels(*Picture2);
    showWidth();
    // Only a paint of the window itself: a button repainting its focus is none.
    if (paintReachesForm())
        focus("Command4");
}

void frmProbeWidth::CmdButton2_Click()
{
    m_appNotifier->DoNextStep();
}

void frmProbeWidth::CmdButton3_Click()
{
    m_appNotifier->DoBackStep();
}

void frmProbeWidth::CmdButton4_Click()
{
    m_appNotifier->DoExitApp();
}

void frmProbeWidth::Command3_Click()
{
    CmdButton3_Click();
}

// Acts only if the focus is on one of the page's six visible buttons; with no active control, or
// another one, Enter does nothing.
void frmProbeWidth::Command5_Click()
{
    forms::Control* active = ActiveControl();
    if (!active)
        return;
    for (const char* name : {"CmdButton4", "CmdButton2", "CmdButton3", "Command1", "Command2", "Command4"})
        if (active->Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            runClick(QString::fromLatin1(name));
            return;
        }
}

QStringList frmProbeWidth::focusOrder() const
{
    return {QStringLiteral("Command4"),   QStringLiteral("Command2"),   QStringLiteral("Command1"),
            QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

void frmProbeWidth::DeferralTimer_Timer()
{
    if (!Timer2->Enabled())
        return;
    // Next by hot key is dropped while its button is disabled. Stopping the timer keeps the key
    // from being tried again on the next tick; other keys go on to the base.
    if (m_pendingKey == tmpl::hkNext && !bool(CmdButton2->Enabled())) {
        Timer2->setEnabled(false);
        return;
    }
    tmpl::WizardPage::DeferralTimer_Timer();
}

// Without an accepted measurement m_width is still the value set by FillControls, and that is what
// gets stored.
void frmProbeWidth::WriteBack()
{
    // A page closed after the module released its parameters has nothing to store.
    if (m_inspector->paramsCreated())
        m_inspector->param(u"ProbeWidth")->setValue(vb::Variant(m_width));
}

} // namespace halvern06

#include "moc_probewidth_halvern.cpp"
