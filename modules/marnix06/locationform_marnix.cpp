/*
 * Runs the page on which the microphones are placed and the weld position is fixed, and shows the
 * probe's live position. Entry and set-up both ask the shared weld geometry: a weld already fixed
 * there starts the live reading, otherwise it is switched off. New restarts the geometry's set-up,
 * and CheckWeldPosition later hands the two edge readings to the geometry and names the refusal
 * text, if any. m_live decides whether the microphone positions are painted, so it must be set
 * before those pictures are refreshed.
 */
#include "locationform_marnix.h"

#include "marnix.h"
#include "weldgeometry.h"

#include <inspector.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <vb/error.h>
#include <vb/rounding.h>

namespace marnix06 {

namespace {

// How far along the weld from the L zero the zero line may be set, in
// millimetres in either unit.
constexpr float kLWindowMm = 250;
// The monitor works with this fixed height, while the imaging window takes the geometry's
// MicHeight.
constexpr int16_t kLocationMicHeight = 80;

} // namespace

LocationForm::LocationForm(tmpl::Module& module) : tmpl::LocationForm(module) {}
LocationForm::~LocationForm() = default;

WeldGeometry* LocationForm::geometry() const
{
    // May be null, unlike in the imaging window, where a missing geometry throws; callers here
    // fall back to 0 or treat the weld as not fixed.
    return marnixContext(module()).Geometry.get();
}

bool LocationForm::weldFixedInGeometry() const
{
    const WeldGeometry* g = geometry();
    return g && g->WeldPositionSet() && g->GeometryOK();
}

float LocationForm::BaseFor(float m, bool millimetres, float inchFactor)
{
    // A position of 60 mm gives 2 x 60 + 200 = 320. A position of 4 in with a factor of 25.4 gives
    // (8 + 8) x 25.4 = 406.4, rounded to 406.
    const double base = millimetres ? 2.0 * m + 200 : (2.0 * m + 8) * inchFactor;
    return float(vb::Round(float(base)));
}

void LocationForm::Form_Load()
{
    // The page keeps its values from one visit to the next (the L zero
    // above all); only the window is made anew.
    m_pendingKey = 0;
    // Names WizardPage, so the load step of tmpl::LocationForm is passed over.
    tmpl::WizardPage::Form_Load();
}

void LocationForm::FillControls()
{
    m_inspector->GetX1(m_x1);
    m_inspector->GetX2(m_x2);
    const WeldGeometry* g = geometry();
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    // Without a geometry the diameter goes over as 0.
    Veltimer->setCurveDiameter(g ? float(double(g->Radius()) * 2 * m_inspector->InchFactor()) : 0.0f);
    Veltimer->setMicHeight(kLocationMicHeight);
    Veltimer->setPipeMode(1);
    m_live = false;
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
    m_firstPaint = true;
    disableSteps();
    if (weldFixedInGeometry()) {
        CmdButton2->setEnabled(vb::True);
        m_positionFixed = true;
        startLive();
    } else {
        CmdButton2->setEnabled(vb::False);
        m_positionFixed = false;
        Veltimer->StopMeasure();
        m_inspector->EnableCoordinate(vb::False);
    }
    m_setupStarted = false;
    m_zeroFixed = false;
}

void LocationForm::startLive()
{
    // Coordinates, timer, m_live and measuring are switched together here and in stopLive; leaving
    // one behind would have the timer poll a control that is not measuring.
    m_inspector->EnableCoordinate(vb::True);
    Timer1->setEnabled(true);
    m_live = true;
    Veltimer->StartMeasure();
}

void LocationForm::stopLive()
{
    m_live = false;
    Veltimer->StopMeasure();
    m_inspector->EnableCoordinate(vb::False);
    Timer1->setEnabled(false);
}

void LocationForm::handOverBase()
{
    const WeldGeometry* g = geometry();
    // Without a geometry the required position counts as 0, which gives a base of 200 mm, or 8
    // times the inch factor.
    const float required = g ? g->LeftMicReq() : 0.0f;
    Veltimer->setBase(BaseFor(required, metric(), inchFactor()));
    m_mics.base = Veltimer->Base();
}

void LocationForm::SetupMicrophones()
{
    handOverBase();
    setPlacementPicture(true);
    // Raised for the two refreshes, since the microphone paints print nothing while m_live is
    // false. The branches below then give it its lasting value.
    m_live = true;
    pctMicL->Refresh();
    pctMicR->Refresh();
    if (weldFixedInGeometry()) {
        m_positionFixed = true;
        startLive();
    } else {
        m_live = false;
        Timer1->setEnabled(false);
        Veltimer->StopMeasure();
        m_inspector->EnableCoordinate(vb::False);
        // Wipes the last live readings, which the stopped timer will no longer repaint.
        pctLCoor->Cls();
        pctXCoor1->Cls();
    }
}

void LocationForm::btnNew_Click()
{
    if (m_setupStarted) {
        // A set-up under way ends here, and a new one begins at once.
        m_setupStarted = false;
        setPlacementPicture(true);
        btnSetX2->setEnabled(vb::False);
        btnSetX1->setEnabled(vb::False);
        btnConfirm->setEnabled(vb::False);
        btnSetZero->setEnabled(vb::False);
        btnNew->setEnabled(vb::True);
        int16_t fixed = 0;
        m_inspector->GetWeldPositionSet(fixed);
        // The inspector's flag decides here, not the geometry. RefuseWeldPosition sets that flag
        // to 0, so after a refusal the value boxes are cleared and the live reading stays off.
        if (fixed == 1) {
            CmdButton2->setEnabled(vb::True);
        } else {
            CmdButton2->setEnabled(vb::False);
            clearValueBoxes();
            Timer1->setEnabled(false);
            m_live = false;
            Veltimer->StopMeasure();
            m_inspector->EnableCoordinate(vb::False);
        }
        CmdButton3->setEnabled(vb::True);
    }
    // From here a first press and a restart run alike. m_live goes up so that the microphone
    // positions can be painted, though the timer is not started here.
    m_zeroFixed = false;
    m_setupStarted = true;
    m_live = true;
    if (WeldGeometry* g = geometry())
        g->NewWeldPosSetup();
    // Comes after NewWeldPosSetup, so the base follows the geometry as the new set-up leaves it.
    handOverBase();
    btnNew->setEnabled(vb::True);
    m_positionFixed = false;
    awaitConfirmation();
}

void LocationForm::ConfirmBase()
{
    // The base went to the control with the set-up; the geometry takes the
    // microphones as placed.
    if (WeldGeometry* g = geometry())
        g->ConfirmMicrophones();
}

float LocationForm::WeldEdgeX(bool) const
{
    // Both edges are read alike, whichever is asked for; the probe's X-value is left out here and
    // applied in Timer1_Timer.
    return Veltimer->XCoordinate() / inchFactor();
}

int LocationForm::CheckWeldPosition()
{
    WeldGeometry* g = geometry();
    // Answers 1 and 2 are refusals and become texts 546 and 547; any other answer gives 0. A
    // missing geometry counts as 1, so no weld can be fixed without one.
    const int16_t result = g ? g->SetWeldPos(m_x1, m_x2) : int16_t(1);
    return result == 1 ? 546 : result == 2 ? 547 : 0;
}

void LocationForm::RefuseWeldPosition(int textId)
{
    m_inspector->SetWeldPositionSet(0);
    stopLive();
    focus("btnNew");
    showRefusal(textId);
}

void LocationForm::FixWeldPosition()
{
    m_positionFixed = true;
    tmpl::LocationForm::FixWeldPosition();
}

void LocationForm::Timer1_Timer()
{
    // A tick that arrives after stopLive has disabled the timer must not repaint the read-outs.
    if (!Timer1->Enabled())
        return;
    // A failing reading passes over its statement; the tick goes on.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    const float f = inchFactor();
    // If a reading throws, m_shownX keeps its last value and the steps below still run.
    step([&] {
        const float x = Veltimer->XCoordinate() / f;
        const float v = singleOf(*m_inspector->ProbeXValue()) / f;
        const float halfWidth = singleOf(*m_inspector->WeldWidth()) / 2;
        // The switch lies half a weld width plus the X-value past X1. With X1 67, X2 113, width 20
        // and X-value 13 that is 90: x = 90 shows 90 - 67 - 13 = 10, and x = 120 shows 120 - 113 +
        // 13 = 20. Just past 90 the value jumps to about -10, because the distance is then taken
        // from X2.
        if (x - m_x1 - halfWidth - v <= 0)
            m_shownX = (x - m_x1) - v;
        else
            m_shownX = (x - m_x2) + v;
    });
    step([&] { showZeroWindow(kLWindowMm); });
    step([&] { pctLCoor->Refresh(); });
    step([&] { pctXCoor1->Refresh(); });
}

void LocationForm::pctMicL_Paint()
{
    if (!m_live)
        return;
    const WeldGeometry* g = geometry();
    printCentred(*pctMicL, lengthText(g ? g->LeftMicReq() : 0.0f));
}

void LocationForm::pctMicR_Paint()
{
    if (!m_live)
        return;
    const WeldGeometry* g = geometry();
    printCentred(*pctMicR, lengthText(g ? g->RightMicReq() : 0.0f));
}

} // namespace marnix06

#include "moc_locationform_marnix.cpp"
