/*
 * Runs the wizard page that sets up the microphones of a position control and records where the
 * weld lies between them. The span the beam needs gives the microphone base; the user then works
 * through New Setup, Confirm, Set Zero Line, X1 and X2, where each step enables the button of the
 * next. After X2 the two edges are either accepted, which enables Next, or refused, which starts
 * the set-up again. Timer1 keeps the L and X read-outs current, and the paint handlers draw only
 * while m_live is set. Base, positions and X edges are held in the display unit, the L zero in the
 * control's own unit, and inchFactor converts between the two.
 */
#include "locationform.h"

#include "inspector.h"
#include "module1.h"
#include "sketches.h"

#include <com/picture.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <gdi/textcapture.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <QPainter>
#include <cmath>

namespace tmpl {

namespace {

constexpr gdi::OleColor kAlarmBack = gdi::RGB(255, 0, 0);
constexpr gdi::OleColor kAlarmText = gdi::RGB(255, 255, 255);
constexpr double kPi = 3.14159265358979323846;
// The L window within which the zero line may be set, in millimetres in
// either unit.
constexpr float kLWindowMm = 100;

// Where the probe goes: the plate seen from above with the weld across it,
// the zero line, a scanning area either side and the probe at the edge of the
// weld on the side being fixed.
QImage drawPlacement(bool secondSide)
{
    QImage image(320, 280, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(LetteringFont());
        const QRectF plate(20, 40, 280, 200);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(205, 205, 205));
        p.drawRect(plate);
        // Scanning areas either side of the weld.
        p.setBrush(QColor(190, 215, 255));
        p.drawRect(QRectF(40, 70, 90, 150));
        p.drawRect(QRectF(190, 70, 90, 150));
        // The weld.
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(145, 40, 30, 200));
        // The zero line across the plate.
        p.setPen(QPen(QColor(200, 0, 0), 2, Qt::DashLine));
        p.drawLine(QPointF(20, 220), QPointF(300, 220));
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(20, 244, 280, 16), Qt::AlignCenter, QStringLiteral("Zero Line"));
        p.drawText(QRectF(40, 72, 90, 16), Qt::AlignCenter, QStringLiteral("Scanning Area 1"));
        p.drawText(QRectF(190, 72, 90, 16), Qt::AlignCenter, QStringLiteral("Scanning Area 2"));
        // The probe against the weld edge, its beam towards the weld.
        const qreal x = secondSide ? 180 : 115;
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(x, 140, 25, 30));
        p.setPen(QPen(QColor(255, 200, 0), 2));
        // The weld covers x 145 to 175. On side 1 the probe covers 115 to 140 and the beam runs on
        // to 155; on side 2 it covers 180 to 205 and the beam runs back to 165, so both beams end
        // inside the weld.
        p.drawLine(QPointF(secondSide ? x : x + 25, 155), QPointF(secondSide ? x - 15 : x + 40, 155));
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(secondSide ? 160 : 60, 176, 100, 16), Qt::AlignCenter,
                   secondSide ? QStringLiteral("X-Value 2") : QStringLiteral("X-Value 1"));
        p.drawText(QRectF(20, 10, 280, 20), Qt::AlignCenter,
                   secondSide ? QStringLiteral("X2: probe against the weld on side 2")
                              : QStringLiteral("X1: probe against the weld on side 1"));
    });
}

} // namespace

// The angle is in degrees and the lengths share one unit. With thickness 20, angle 45, 2 skips,
// weld width 20 and no heat-affected zone, s is 20 * 1 * 2 = 40 and the span 80 + 20 = 100.
float RequiredSpan(float weldThick, float probeAngle, float skipNo, float weldWidth, float heatAffectedZone)
{
    const float s = float(double(weldThick) * std::tan(double(probeAngle) * kPi / 180.0) * double(skipNo));
    return 2 * s + weldWidth + 2 * heatAffectedZone;
}

