/*
 * Runs the set-up page that fixes where the probe stands on the weld before a transverse scan. New
 * Setup enables Confirm, Confirm starts the position control and enables Set Zero, Set Zero fixes
 * the L origin and enables Set X1, and Set X2 stops measuring and checks the distance between the
 * two edges. While a set-up runs, Timer1 prints both L values and refreshes the X boxes, whose
 * Paint handlers read the control themselves and draw only while m_live is set. The base and the
 * longest inspection live in the module's context, the other results in the template's members and
 * the inspector.
 */
#include "locationform_halvern.h"

#include "halvern.h"
#include "sketches_halvern.h"

#include <inspector.h>
#include <inspform_geometry.h>

#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <gdi/color.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

namespace halvern06 {

namespace {

// The weld width measured may differ from the set-up's by this much, in
// millimetres in either unit.
constexpr float kWidthToleranceMm = 20;
// An L zero up to this far along the weld leaves the full 500 mm; up to
// kFarthestZeroMm the inspection ends at kReachMm from the arm.
constexpr float kNearZeroMm = 130;
constexpr float kFullLengthMm = 500;
constexpr float kFarthestZeroMm = 531;
// The two rules meet without a jump: at an L zero of 130 mm, 630 - 130 gives the same 500 mm as
// the full length.
constexpr float kReachMm = 630;

} // namespace

LocationForm::LocationForm(tmpl::Module& module) : tmpl::LocationForm(module) {}
LocationForm::~LocationForm() = default;

Halvern06Context& LocationForm::context() const
{
    return halvernContext(module());
}

// Read from the context each time, so the value SetupMicrophones puts there is what the read-out
// and the control get from then on.
float LocationForm::basis() const
{
    return context().Basis;
}

// Brings a length in millimetres, such as a control reading or one of the limits above, into the
// unit the page shows. Values going back to the control are multiplied by InchFactor instead.
float LocationForm::unitQuotient(double value) const
{
    return tmpl::insp::Quotient(value, m_inspector->InchFactor());
}

void LocationForm::design()
{
    designPage(QStringLiteral("Probe Location Monitor"), 9375, 5910);
    setStandardButtons(QStringLiteral("CmdButton2"), QStringLiteral("CmdButton3"), QStringLiteral("CmdButton4"));

    Veltimer = placePositionControl(150, 6000, 2000);
    Timer1 = addTimer(QStringLiteral("Timer1"), 50, [this] { Timer1_Timer(); });
    Timer1->setEnabled(true);
    Timer2 = addDeferralTimer(QStringLiteral("Timer2"));
    addKeyButtons(150, 6400);

    // Both sketches take the same rectangle, so one at a time may be visible; the page starts with
    // Picture6.
    Picture6 = placeSketch(QStringLiteral("Picture6"), 150, 135, 6120, 3420, drawWeldEdgeSketch(false));
    Picture7 = placeSketch(QStringLiteral("Picture7"), 150, 135, 6120, 3420, drawWeldEdgeSketch(true));
    Picture7->setVisible(vb::False);

    const gdi::FontDesc sans = gdi::makeFont(QStringLiteral("MS Sans Serif"), 8.25f, true);
    const gdi::FontDesc arial = gdi::makeFont(QStringLiteral("Arial"), 8.25f, true);
    auto label = [&](const char* name, const char* caption, double left, double top, double width, double height,
                     const gdi::FontDesc& font) {
        auto* l = add<forms::Label>(QString::fromLatin1(name));
        l->Move(left, top, width, height);
        l->setCaption(QString::fromLatin1(caption));
        l->setFont(font);
        l->setBackColor(gdi::RGB(0, 0, 64));
        l->setForeColor(gdi::RGB(255, 255, 0));
        l->setAlignment(forms::vbCenter);
        l->setBorderStyle(1);
        return l;
    };
    const gdi::FontDesc boxFont = gdi::makeFont(QStringLiteral("MS Sans Serif"), 13.5f, true);
    const gdi::FontDesc micFont = gdi::makeFont(QStringLiteral("Arial"), 13.5f, true);
    auto box = [&](const char* name, double left, double top, double width, double height,
                   const gdi::FontDesc& font) {
        return addValuePicture(QString::fromLatin1(name), left, top, width, height, font, tmpl::kPageBack);
    };

    btnNew = button("btnNew", 150, 3645, 6120, 525);
    Label6 = label("Label6", "Base", 6435, 135, 2850, 255, sans);
    lblMicL = label("lblMicL", "L", 6435, 390, 1425, 255, arial);
    lblMicR = label("lblMicR", "R", 7860, 390, 1425, 255, arial);
    pctMicL = box("pctMicL", 6435, 630, 1425, 375, micFont);
    pctMicR = box("pctMicR", 7875, 630, 1425, 375, micFont);
    // The L and R boxes share their place with Picture10. They stay hidden until SetupMicrophones
    // has decided which of the two sets applies.
    for (forms::Control* c : std::initializer_list<forms::Control*>{lblMicL, lblMicR, pctMicL, pctMicR})
        c->setVisible(false);
    Picture10 = box("Picture10", 6450, 630, 2850, 375, boxFont);
    CmdConfirm = button("CmdConfirm", 6450, 1050, 2850, 525);
    // The template knows this button as btnConfirm, so both names have to refer to the one
    // control.
    btnConfirm = CmdConfirm;
    btnSetZero = button("btnSetZero", 6435, 1725, 2850, 525);
    Label5 = label("Label5", "X-coordinate", 6435, 2340, 2850, 255, sans);
    pctX1Coor = box("pctX1Coor", 6435, 2595, 2850, 375, boxFont);
    btnSetX1 = button("btnSetX1", 6435, 2985, 2850, 525);
    Label1 = label("Label1", "X-coordinate", 6435, 3555, 2850, 255, sans);
    pctX2Coor = box("pctX2Coor", 6435, 3810, 2850, 375, boxFont);
    btnSetX2 = button("btnSetX2", 6435, 4170, 2850, 525);
    Label2 = label("Label2", "Relative L-Coordinate of UT Probe", 150, 4275, 1920, 495, sans);
    Picture2 = box("Picture2", 150, 4755, 1920, 375, boxFont);
    Label4 = label("Label4", "Absolute L-Coordinate of UT Probe", 2250, 4275, 1920, 495, sans);
    Label4->setForeColor(gdi::RGB(0, 255, 0));
    Picture1 = box("Picture1", 2265, 4755, 1935, 375, boxFont);
    Label3 = label("Label3", "Maximal Inspection Length Available", 4350, 4275, 1920, 495, sans);
    Picture3 = box("Picture3", 4335, 4755, 1935, 375, boxFont);
    CmdButton4 = button("CmdButton4", 165, 5220, 1395, 525);
    CmdButton3 = button("CmdButton3", 6420, 5220, 1395, 525);
    CmdButton2 = button("CmdButton2", 7905, 5220, 1395, 525);

    connect(pctMicL, &forms::PictureBox::Paint, this, &LocationForm::pctMicL_Paint);
    connect(pctMicR, &forms::PictureBox::Paint, this, &LocationForm::pctMicR_Paint);
    connect(Picture10, &forms::PictureBox::Paint, this, &LocationForm::Picture10_Paint);
    connect(Picture3, &forms::PictureBox::Paint, this, &LocationForm::Picture3_Paint);
    connect(pctX1Coor, &forms::PictureBox::Paint, this, &LocationForm::pctX1Coor_Paint);
    connect(pctX2Coor, &forms::PictureBox::Paint, this, &LocationForm::pctX2Coor_Paint);
}

// The fields are cleared before the template's load runs; clearing them afterwards would wipe
// whatever that load had caused to be set.
void LocationForm::Form_Load()
{
    m_micL = m_micR = 0;
    m_baseMode = m_firstXPaint = false;
    tmpl::LocationForm::Form_Load();
}

// Label6 and CmdConfirm are left out because their text depends on the microphone mode;
// SetupMicrophones sets it.
void LocationForm::SetCaptions()
{
    btnNew->setCaption(LangString(323));
    btnSetZero->setCaption(LangString(313));
    Label5->setCaption(LangString(356));
    btnSetX1->setCaption(LangString(315));
    Label1->setCaption(LangString(356));
    btnSetX2->setCaption(LangString(314));
    CmdButton4->setCaption(exitCaption());
    CmdButton3->setCaption(backCaption());
    CmdButton2->setCaption(nextCaption());
}

// The limits are converted to the page's unit before the comparison, and the result is rounded to
// a whole unit. In millimetres, an L zero of 80 gives 500, one of 300 gives 630 - 300 = 330, and
// one of 531 returns false with MaxInspLen untouched. A negative zero counts as near and gives the
// full length.
bool LocationForm::takeMaxInspLen(float lZero)
{
    float length = 0;
    if (lZero <= unitQuotient(kNearZeroMm))
        length = float(vb::Round(unitQuotient(kFullLengthMm)));
    else if (lZero < unitQuotient(kFarthestZeroMm))
        length = float(vb::Round(double(unitQuotient(kReachMm)) - lZero));
    else
        return false;
    context().MaxInspLen = length;
    return true;
}

// Loads the page from the inspector and leaves it at rest: step buttons off, live timer off, focus
// on New Setup. m_live is raised first because the X boxes' Paint handlers draw nothing without
// it.
void LocationForm::FillControls()
{
    m_live = true;
    m_inspector->GetX1(m_x1);
    m_inspector->GetX2(m_x2);
    // The base the page stores when it is left (the template's WriteBack).
    m_mics.base = basis();
    // A revisit keeps the L zero fixed before (and the length it leaves),
    // until Set Zero or New Setup replaces it.
    m_inspector->GetLZero(m_lZero);
    takeMaxInspLen(m_lZero);
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
    int16_t fixed = 0;
    m_inspector->GetWeldPositionSet(fixed);
    // With the weld position already fixed, Next is open at once and measuring resumes on the
    // stored base. Otherwise the control stays stopped and Next stays shut until btnSetX2_Click
    // accepts a width.
    if (fixed == 1) {
        CmdButton2->setEnabled(vb::True);
        // The base goes to the control in millimetres, hence the multiplication, and before
        // StartMeasure so that the first readings already use it.
        Veltimer->setBase(singleOf(*m_inspector->Base()) * m_inspector->InchFactor());
        m_inspector->EnableCoordinate(vb::True);
        Veltimer->StartMeasure();
    } else {
        CmdButton2->setEnabled(vb::False);
        Veltimer->StopMeasure();
        m_inspector->EnableCoordinate(vb::False);
    }
    pctX1Coor->Cls();
    pctX2Coor->Cls();
    disableSteps();
    Timer1->setEnabled(false);
    focus("btnNew");
    pctX1Coor->Refresh();
    pctX2Coor->Refresh();
    m_setupStarted = false;
    // Raised after the two Refresh calls, so a paint they cause does not yet end the live state;
    // the next paint of pctX2Coor does.
    m_firstXPaint = true;
    m_firstPaint = true;
}

void LocationForm::Form_Paint()
{
    if (takeFirstPaint()) {
        // The attach's focus takes effect once the window shows.
        focus("btnNew");
        SetupMicrophones();
    }
    // Read after SetupMicrophones, which settles the base and which boxes are visible; ShowBasis,
    // ShowMicL and ShowMicR print nothing into a hidden box.
    const float l = unitQuotient(Veltimer->LCoordinate());
    ShowMaxInspLen();
    ShowBasis();
    ShowMicL();
    ShowMicR();
    ShowAbsCoor(l);
    ShowRelCoor(l - m_lZero);
}

// Derives the microphone layout from the base and writes the base that RequiredBase returns back
// to the context, so later calls start from that value. With a single base, Picture10 shows it;
// otherwise both microphones get the same position, shown in the L and R boxes.
void LocationForm::SetupMicrophones()
{
    m_mics = tmpl::RequiredBase(basis(), metric(), 0);
    context().Basis = m_mics.base;
    m_baseMode = m_mics.singleBase;
    if (!m_baseMode)
        m_micL = m_micR = m_mics.position;
    for (forms::Control* c : std::initializer_list<forms::Control*>{lblMicL, lblMicR, pctMicL, pctMicR})
        c->setVisible(!m_baseMode);
    Picture10->setVisible(m_baseMode);
    // At 255 the label ends at 390, where the L and R labels begin. In single-base mode those are
    // hidden, and 510 stretches it over their row down to Picture10.
    Label6->setHeight(m_baseMode ? 510 : 255);
    Label6->setCaption(m_baseMode ? QStringLiteral("Base") : QStringLiteral("Microphones Position"));
    // The doubled ampersand shows as one; a single one would mark an access key.
    CmdConfirm->setCaption(m_baseMode ? QStringLiteral("Confirm Base Value")
                                      : QStringLiteral("Confirm L && R Positions"));
    ShowMicL();
    ShowMicR();
}

void LocationForm::ShowBasis()
{
    if (!Picture10->Visible())
        return;
    printCentred(*Picture10, vb::CStr(basis()) + QLatin1Char(' ') + m_inspector->InchFactorString());
}

void LocationForm::ShowAbsCoor(float value)
{
    printCentred(*Picture1, lengthText(value));
}

void LocationForm::ShowRelCoor(float value)
{
    printCentred(*Picture2, lengthText(value));
}

void LocationForm::ShowMaxInspLen()
{
    printCentred(*Picture3, lengthText(context().MaxInspLen));
}

void LocationForm::ShowMicL()
{
    if (pctMicL->Visible())
        printCentred(*pctMicL, lengthText(m_micL));
}

void LocationForm::ShowMicR()
{
    if (pctMicR->Visible())
        printCentred(*pctMicR, lengthText(m_micR));
}

void LocationForm::pctMicL_Paint()
{
    ShowMicL();
}

void LocationForm::pctMicR_Paint()
{
    ShowMicR();
}

// Distance from the probe to the first edge, counted positive while X is below m_x1. The second
// box subtracts the other way round, so between the edges both read positive: with edges at 10 and
// 40 and the probe at 25, each shows 15.
void LocationForm::pctX1Coor_Paint()
{
    if (!m_live)
        return;
    printCentred(*pctX1Coor, lengthText(m_x1 - unitQuotient(Veltimer->XCoordinate())));
}

void LocationForm::pctX2Coor_Paint()
{
    if (!m_live)
        return;
    printCentred(*pctX2Coor, lengthText(unitQuotient(Veltimer->XCoordinate()) - m_x2));
    // The first paint after FillControls draws the value once and then drops m_live. Both X boxes
    // then ignore paints until a new set-up or another FillControls raises it.
    if (m_firstXPaint) {
        m_firstXPaint = false;
        m_live = false;
    }
}

// The base must reach the control before measuring starts. Next is shut here and opens again only
// once a width has been accepted, so a set-up broken off halfway cannot be carried forward.
void LocationForm::btnConfirm_Click()
{
    m_inspector->EnableCoordinate(vb::True);
    Veltimer->setBase(m_inspector->InchFactor() * basis());
    Veltimer->StartMeasure();
    Timer1->setEnabled(true);
    CmdConfirm->setEnabled(vb::False);
    btnSetZero->setEnabled(vb::True);
    CmdButton2->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::False);
    btnSetX2->setEnabled(vb::False);
    focus("btnSetZero");
}

