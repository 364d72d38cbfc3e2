/*
 * Shows the probe's swivel angle live and lets the user switch the check on or off and set its
 * limit. Loading takes the check and the limit from the inspector's parameters, sets up the
 * position control and starts measuring if the check is on. From then on Timer1 reads the angle,
 * colours Picture2 by the limit and repaints it. The handlers change only m_checkOn, m_limit and
 * m_angle, which the paint methods turn into text, and WriteBack stores the first two.
 */
#include "sviwform.h"

#include "inspector.h"
#include "sketches.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/site.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <vb/numtext.h>
#include <vb/variant.h>

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace tmpl {

namespace {

constexpr gdi::OleColor kBeyondBack = gdi::RGB(128, 0, 0);
constexpr gdi::OleColor kBeyondText = gdi::RGB(255, 255, 255);
// The position control's angle of a probe that looks straight across the
// weld, from the first side (its reading is that much above the swivel).
constexpr int kStraight = 45;

} // namespace

SviwForm::SviwForm(Module& module) : WizardPage(module) {}
SviwForm::~SviwForm() = default;

void SviwForm::design()
{
    // The title is the page's own, misspelling and all.
    designPage(QStringLiteral("Probe Sviweling Monitor"), 7200, 5250);
    // The order is Next, Back, Exit; the buttons are named here before they are created further
    // down.
    setStandardButtons(QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton5"));

    Veltimer = placePositionControl(120, 3240, 3000);
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(120, 5400);

    Picture1 = add<forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->setBackColor(gdi::RGB(255, 255, 255));
    Picture1->setAutoSize(true);
    Picture1->Move(120, 120);
    Picture1->setPicture(SwivelSketch());

    const gdi::FontDesc boxFont = gdi::makeFont(QStringLiteral("MS Sans Serif"), 12, true);
    // Makes a value box whose text is drawn by the given paint method, so a changed field shows
    // only after that box is refreshed. It starts in kPageBack, the colour setAngleColours returns
    // to.
    auto box = [&](const char* name, double left, double top, double width, double height, void (SviwForm::*paint)()) {
        auto* b = addValuePicture(QString::fromLatin1(name), left, top, width, height, boxFont, kPageBack);
        connect(b, &forms::PictureBox::Paint, this, paint);
        return b;
    };
    Label2 = addValueCaption(QStringLiteral("Label2"), 3360, 120, 3600, 255);
    // The English captions set in this method are replaced by the language table's texts in
    // SetCaptions.
    Label2->setCaption(QStringLiteral("Swiveling Monitor Status"));
    Picture3 = box("Picture3", 3360, 375, 3600, 450, &SviwForm::Picture3_Paint);
    CmdButton1 = button("CmdButton1", 3360, 945, 3600, 450);
    CmdButton1->setCaption(QStringLiteral("Check Probe Swiveling"));
    CmdButton2 = button("CmdButton2", 3360, 1455, 3600, 450);
    CmdButton2->setCaption(QStringLiteral("Don't Check Probe Swiveling"));
    Label1 = addValueCaption(QStringLiteral("Label1"), 3360, 2025, 3600, 255);
    Label1->setCaption(QStringLiteral("Swiveling Angle, deg"));
    Picture2 = box("Picture2", 3360, 2280, 3600, 450, &SviwForm::Picture2_Paint);
    Label4 = addValueCaption(QStringLiteral("Label4"), 3360, 2850, 3600, 255);
    Label4->setCaption(QStringLiteral("Limit for Probe Swiveling Angle, deg"));
    Picture5 = box("Picture5", 3360, 3105, 3180, 450, &SviwForm::Picture5_Paint);
    // Picture5 gets the same handlers as the spin button, so a step made there keeps to the 5 to
    // 15 range as well.
    bindValuePicture(*Picture5, *Label4, [this] { ISpin1_ValueUp(); }, [this] { ISpin1_ValueDown(); });
    ISpin1 = placeSpin(QStringLiteral("ISpin1"), 6600, 3105, true, 360, 450);

    CmdButton5 = button("CmdButton5", 120, 4200, 1200, 525);
    CmdButton5->setCaption(QStringLiteral("Exit [4]"));
    CmdButton4 = button("CmdButton4", 3360, 4200, 1650, 525);
    CmdButton4->setCaption(QStringLiteral("< Back [esc]"));
    CmdButton3 = button("CmdButton3", 5310, 4200, 1650, 525);
    CmdButton3->setCaption(QStringLiteral("Next >"));
}

void SviwForm::Form_Load()
{
    // The page starts afresh at every load.
    m_checkOn = m_limit = m_angle = 0;
    m_pendingKey = 0;
    m_firstPaint = false;
    // The fields are cleared before the base load, so nothing that load fills in is wiped again.
    WizardPage::Form_Load();
}

void SviwForm::SetCaptions()
{
    CmdButton1->setCaption(LangString(384));
    CmdButton3->setCaption(nextCaption());
    CmdButton4->setCaption(backCaption());
    CmdButton5->setCaption(exitCaption());
    CmdButton2->setCaption(LangString(385));
    Label4->setCaption(LangString(388));
    Label1->setCaption(LangString(386));
    Label2->setCaption(LangString(387));
}

void SviwForm::FillControls()
{
    m_checkOn = keepInRange(*m_inspector->SviwCheck(), 0, 1);
    m_limit = TakeLimit();
    // The position control needs its velocity, base and offset before startCheck begins to
    // measure.
    SetUpPositionControl();
    if (m_checkOn != 0)
        startCheck();
    m_firstPaint = true;
}

int16_t SviwForm::TakeLimit()
{
    // The range is the one the spin handlers keep, so stepping starts from a limit between 5 and
    // 15.
    return keepInRange(*m_inspector->SviwThreshold(), 5, 15);
}

void SviwForm::SetUpPositionControl()
{
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    // The base goes over multiplied by the inch factor, and Timer1_Timer divides the coordinate by
    // the same factor: with 25.4, a base of 2 is passed as 50.8. Changing one side alone would mix
    // units.
    Veltimer->setBase(singleOf(*m_inspector->Base()) * m_inspector->InchFactor());
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
}

void SviwForm::startCheck()
{
    // Coordinate and angle are enabled before measuring starts, and the timer comes last, so its
    // ticks find the control already running.
    m_inspector->EnableCoordinate(vb::True);
    m_inspector->EnableAngle(vb::True);
    Veltimer->StartMeasure();
    Timer1->setEnabled(true);
}

void SviwForm::Form_Paint()
{
    // Next gets the focus once after filling; later repaints must not pull it away from where the
    // user has moved it.
    if (takeFirstPaint())
        focus("CmdButton3");
}

void SviwForm::CmdButton1_Click()
{
    // A second click while the check is on must not start the measurement again.
    if (m_checkOn != 0)
        return;
    m_checkOn = 1;
    startCheck();
    Picture3->Refresh();
}

void SviwForm::CmdButton2_Click()
{
    if (m_checkOn == 0)
        return;
    // Cleared before the repaints below, so Picture3 shows the off text and Picture2 goes empty.
    m_checkOn = 0;
    m_inspector->EnableCoordinate(vb::False);
    m_inspector->EnableAngle(vb::False);
    Veltimer->StopMeasure();
    Timer1->setEnabled(false);
    // The last tick may have left the warning colours, and no further tick will reset them.
    setAngleColours(false);
    Picture3->Refresh();
    Picture2->Refresh();
}

void SviwForm::setAngleColours(bool beyond)
{
    Picture2->setBackColor(beyond ? kBeyondBack : kPageBack);
    Picture2->setForeColor(beyond ? kBeyondText : kNavyText);
}

void SviwForm::Timer1_Timer()
{
    // A tick that arrives after the check was switched off must not bring the colours back.
    if (m_checkOn == 0 || !Timer1->Enabled())
        return;
    if (correctsForWeldSide()) {
        const float f = m_inspector->InchFactor();
        const float x = Veltimer->XCoordinate() / f;
        float x1 = 0, x2 = 0;
        m_inspector->GetX1(x1);
        m_inspector->GetX2(x2);
        // The weld zone is widened by the X-value on both sides: x1 of -10, x2 of 10 and xv of 2
        // give -12 to 12. Inside it the last angle and its colours stay.
        const float xv = singleOf(*m_inspector->ProbeXValue()) / f;
        const float a1 = x1 - xv;
        const float a2 = x2 + xv;
        // Over the weld: nothing changes.
        if (a1 < x && x < a2)
            return;
        const int raw = Veltimer->Angle();
        // The reading is offset by 45 in opposite directions on the two sides, so straight across
        // gives 0: a raw 50 at x -20 becomes 5, and a raw -40 at x 20 also becomes 5.
        m_angle = int16_t(x < a1 ? raw - kStraight : raw + kStraight);
    } else {
        m_angle = int16_t(Veltimer->Angle());
    }
    // The sign does not matter and the limit itself still passes: with a limit of 10, an angle of
    // -10 is normal and -11 is beyond.
    setAngleColours(std::abs(int(m_angle)) > m_limit);
    Picture2->Refresh();
}

void SviwForm::ISpin1_ValueUp()
{
    // At 15 a further step up leaves the limit at 15; stepping down stops at 5 in the same way.
    m_limit = int16_t(std::min(m_limit + 1, 15));
    stepped(*Picture5);
}

void SviwForm::ISpin1_ValueDown()
{
    m_limit = int16_t(std::max(m_limit - 1, 5));
    stepped(*Picture5);
}

void SviwForm::Picture2_Paint()
{
    // While the check is off the box stays empty instead of showing the last angle.
    printCentred(*Picture2, m_checkOn != 0 ? vb::CStr(m_angle) + QStringLiteral(" deg") : QString());
}

void SviwForm::Picture3_Paint()
{
    printCentred(*Picture3, LangString(m_checkOn != 0 ? 126 : 125));
}

void SviwForm::Picture5_Paint()
{
    printCentred(*Picture5, QStringLiteral("\u00B1 ") + vb::CStr(m_limit) + QStringLiteral(" deg"));
}

void SviwForm::CmdButton3_Click()
{
    m_appNotifier->DoNextStep();
}

void SviwForm::CmdButton4_Click()
{
    m_appNotifier->DoBackStep();
}

void SviwForm::CmdButton5_Click()
{
    m_appNotifier->DoExitApp();
}

QStringList SviwForm::focusOrder() const
{
    // The limit takes its place in the order through Picture5; ISpin1 has none of its own.
    return {QStringLiteral("CmdButton1"), QStringLiteral("CmdButton2"), QStringLiteral("Picture5"),
            QStringLiteral("CmdButton5"), QStringLiteral("CmdButton4"), QStringLiteral("CmdButton3")};
}

void SviwForm::WriteBack()
{
    // A page closed after the module released its parameters has nothing to store.
    if (m_inspector->paramsCreated()) {
        m_inspector->SviwCheck()->setValue(m_checkOn);
        m_inspector->SviwThreshold()->setValue(m_limit);
    }
    // Runs even when the parameters are gone, so the timer and the inspector's angle and
    // coordinate do not stay on after the page. m_checkOn keeps its value, as it is the user's
    // choice and not the running state.
    if (m_checkOn != 0) {
        Timer1->setEnabled(false);
        m_inspector->EnableAngle(vb::False);
        m_inspector->EnableCoordinate(vb::False);
    }
}

} // namespace tmpl

#include "moc_sviwform.cpp"
