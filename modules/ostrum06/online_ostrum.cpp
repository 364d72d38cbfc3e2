/*
 * Builds the two on-line map windows of a flat object on top of the family's. The pulse-echo
 * window makes a legend picture in design(), places its controls when it loads, and starts
 * measuring once AttachInspector() has handed it an inspector. From then on the maps ask for their
 * geometry through by-reference arguments, which are filled from the inspector's parameters and
 * the instrument's gate. Before an inspector is attached, both geometry requests return at once
 * and leave those arguments as they came.
 */
#include "online_ostrum.h"

#include <frmback_vendal.h>
#include <inspector.h>
#include <pagelook.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/vbconst.h>
#include <instrument/interface/dravik36.h>
#include <outside/tarrant/interface/tarrant.h>
#include <vb/rounding.h>

namespace ostrum06 {

namespace {

// A missing instrument parameter reads as 0, so the callers need no null check of their own.
float valueOf(const com::Ref<dravik36::_PRProperty>& p) { return p ? p->Value() : 0.0f; }

} // namespace

// ---- pulse echo ---------------------------------------------------------------

void InspForm::design()
{
    // legendPicture() returns null until the picture is added below.
    vendal06::InspForm::design();
    Picture2 = add<forms::PictureBox>(QStringLiteral("Picture2"));
    Picture2->setBackColor(tmpl::kPageBack);
    Picture2->setBorderStyle(0);
    Picture2->setScaleMode(forms::vbPixels);
    // As tall as the family's legend box (6255 twips), so that the bar's
    // caption 6 pixels under its 391st pixel shows; 5940 twips cut it off.
    Picture2->Move(0, 4, 1695 / forms::kTwipsPerPixel, 6255 / forms::kTwipsPerPixel);
}

void InspForm::Form_Load()
{
    vendal06::InspForm::Form_Load();
    Picture2->setVisible(true);
    // The controls stand where the window's first Resize puts them before the
    // legend is drawn, so that its labels are fitted to what the window shows.
    Layout();
}

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    // 1 - 5
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    DrawScaleLegend();
    OpenSmallWindow();
    // 6 - 9
    vendal06::SetUpPositionControl(*Veltimer, in);
    StartNoiseCheckAndViews();
    // 10, 11
    SetMapColors();
    // Measuring starts after the position control and the map's colours are set up. The map is
    // then reset before its scan resumes, and m_scanPaused is cleared to match.
    Veltimer->StartMeasure();
    mapCall(u"ResetImage");
    mapCall(u"ResumeScan");
    m_scanPaused = false;
}

void InspForm::Ostrum1_CurvatureRequest(int16_t& Curved, float& Radius, float& GateEnd)
{
    // A flat object: the map keeps its own answer.
    (void)Curved, (void)Radius, (void)GateEnd;
}

void InspForm::Ostrum1_GeometryRequest(int32_t& Units, float& Base, float& RegionWidth, float& GateStart,
                                       float& GateWidth, float& ScanIndex)
{
    if (!m_inspector)
        return;
    // Units is 0 for millimetres and 1 otherwise. Without an instrument the gate's start and width
    // go out as 0, while the other values still come from the parameters.
    Units = mm() ? 0 : 1;
    Base = param(u"Base");
    RegionWidth = param(u"RegionWidth");
    GateStart = m_dravik ? valueOf(m_dravik->AStart()) : 0.0f;
    GateWidth = m_dravik ? valueOf(m_dravik->AWidth()) : 0.0f;
    ScanIndex = param(u"ScanIndex");
}

void InspForm::Ostrum1_AlarmUpdate()
{
    // Unless both the noise level and the alarm status are above 0, the sound stays as it was. A
    // ScanPositionValue of 0 passes -1 and any other value passes 0.
    if (m_inspector && param(u"NoiseLevel") > 0 && param(u"AlarmStatus") > 0)
        m_inspector->SetAlarmSound(vb::CBool(mapGet(u"ScanPositionValue")) ? int16_t(0) : int16_t(-1));
}

void InspForm::Ostrum1_ThicknessReadout(float Depth, float Amplitude)
{
    showDepthReadout(Depth, Amplitude, 2);
}

void InspForm::showPictures(bool legend, bool readout)
{
    Picture2->setVisible(legend);
    if (vendal06::frmBack* back = background())
        back->Picture6->setVisible(readout);
}

void InspForm::Layout()
{
    forms::Control& m = mapWindow();
    // Moves the button past the window's left edge without hiding it: at a width of 80 its Left is
    // -95 and its right edge lies at -15.
    Command1->Move(-(Command1->Width() + 15), 0);
    m.Move(5, 3);
    // Each Move below reads the place of a control moved before it, so the order matters. With a
    // map 600 wide and a Frame3 205 wide, Left is (600 + 5 - 205) / 2 = 200.
    Frame3->Move((m.Width() + 5 - Frame3->Width()) / 2, m.Top() + m.Height() + 3);
    Frame1->Move(5, Frame3->Top() + Frame3->Height() + 3);
    Frame2->Move(Frame1->Left() + Frame1->Width() + 3, Frame1->Top());
    forms::Control* previous = nullptr;
    // The order of the names is the order on screen: the first button starts the row at 4 and each
    // later one stands 5 to the right of its predecessor.
    for (const char* name : {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit"}) {
        forms::Control& b = window(name);
        if (!previous)
            b.Move(4, Frame2->Top() + Frame2->Height() + 1);
        else
            b.Move(previous->Left() + previous->Width() + 5, previous->Top());
        previous = &b;
    }
    if (vendal06::frmBack* back = background())
        back->Picture6->Move(0, back->ScaleHeight() - back->Picture6->Height());
    Picture2->Move(m.Left() + m.Width(), Picture2->Top());
}

// ---- attenuation --------------------------------------------------------------

void frmSelvane::Selvane1_GeometryRequest(float& Base, float& RegionWidth, float& ScanIndex, int32_t& Units)
{
    if (!m_inspector)
        return;
    Base = param(u"Base");
    RegionWidth = param(u"RegionWidth");
    ScanIndex = param(u"ScanIndex");
    Units = mm() ? 0 : 1;
}

QString frmSelvane::dbLabel(int Db, bool positive) const
{
    return (positive ? QStringLiteral("<= ") : QStringLiteral("=> ")) + vendal06::frmSelvane::dbLabel(Db, positive);
}

} // namespace ostrum06

#include "moc_online_ostrum.cpp"