void LocationForm::btnSetZero_Click()
{
    btnSetZero->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::True);
    // The present L becomes the origin, and the relative read-out, l - m_lZero, starts from 0
    // here. Zeroing at 250 mm leaves 630 - 250 = 380 mm to inspect.
    m_lZero = unitQuotient(Veltimer->LCoordinate());
    m_zeroFixed = true;
    if (!takeMaxInspLen(m_lZero)) {
        forms::MsgBox(LangString(977) + QLatin1Char('\r') + LangString(978) + QLatin1Char('\r') + LangString(979),
                      forms::vbOKOnly | forms::vbSystemModal, LangString(940));
        return;
    }
    ShowMaxInspLen();
    focus("btnSetX1");
}

// Shared by the last step and by a restart. Clearing m_live keeps later paints from filling the
// emptied X boxes, and the timer goes off so that no tick refreshes them.
void LocationForm::stopSetup()
{
    pctX1Coor->Cls();
    pctX2Coor->Cls();
    m_live = false;
    Veltimer->StopMeasure();
    m_inspector->EnableCoordinate(vb::False);
    Timer1->setEnabled(false);
}

void LocationForm::btnSetX2_Click()
{
    setPlacementPicture(true);
    btnSetX2->setEnabled(vb::False);
    btnNew->setEnabled(vb::True);
    CmdButton3->setEnabled(vb::True);
    stopSetup();
    // The probe's own X value is taken off the reading, so m_x2 is the edge and not the place the
    // control reports.
    m_x2 = unitQuotient(Veltimer->XCoordinate()) - unitQuotient(singleOf(*m_inspector->ProbeXValue()));
    const float width = m_x2 - m_x1;
    const float weldWidth = singleOf(*m_inspector->WeldWidth());
    const float tolerance = unitQuotient(kWidthToleranceMm);
    // Both limits are allowed: for a weld 30 mm wide, widths from 10 to 50 mm pass. The width is
    // signed, so the second edge is expected at the larger X.
    if (width < weldWidth - tolerance || width > weldWidth + tolerance) {
        forms::MsgBox(LangString(976), forms::vbOKOnly | forms::vbSystemModal, LangString(940));
        setPlacementPicture(true);
        // A rejected width discards the whole set-up, L zero included. Next stays shut, and the
        // cleared flag makes FillControls treat the position as not fixed; New Setup is enabled
        // for another try.
        m_lZero = m_x1 = m_x2 = 0;
        m_inspector->SetWeldPositionSet(0);
        return;
    }
    // This flag is what FillControls reads on a revisit to reopen Next and resume measuring.
    m_inspector->SetWeldPositionSet(1);
    btnSetX2->setEnabled(vb::False);
    CmdButton3->setEnabled(vb::True);
    btnNew->setEnabled(vb::True);
    CmdButton2->setEnabled(vb::True);
    focus("CmdButton2");
}