// The position is settled first and a two-microphone base is then rebuilt from it, so the pair
// stays consistent: base = 2 * position + 200 in millimetres, 2 * position + 8 in inches. A single
// base follows the span directly.
MicrophoneSetup RequiredBase(float B, bool metric, float previousPosition)
{
    MicrophoneSetup m;
    m.position = previousPosition;
    if (metric) {
        if (B < 220)
            B = 220;
        if (B >= 480) {
            m.singleBase = true;
            const int r = int(vb::Round(double(B))) % 10;
            // Adds what is missing to the next ten: 483 leaves a remainder of 3 and becomes 490,
            // while 480 stays as it is.
            if (r != 0)
                B = B + 10 - float(r);
            m.position = 0;
        } else {
            // Half of what the span has beyond 200 is raised to the next ten. A span of 250 gives
            // 25, raised to 30, and so a base of 260; the smallest span, 220, gives 10 and stays
            // 220.
            int n = int(vb::Round((double(B) - 200) / 2));
            if (n % 10 != 0)
                n += 10 - n % 10;
            m.position = float(std::min(n, 140));
            B = 2 * m.position + 200;
        }
    } else if (B >= 19) {
        // The base remains the span itself here, without rounding, and the position remains the
        // one copied in at the top.
        m.singleBase = true;
    } else {
        if (B < 9)
            B = 9;
        // k counts half inches beyond 8, rounded to the nearest one rather than upwards. A span of
        // 12.3 gives 8.6, so k is 9, the position 2.25 and the base 12.5. The cap of 5 on the
        // position holds the base at 18 for spans between 18 and 19.
        const int k = int(vb::Round((double(B) - 8) * 2));
        m.position = std::min(float(k) * 0.25f, 5.0f);
        B = 2 * m.position + 8;
    }
    m.base = B;
    return m;
}

LocationForm::LocationForm(Module& module) : WizardPage(module) {}
LocationForm::~LocationForm() = default;

void LocationForm::design()
{
    designPage(QStringLiteral("Probe Location Monitor"), 9105, 5850);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));

    Veltimer = placePositionControl(120, 4380, 4800);
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(120, 6000);

    // Both sketches take the same place on the page, so just one of them may be visible at a time;
    // setPlacementPicture keeps to that.
    auto picture = [this](const char* name, bool second) {
        return placeSketch(QString::fromLatin1(name), 120, 120, 4800, 4200, drawPlacement(second));
    };
    Picture6 = picture("Picture6", false);
    Picture7 = picture("Picture7", true);

    const gdi::FontDesc labelFont = gdi::makeFont(QStringLiteral("Arial"), 8.25f, true);
    const gdi::FontDesc boxFont = gdi::makeFont(QStringLiteral("Arial"), 13.5f, true);
    auto label = [&](const char* name, const char* caption, double left, double top, double width, double height) {
        auto* l = add<forms::Label>(QString::fromLatin1(name));
        l->Move(left, top, width, height);
        l->setCaption(QString::fromLatin1(caption));
        l->setFont(labelFont);
        l->setBackColor(gdi::RGB(0, 0, 64));
        l->setForeColor(gdi::RGB(255, 255, 0));
        l->setAlignment(forms::vbCenter);
        l->setBorderStyle(1);
        return l;
    };
    auto box = [&](const char* name, double left, double top, double width, double height,
                   void (LocationForm::*paint)()) {
        auto* b = addValuePicture(QString::fromLatin1(name), left, top, width, height, boxFont, kPageBack);
        // The value boxes hold no text of their own. Their handlers work it out again at each
        // Paint, so a Refresh is enough to show a new value.
        connect(b, &forms::PictureBox::Paint, this, paint);
        return b;
    };
    lblMics = label("lblMics", "Microphones Position", 5040, 120, 3840, 255);
    lblMicL = label("lblMicL", "L", 5040, 375, 1920, 255);
    lblMicR = label("lblMicR", "R", 6960, 375, 1920, 255);
    pctMicL = box("pctMicL", 5040, 630, 1920, 495, &LocationForm::pctMicL_Paint);
    pctMicR = box("pctMicR", 6960, 630, 1920, 495, &LocationForm::pctMicR_Paint);
    Label5 = label("Label5", "L-coordinate", 5040, 2325, 1920, 255);
    Label1 = label("Label1", "X-coordinate", 6960, 2325, 1920, 255);
    pctLCoor = box("pctLCoor", 5040, 2580, 1920, 495, &LocationForm::pctLCoor_Paint);
    pctXCoor1 = box("pctXCoor1", 6960, 2580, 1920, 495, &LocationForm::pctXCoor1_Paint);

    btnNew = button("btnNew", 5040, 1245, 3840, 450);
    btnNew->setCaption(QStringLiteral("New Setup"));
    btnConfirm = button("btnConfirm", 5040, 1755, 3840, 450);
    // The doubled ampersand shows as a single one; a lone one would mark an access key.
    btnConfirm->setCaption(QStringLiteral("Confirm L && R Positions"));
    btnSetZero = button("btnSetZero", 5040, 3195, 3840, 450);
    btnSetZero->setCaption(QStringLiteral("Set Zero Line"));
    btnSetX1 = button("btnSetX1", 5040, 3705, 3840, 450);
    btnSetX1->setCaption(QStringLiteral("Adjust to X-Value (X1)"));
    btnSetX2 = button("btnSetX2", 5040, 4215, 3840, 450);
    btnSetX2->setCaption(QStringLiteral("Adjust to X-Value (X2)"));
    CmdButton4 = button("CmdButton4", 120, 4800, 1200, 525);
    CmdButton4->setCaption(QStringLiteral("Exit"));
    CmdButton3 = button("CmdButton3", 5040, 4800, 1800, 525);
    CmdButton3->setCaption(QStringLiteral("< Back [esc]"));
    CmdButton2 = button("CmdButton2", 7080, 4800, 1800, 525);
    CmdButton2->setCaption(QStringLiteral("Next >"));
}

