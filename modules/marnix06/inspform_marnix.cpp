/*
 * Builds, lays out and prepares the long-weld imaging window. AttachInspector carries the
 * inspector's settings and the shared weld geometry to the position control, the instrument and
 * the imaging control, then starts measuring and resumes the scan. On the way it fills m_rec and
 * m_lw, which the acquisition tick works from, and calls Preparation to set the instrument's
 * range. The geometry must already stand in the module context, or attaching fails.
 */
#include "inspform_marnix.h"

#include "marnix.h"
#include "weldgeometry.h"

#include <inspector.h>

#include <com/error.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/ruddick/interface/ruddick.h>

#include <cmath>

namespace marnix06 {

using forms::Screen;
using tmpl::InspParam;
namespace insp = tmpl::insp;

namespace {


// The window's square and the area centred on the screen whose right part it takes.
constexpr double kSide = 434, kAreaWidth = 640, kAreaOffset = 206;
// Design sizes in pixels: the imaging control, the strip, the buttons.
constexpr double kImageWidth = 330, kImageHeight = 340;
constexpr double kStripWidth = 85;
constexpr double kButtonWidth = 80;

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::InspForm(module) {}
InspForm::~InspForm() = default;

WeldGeometry& InspForm::geometry() const
{
    // The module context holds the geometry and loses it when the wizard unloads, so a null
    // pointer becomes the object-required error here instead of a crash in the caller.
    Marnix06Context& context = marnixContext(module());
    if (!context.Geometry)
        throw com::Error(vb::errObjectRequired);
    return *context.Geometry;
}

forms::Control& InspForm::strip()
{
    return window(QStringLiteral("IColScale1"));
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    tmpl::InspForm::design();
    sizeOwnLayout(kSide, kSide, kImageWidth, kImageHeight, kButtonWidth);
    optSide->setWidth(kImageWidth / 2 - 5);
    optEnd->setWidth(kImageWidth / 2 - 5);
    // 434 - 5 - 85 puts the strip's left edge at 344 and leaves a 5-pixel margin on its right.
    IColScale1 = placeOwnStrip(kSide - 5 - kStripWidth, 5, kStripWidth, kImageHeight);
}

void InspForm::Form_Load()
{
    m_busy = false;
    // A 434-pixel window at offset 206 ends exactly at the right edge of the 640-pixel area; the
    // instrument's small window starts at the area's left.
    moveIntoArea(kSide, kSide, kAreaWidth, kAreaOffset);
    SetCaptions();
}

void InspForm::Form_Resize()
{
    placeImageBesideStrip();
    forms::Control& back = window(QStringLiteral("cmdBack"));
    // The row hangs on Back, and Save, Clear and Zoom each take their place from the button moved
    // just before, so these moves must keep their order. Exit is set from the right edge instead.
    back.Move(5, optSide->Top() + optSide->Height() + 3);
    forms::Control& exit = window(QStringLiteral("cmdExit"));
    exit.Move(ScaleWidth() - 5 - exit.Width(), back.Top());
    forms::Control& save = window(QStringLiteral("cmdSave"));
    save.Move(back.Left() + back.Width() + 6, back.Top());
    forms::Control& clear = window(QStringLiteral("cmdClear"));
    clear.Move(save.Left() + save.Width() + 5, back.Top());
    window(QStringLiteral("cmdZoom")).Move(clear.Left() + clear.Width() + 6, back.Top());
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    WeldGeometry& g = geometry();
    const float inch = in.InchFactor();

    // 1
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());

    // 2: the palette and its labels, to the control and to the window's strip.
    setPalette(in, IColScale1.as<brantle06::_IColScale>());

    // 3
    g.CalcScanParams();
    const float xValue = g.XValue();

    // 4: the position control on the pipe.
    Veltimer->setBase(vb::CSng(g.Basis()) * inch);
    Veltimer->setAirVelocity(object(in.AirBrnUS()));
    Veltimer->setZeroOffset(object(in.MicDia()));
    // The geometry's radius is in the current unit, so the inch factor brings the diameter to
    // millimetres: a radius of 200 mm gives 400.
    Veltimer->setCurveDiameter(g.Radius() * 2 * inch);
    Veltimer->setMicHeight(insp::ToInteger(g.MicHeight()));
    Veltimer->setPipeMode(1);