void LocationForm::btnNew_Click()
{
    // Also entered after a completed set-up, since btnSetX2_Click leaves m_setupStarted raised.
    if (m_setupStarted) {
        // The set-up under way ends before the new one begins.
        m_setupStarted = false;
        setPlacementPicture(true);
        btnSetX2->setEnabled(vb::False);
        btnSetX1->setEnabled(vb::False);
        CmdConfirm->setEnabled(vb::False);
        btnSetZero->setEnabled(vb::False);
        btnNew->setEnabled(vb::True);
        CmdButton3->setEnabled(vb::True);
        stopSetup();
    }
    m_setupStarted = true;
    // Has to come after stopSetup, which clears m_live; otherwise the X boxes would stay blank
    // throughout the new set-up.
    m_live = true;
    m_zeroFixed = false;
    CmdConfirm->setEnabled(vb::True);
    btnSetZero->setEnabled(vb::False);
    CmdButton2->setEnabled(vb::False);
    btnSetX1->setEnabled(vb::False);
    btnSetX2->setEnabled(vb::False);
    m_lZero = m_x1 = m_x2 = 0;
    setPlacementPicture(true);
    ShowBasis();
    focus("CmdConfirm");
}

// Angle and coordinate input are switched off before the application is told to exit.
void LocationForm::CmdButton4_Click()
{
    m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    m_appNotifier->DoExitApp();
}

void LocationForm::Timer1_Timer()
{
    // A tick that still arrives after the timer was switched off must not overwrite the read-outs.
    if (!Timer1->Enabled())
        return;
    const float l = unitQuotient(Veltimer->LCoordinate());
    ShowAbsCoor(l);
    ShowRelCoor(l - m_lZero);
    // The X values are not printed here: Refresh brings on the Paint handlers, which read
    // XCoordinate and draw the distances.
    pctX1Coor->Refresh();
    pctX2Coor->Refresh();
}

// The steps come in the order the set-up goes through them, followed by Exit, Back and Next.
QStringList LocationForm::focusOrder() const
{
    return {QStringLiteral("btnNew"),     QStringLiteral("CmdConfirm"), QStringLiteral("btnSetZero"),
            QStringLiteral("btnSetX1"),   QStringLiteral("btnSetX2"),   QStringLiteral("CmdButton4"),
            QStringLiteral("CmdButton3"), QStringLiteral("CmdButton2")};
}

} // namespace halvern06

#include "moc_locationform_halvern.cpp"