void LocationForm::Form_Load()
{
    // The page starts afresh at every load.
    m_mics = {};
    // The state is cleared before the base class does its own load, so that anything set during
    // that load is kept.
    m_lZero = m_x1 = m_x2 = m_shownX = 0;
    m_live = m_zeroFixed = m_setupStarted = m_firstPaint = false;
    m_pendingKey = 0;
    WizardPage::Form_Load();
}

// Running this after applySingleBaseLayout would put the two-microphone texts back on lblMics and
// btnConfirm, since both methods set those captions.
void LocationForm::SetCaptions()
{
    btnSetZero->setCaption(LangString(313));
    btnSetX2->setCaption(LangString(314));
    CmdButton2->setCaption(LangString(345));
    CmdButton3->setCaption(backCaption());
    CmdButton4->setCaption(exitCaption());
    btnSetX1->setCaption(LangString(315));
    btnConfirm->setCaption(LangString(321));
    btnNew->setCaption(LangString(323));
    lblMicR->setCaption(LangString(554));
    lblMicL->setCaption(LangString(555));
    lblMics->setCaption(LangString(556));
    Label5->setCaption(LangString(557));
    Label1->setCaption(LangString(356));
}

// Any unit string other than mm counts as inches.
bool LocationForm::metric() const
{
    return m_inspector->InchFactorString() == QStringLiteral("mm");
}

// Values going to the control are multiplied by this factor and readings coming from it are
// divided by it.
float LocationForm::inchFactor() const
{
    return m_inspector->InchFactor();
}

// Takes up the stored state. If the weld position is marked as fixed, the stored base goes back to
// the control and measuring resumes with Next enabled; otherwise measuring is stopped and the user
// has to begin with New Setup.
void LocationForm::FillControls()
{
    m_inspector->GetX1(m_x1);
    m_inspector->GetX2(m_x2);
    // A revisit keeps the L zero fixed before, until Set Zero Line or New
    // Setup replaces it.
    m_inspector->GetLZero(m_lZero);
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    m_live = false;
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
    int16_t fixed = 0;
    m_inspector->GetWeldPositionSet(fixed);
    if (fixed == 1) {
        // The parameter holds the base in the display unit, as WriteBack stores it, so it is
        // converted here. The base must be known to the control before StartMeasure below.
        Veltimer->setBase(singleOf(*m_inspector->Base()) * inchFactor());
        m_inspector->EnableCoordinate(vb::True);
        Timer1->setEnabled(true);
        m_live = true;
        Veltimer->StartMeasure();
        CmdButton2->setEnabled(vb::True);
    } else {
        CmdButton2->setEnabled(vb::False);
        Veltimer->StopMeasure();
        m_inspector->EnableCoordinate(vb::False);
    }
    disableSteps();
    // With the zero line open again, Timer1 may enable Set Zero Line on a revisit, which lets the
    // user redo the zero without a whole new set-up.
    m_zeroFixed = false;
    m_firstPaint = true;
}