    // 5: the instrument's notifications and its small window left of this one.
    connectNotifications();
    m_dravik->setAllowSmallZoom(vb::True);
    m_dravik->ShowSmallWindow(float(areaLeft(kAreaWidth)), float(Top()), vb::Variant::missing());

    // 6, 7: the noise check and the module board.
    const bool noise = value(in.NoiseLevel()) != 0;
    Veltimer->setNoiseCheck(vb::Bool(noise));
    letFenwright(u"NoiseCheck", noise);
    // The tick refreshes this flag only while the noise level is above 0; at level 0 it stays 0
    // and goes out like that with each drawing.
    m_lw.noiseFlag = vb::Bool(noise).value();
    in.OutputNoiseLevel(vb::CInt(in.NoiseLevel()->Value()));
    in.EnableCoordinate(vb::True);
    // With the angle enabled, the tick shifts the swivel reading by 45 one way or the other,
    // depending on the side of the weld; with it disabled, the drawings carry 0.
    if (value(in.SviwCheck()) != 0) {
        in.EnableAngle(vb::True);
        Veltimer->setAngleEnabled(vb::True);
    } else {
        Veltimer->setAngleEnabled(vb::False);
        in.EnableAngle(vb::False);
    }

    // 8, 9: layout and weld of the imaging control.
    fenwright(u"SetupLayout", {int16_t(33), int16_t(20), int16_t(75), int16_t(153), int16_t(233)});
    // Any unit text other than mm selects the inch call. The lengths go over unconverted, in the
    // current unit.
    fenwright(in.InchFactorString() == u"mm" ? u"SetupGeometry" : u"SetupGeometryInch",
              {g.WeldLength(), g.WeldWidth(), g.HAZWidth(), g.WeldThick(), float(g.Zone1Start() - g.Zone1End()),
               value(in.ScanIndex())});

    // 10, 11
    const float beta = float(value(in.ProbeAngle()) * 3.1415 / 180);
    m_rec.beam = {std::cos(beta), std::sin(beta)};
    // Divided by the inch factor to bring it to the unit of the geometry's lengths.
    m_rec.probeFront = insp::Quotient(value(in.ProbeXValue()), inch);
    Preparation();

    // 12 - 16: the sketch size, the probe, the DAC curve, the probe again.
    const insp::AScanArea area = insp::AScanAreaFor(g.WeldWidth(), g.WeldThick());
    setUpDac(in);

    // 17, 18
    fenwright(u"SetupAScanArea", {int16_t(268), area.width, area.height, int16_t(40)});
    letFenwright(u"WorkMode", int32_t(ruddick::Recording));
    letFenwright(u"ShowCoordinate", true);
    letFenwright(u"ParamSource", object(in.SviwThreshold()));
    letFenwright(u"SmallView", int32_t(ruddick::SideView));
    optSide->setValue(true);

    // 19, 20
    Veltimer->StartMeasure();
    fenwright(u"ResumeScan");
    // The sound path at which the beam passes the probe's front: an X-value of 13 at 60 degrees
    // gives 13 / 0.866, about 15. The tick moves an earlier gate start up to this and shortens the
    // gate by the same amount, so the gate's end stays put.
    m_lw.gateMinimum = insp::Quotient(xValue, m_rec.beam.sinAngle);
}

void InspForm::Preparation()
{
    // The pointer is not checked, so AttachInspector must have stored the inspector before this
    // runs.
    tmpl::Inspector& in = *m_inspector;
    m_dravik->Range()->setValue(geometry().Range());
    // Runs before the Norm2Dac choice below, which then has the last word on MeasValue.
    setUpMeasurement(in);
    if (value(in.Norm2Dac()) == 1)
        m_dravik->MeasValue()->setValue(18);
}

// ---- zoom ---------------------------------------------------------------------

void InspForm::placeBesideZoomed(forms::Control& image)
{
    // The gap right of the image equals its left margin: an image at 5 and 500 wide puts the strip
    // at 510.
    strip().Move(2 * image.Left() + image.Width(), image.Top());
}

// ---- saving a scan ------------------------------------------------------------

void InspForm::cmdSave_Click()
{
    saveKeepingViews(QStringLiteral("MX"));
}

} // namespace marnix06

#include "moc_inspform_marnix.cpp"
