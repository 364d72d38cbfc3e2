/*
 * Runs a wizard page that shows one live coordinate, counted from the zero in m_zero. FillControls
 * fetches that zero and sets up the position control before it starts Timer1; each tick then turns
 * the control's L reading into m_coordinate, which the paint handler prints. The Set Zero button
 * rewrites m_zero alone, and WriteBack stops the timer and hands the zero to the Inspector.
 * Derived pages can vary the sign, pipe mode and picture through virtual methods.
 */
#include "xvaluelocationform.h"

#include "inspector.h"
#include "sketches.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace tmpl {

XValueLocationForm::XValueLocationForm(Module& module) : WizardPage(module) {}
XValueLocationForm::~XValueLocationForm() = default;

QImage XValueLocationForm::Sketch() const
{
    return ProbeXValueSketch();
}

void XValueLocationForm::design()
{
    designPage(QStringLiteral("Probe Location Monitor"), 7200, 4500);
    // The names must match those passed to button() below, where the three buttons are made.
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));

    Veltimer = placePositionControl(120, 3600, 3000);
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(120, 4800);
    TTPic1 = placeSketch(QStringLiteral("TTPic1"), 120, 120, 3000, 3300, Sketch());

    Label1 = addValueCaption(QStringLiteral("Label1"), 3360, 120, 3600, 255);
    Label1->setCaption(QStringLiteral("X-coordinate"));
    Picture1 = addValuePicture(QStringLiteral("Picture1"), 3360, 375, 3600, 495,
                               gdi::makeFont(QStringLiteral("Arial"), 13.5f, true), kPageBack);
    connect(Picture1, &forms::PictureBox::Paint, this, &XValueLocationForm::Picture1_Paint);
    CmdButton1 = button("CmdButton1", 3360, 1080, 3600, 450);
    CmdButton1->setCaption(QStringLiteral("Set Zero"));

    CmdButton4 = button("CmdButton4", 120, 3870, 1200, 525);
    CmdButton4->setCaption(QStringLiteral("Exit [4]"));
    CmdButton3 = button("CmdButton3", 3360, 3870, 1710, 525);
    CmdButton3->setCaption(QStringLiteral("< Back [esc]"));
    CmdButton2 = button("CmdButton2", 5250, 3870, 1710, 525);
    CmdButton2->setCaption(QStringLiteral("Next >"));
}

void XValueLocationForm::Form_Load()
{
    // The page starts afresh at every load; the zero comes from the Inspector.
    m_zero = m_coordinate = 0;
    m_pendingKey = 0;
    // The base load comes after the resets, so they cannot wipe anything it fills in.
    WizardPage::Form_Load();
}

void XValueLocationForm::SetCaptions()
{
    CmdButton1->setCaption(LangString(355));
    CmdButton2->setCaption(nextCaption());
    CmdButton3->setCaption(backCaption());
    CmdButton4->setCaption(exitCaption());
    Label1->setCaption(LangString(356));
}

void XValueLocationForm::FillControls()
{
    m_inspector->EnableCoordinate(vb::True);
    m_inspector->GetCoordZero(m_zero);
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    // The factor turns the base into the control's unit; Timer1_Timer divides by the same factor
    // to come back.
    Veltimer->setBase(singleOf(*m_inspector->Base()) * m_inspector->InchFactor());
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
    Veltimer->setPipeMode(PipeMode());
    Veltimer->StartMeasure();
    // Enabled last, because a tick uses m_inspector and Veltimer without checking them.
    Timer1->setEnabled(true);
}

// With a zero of 113, an L reading of 100 and a factor of 1, sign +1 gives 13 and sign -1 gives
// -13.
void XValueLocationForm::Timer1_Timer()
{
    const float f = m_inspector->InchFactor();
    // A zero factor gives 0, never an infinity.
    m_coordinate = f == 0 ? 0.0f : ReadoutSign() * (m_zero - Veltimer->LCoordinate()) / f;
    Picture1->Refresh();
}

void XValueLocationForm::Picture1_Paint()
{
    // Without an Inspector the text takes the millimetre branch, rounded to a whole number; inches
    // keep two decimals.
    const QString text = m_inspector && m_inspector->InchFactorString() != u"mm"
                             ? vb::CStr(vb::Round(m_coordinate, 2)) + QStringLiteral(" in")
                             : vb::CStr(vb::Round(m_coordinate)) + QStringLiteral(" mm");
    printCentred(*Picture1, text);
}

// The read-out follows at the next tick, and the Inspector learns of the new zero in WriteBack.
void XValueLocationForm::CmdButton1_Click()
{
    // The zero that makes the read-out show the X-value here, whichever its sign.
    m_zero = float(double(Veltimer->LCoordinate()) + ReadoutSign() * double(singleOf(*m_inspector->ProbeXValue())));
    focus("CmdButton2");
}

void XValueLocationForm::CmdButton2_Click()
{
    m_appNotifier->DoNextStep();
}

void XValueLocationForm::CmdButton3_Click()
{
    m_appNotifier->DoBackStep();
}

void XValueLocationForm::CmdButton4_Click()
{
    m_appNotifier->DoExitApp();
}

QStringList XValueLocationForm::focusOrder() const
{
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3"),
            QStringLiteral("CmdButton2")};
}

void XValueLocationForm::WriteBack()
{
    // Stopped first, so that no tick reads the coordinate once it is switched off below.
    Timer1->setEnabled(false);
    m_inspector->SetCoordZero(m_zero);
    m_inspector->EnableCoordinate(vb::False);
}

} // namespace tmpl

#include "moc_xvaluelocationform.cpp"