void LocationForm::disableSteps()
{
    btnConfirm->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::False);
    btnSetX2->setEnabled(vb::False);
    btnSetZero->setEnabled(vb::False);
}

void LocationForm::Form_Paint()
{
    if (!takeFirstPaint())
        return;
    focus("btnNew");
    SetupMicrophones();
}

// The previous position is passed in because an inch single base keeps it. Call this before
// anything that reads m_mics.base, such as ConfirmBase or CheckWeldPosition.
void LocationForm::computeBase()
{
    const float span = RequiredSpan(singleOf(*m_inspector->WeldThick()), singleOf(*m_inspector->ProbeAngle()),
                                    singleOf(*m_inspector->SkipNo()), singleOf(*m_inspector->WeldWidth()),
                                    singleOf(*m_inspector->HeatAffectedZone()));
    m_mics = RequiredBase(span, metric(), m_mics.position);
    if (m_mics.singleBase)
        applySingleBaseLayout();
}

// One wide heading and one wide value box replace the left and right pairs. The height of 510
// covers the two label rows of 255 each, and pctMicL takes the full heading width because
// pctMicL_Paint then prints the base there.
void LocationForm::applySingleBaseLayout()
{
    lblMicR->setVisible(false);
    lblMicL->setVisible(false);
    lblMics->setHeight(510);
    lblMics->setCaption(QStringLiteral("Base"));
    pctMicR->setVisible(false);
    pctMicL->setWidth(lblMics->Width());
    btnConfirm->setCaption(QStringLiteral("Confirm Base Value"));
}

void LocationForm::setPlacementPicture(bool first)
{
    Picture6->setVisible(vb::Bool(first));
    Picture7->setVisible(vb::Bool(!first));
}

void LocationForm::clearValueBoxes()
{
    for (forms::PictureBox* b : {pctMicL, pctMicR, pctLCoor, pctXCoor1})
        b->Cls();
}

void LocationForm::SetupMicrophones()
{
    Timer1->setEnabled(false);
    computeBase();
    // Must be set before the microphone boxes are refreshed, as their paint handlers draw nothing
    // while it is false. It is taken back below if no weld position is fixed.
    m_live = true;
    btnConfirm->setEnabled(vb::False);
    btnSetZero->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::False);
    btnSetX2->setEnabled(vb::False);
    setPlacementPicture(true);
    pctMicL->Refresh();
    pctMicR->Refresh();
    int16_t fixed = 0;
    m_inspector->GetWeldPositionSet(fixed);
    if (fixed != 0) {
        Timer1->setEnabled(true);
    } else {
        m_live = false;
        pctLCoor->Cls();
        pctXCoor1->Cls();
    }
}

// Measuring and the timer stop first, so that no tick fills the boxes again or enables Set Zero
// Line before the new base is confirmed. m_live is set before awaitConfirmation, which repaints
// the microphone values.
void LocationForm::btnNew_Click()
{
    m_zeroFixed = false;
    Timer1->setEnabled(false);
    Veltimer->StopMeasure();
    m_inspector->EnableCoordinate(vb::False);
    m_setupStarted = true;
    clearValueBoxes();
    computeBase();
    m_live = true;
    awaitConfirmation();
}

void LocationForm::awaitConfirmation()
{
    btnConfirm->setEnabled(vb::True);
    CmdButton2->setEnabled(vb::False);
    btnSetZero->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::False);
    btnSetX2->setEnabled(vb::False);
    setPlacementPicture(true);
    // Clearing the flag together with the three values keeps a later visit from taking the old
    // position as fixed.
    m_inspector->SetWeldPositionSet(0);
    m_lZero = m_x1 = m_x2 = 0;
    pctMicL->Refresh();
    pctMicR->Refresh();
    focus("btnConfirm");
}

void LocationForm::ConfirmBase()
{
    Veltimer->setBase(m_mics.base * inchFactor());
}

// The control gets its base before measuring starts, and only then does the timer begin to read
// coordinates. The weld position stays unfixed until both edges have been checked.
void LocationForm::btnConfirm_Click()
{
    m_inspector->EnableCoordinate(vb::True);
    ConfirmBase();
    Veltimer->StartMeasure();
    Timer1->setEnabled(true);
    m_inspector->SetWeldPositionSet(0);
    btnSetZero->setEnabled(vb::True);
    btnConfirm->setEnabled(vb::False);
    focus("btnSetZero");
}

void LocationForm::btnSetZero_Click()
{
    // Keeps showZeroWindow from enabling the button again at the next tick.
    m_zeroFixed = true;
    // Stored as read, in the control's unit, unlike m_x1 and m_x2. pctLCoor_Paint therefore
    // subtracts it before dividing by the factor.
    m_lZero = Veltimer->LCoordinate();
    btnSetZero->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::True);
    focus("btnSetX1");
}

float LocationForm::WeldEdgeX(bool second) const
{
    // The probe stands its X-value outside the edge: beyond X1, short of X2.
    const float xValue = singleOf(*m_inspector->ProbeXValue());
    // The X-value is applied before the division, so it is in the control's unit. With a factor of
    // 1 and an X-value of 13, a reading of 95 gives X1 = 108 and a reading of 141 gives X2 = 128.
    return (Veltimer->XCoordinate() + (second ? -xValue : xValue)) / inchFactor();
}

void LocationForm::btnSetX1_Click()
{
    m_x1 = WeldEdgeX(false);
    btnSetX1->setEnabled(vb::False);
    btnSetX2->setEnabled(vb::True);
    setPlacementPicture(false);
    focus("btnSetX2");
}

void LocationForm::btnSetX2_Click()
{
    setPlacementPicture(true);
    btnSetX2->setEnabled(vb::False);
    btnNew->setEnabled(vb::True);
    CmdButton3->setEnabled(vb::True);
    m_x2 = WeldEdgeX(true);
    // The check needs both edges and so comes after m_x2 is stored. A refusal ends in
    // btnNew_Click, which clears them again.
    if (const int failure = CheckWeldPosition(); failure != 0) {
        RefuseWeldPosition(failure);
        return;
    }
    FixWeldPosition();
}

// The width is tested first, so its text wins when both tests fail. In millimetres, edges 108 and
// 128 with width 20 and base 220 pass: the distance 20 is within 40, and the centre 118 is 8 from
// the middle 110, within 10.
int LocationForm::CheckWeldPosition()
{
    const float centre = (m_x1 + m_x2) / 2;
    const bool mm = metric();
    if (std::abs(m_x2 - m_x1) > singleOf(*m_inspector->WeldWidth()) + (mm ? 20.0f : 0.8f))
        return 546;
    if (std::abs(centre - m_mics.base / 2) > (mm ? 10.0f : 0.5f))
        return 547;
    return 0;
}

void LocationForm::showRefusal(int textId)
{
    forms::MsgBox(LangString(textId), forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Sorvik"));
}

void LocationForm::RefuseWeldPosition(int textId)
{
    showRefusal(textId);
    Veltimer->StopMeasure();
    Timer1->setEnabled(false);
    m_inspector->EnableCoordinate(vb::False);
    focus("btnNew");
    m_inspector->SetWeldPositionSet(0);
    // Goes through the virtual slot, so a derived page that overrides New Setup has its own
    // version run after a refusal.
    btnNew_Click();
}

// The flag set here is what FillControls and SetupMicrophones look at on a revisit. Timer1 is left
// running, so the read-outs stay live.
void LocationForm::FixWeldPosition()
{
    m_inspector->SetWeldPositionSet(1);
    btnSetX2->setEnabled(vb::False);
    CmdButton3->setEnabled(vb::True);
    btnNew->setEnabled(vb::True);
    CmdButton2->setEnabled(vb::True);
    focus("CmdButton2");
}

void LocationForm::Timer1_Timer()
{
    // Ignores a tick that arrives after the timer has been disabled.
    if (!Timer1->Enabled())
        return;
    const float f = inchFactor();
    const float x = Veltimer->XCoordinate() / f;
    // Up to half a weld width past X1 the distance is shown from X1, beyond that from X2. With X1
    // = 108, X2 = 128 and width 20, a reading of 115 shows 7 and a reading of 125 shows -3.
    if (x - m_x1 - singleOf(*m_inspector->WeldWidth()) / 2 <= 0)
        m_shownX = x - m_x1;
    else
        m_shownX = x - m_x2;
    showZeroWindow(ZeroWindowMm());
    pctLCoor->Refresh();
    pctXCoor1->Refresh();
}

float LocationForm::ZeroWindowMm() const
{
    return kLWindowMm;
}

void LocationForm::showZeroWindow(float windowMm)
{
    // Both sides are in the control's unit, so there is no conversion. Just the positive direction
    // counts: with a zero of 20, a reading of 120 is still allowed and 121 raises the alarm. Once
    // the zero is fixed, the colours return to normal and the button stays disabled.
    const bool outside = !m_zeroFixed && Veltimer->LCoordinate() - m_lZero > windowMm;
    pctLCoor->setBackColor(outside ? kAlarmBack : kPageBack);
    pctLCoor->setForeColor(outside ? kAlarmText : kNavyText);
    btnSetZero->setEnabled(vb::Bool(!m_zeroFixed && !outside));
}

QString LocationForm::lengthText(double value) const
{
    if (metric())
        return vb::CStr(vb::Round(value)) + QStringLiteral(" mm");
    return vb::CStr(vb::Round(value, 2)) + QStringLiteral(" in");
}

void LocationForm::pctMicL_Paint()
{
    if (!m_live)
        return;
    // The microphones stand symmetrically, so both boxes print the same position; for a single
    // base this one prints the base and the right one stays blank.
    printCentred(*pctMicL, lengthText(m_mics.singleBase ? m_mics.base : m_mics.position));
}

void LocationForm::pctMicR_Paint()
{
    if (!m_live)
        return;
    printCentred(*pctMicR, m_mics.singleBase ? QString() : lengthText(m_mics.position));
}

void LocationForm::pctLCoor_Paint()
{
    if (!m_live)
        return;
    printCentred(*pctLCoor, lengthText(double(Veltimer->LCoordinate() - m_lZero) / inchFactor()));
}

void LocationForm::pctXCoor1_Paint()
{
    if (!m_live)
        return;
    printCentred(*pctXCoor1, lengthText(m_shownX));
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

QStringList LocationForm::focusOrder() const
{
    // Passing over the disabled ones, the cycle runs from Back along Next
    // and the five actions to Exit, and from Exit to Back again.
    return {QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2"), QStringLiteral("btnNew"),
            QStringLiteral("btnConfirm"), QStringLiteral("btnSetZero"), QStringLiteral("btnSetX1"),
            QStringLiteral("btnSetX2"),   QStringLiteral("CmdButton4")};
}

void LocationForm::DeferralTimer_Timer()
{
    if (!Timer2->Enabled())
        return;
    // Drops a waiting Next key while the button is disabled, so the keyboard cannot pass a step
    // that the mouse cannot. The timer is stopped here because the base class handler is not
    // reached.
    if (m_pendingKey == hkNext && !bool(CmdButton2->Enabled())) {
        Timer2->setEnabled(false);
        return;
    }
    WizardPage::DeferralTimer_Timer();
}

void LocationForm::Form_Resize()
{
    focus("btnNew");
    WizardPage::Form_Resize();
}

// Hands the values back in the units they are held in, which FillControls expects on the next
// visit. The weld-position flag is left alone, so an accepted position stays accepted.
void LocationForm::WriteBack()
{
    m_inspector->SetX1(m_x1);
    m_inspector->SetX2(m_x2);
    // A page closed after the module released its parameters has no base to store.
    if (m_inspector->paramsCreated())
        m_inspector->Base()->setValue(m_mics.base);
    m_inspector->SetLZero(m_lZero);
    m_inspector->EnableCoordinate(vb::False);
    Timer1->setEnabled(false);
}

} // namespace tmpl

#include "moc_locationform.cpp"
