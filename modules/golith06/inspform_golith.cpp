#include "inspform_golith.h"

#include <arrowsform.h>
#include <inspector.h>
#include <module1.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/fenwright/interface/fenwright.h>
#include <outside/murrow/interface/murrow.h>
#include <vb/rounding.h>

#include <cmath>

namespace golith06 {

using forms::Screen;
namespace insp = tmpl::insp;

namespace {

// The window takes the right part of a 640 x 444-pixel area centred on the screen.
constexpr double kWidth = 434, kHeight = 444, kAreaWidth = 640, kAreaOffset = 206;
// Design sizes in pixels: the imaging control, the strip, the buttons.
constexpr double kImageWidth = 340, kImageHeight = 345;
// The strip is wide enough for its longest label ("<= -12 dB").
constexpr double kStripWidth = 85;
constexpr double kButtonWidth = 80;

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::StopperInspForm(module)
{
    m_arrows->setKeysWindow(this);
}

QString InspForm::imagingProgId() const
{
    return QString::fromLatin1(fenwright::kFenwrightProgId);
}

Golith06Context& InspForm::stopper()
{
    return golithContext(module());
}

PlanarWeld InspForm::weld() const
{
    tmpl::Inspector& in = *m_inspector;
    return {value(in.WeldThick()), value(in.WeldWidth()), value(in.SkipNo()), m_pl.xValue, aboveWeld()};
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    tmpl::InspForm::design();
    sizeOwnLayout(kWidth, kHeight, kImageWidth, kImageHeight, kButtonWidth);

    IColScale1 = placeOwnStrip(kWidth - 5 - kStripWidth, 5, kStripWidth, kImageHeight);

    placeStopper();
}

void InspForm::Form_Load()
{
    m_busy = false;
    moveIntoArea(kWidth, kHeight, kAreaWidth, kAreaOffset);
    SetCaptions();
}

void InspForm::Form_Resize()
{
    placeImageBesideStrip();
    forms::Control& back = window(QStringLiteral("cmdBack"));
    back.Move(2, optSide->Top() + optSide->Height() + 5);
    forms::Control& exit = window(QStringLiteral("cmdExit"));
    exit.Move(ScaleWidth() - 5 - exit.Width(), back.Top());
    forms::Control& save = window(QStringLiteral("cmdSave"));
    save.Move(back.Left() + back.Width() + 4, back.Top());
    const double m = vb::Round((exit.Left() - save.Left() - save.Width() - 12) / 2);
    forms::Control& clear = window(QStringLiteral("cmdClear"));
    clear.Move(save.Left() + save.Width() + 4, back.Top(), m - 2);
    window(QStringLiteral("cmdZoom")).Move(clear.Left() + clear.Width() + 4, back.Top(), m + 2);
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    Golith06Context& stop = stopper();

    // 1 - 3: the hot keys, the save folder, the palette to the control and the strip.
    m_inspector = &in;
    m_pl.smallZoomed = false;
    m_pl.zoomed = false;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    setPalette(in, IColScale1.as<brantle06::_IColScale>());

    // 4, 5: the beam, the X-value and the scan extent.
    const float angle = setUpBeam(in);
    m_pl.xValue = m_rec.probeFront;
    const float t = value(in.WeldThick()), w = value(in.WeldWidth()), n = value(in.SkipNo());
    const bool above = aboveWeld();
    m_pl.scanExtent = above ? n * t * std::tan(angle) + w : n * t * std::tan(angle) - m_pl.xValue;

    // 6, 7: the instrument's notifications, its small window left of this one.
    connectNotifications();
    m_dravik->setAllowSmallZoom(vb::True);
    m_dravik->ShowSmallWindow(float(areaLeft(kAreaWidth)), float(Top()), vb::Variant::missing());

    // 8: recording.
    Preparation();

    // 9: the stopper while scanning above the weld; an earlier position
    // beyond the new maximum is pulled down to it.
    m_pl.arrowsShown = false;
    if (above) {
        showArrows(true);
        m_pl.arrowsShown = true;
        enableStopper(true);
        stop.StopperRange = value(m_dravik->Range());
        stop.StopperPosMax = insp::Quotient(m_pl.xValue, m_rec.beam.sinAngle);
        stop.StopperPos = std::min(stop.StopperPos, stop.StopperPosMax);
    }

    // 10: the root gate.
    setUpRootGate(in);

    // 11, 12: the position control and the module board.
    setUpPositionControl(in);

    // 13: layout, weld and A-scan area of the imaging control.
    m_pl.scanExtent = setUpWeld(in, m_pl.scanExtent, insp::AScanAreaFor(w, t));

    // 14 - 17: the probe, the DAC curve, the probe again.
    setUpDac(in);

    // 18, 19: recording in the side view.
    startSideView(in);
}

// ---- the stopper --------------------------------------------------------------

void InspForm::Murrow1_ArrowKey(int16_t Code)
{
    StepStopper(Code, stopper());
}

// ---- zoom ---------------------------------------------------------------------

void InspForm::cmdZoom_Click()
{
    if (m_pl.zoomed)
        return;
    m_pl.zoomed = true;
    tmpl::InspForm::cmdZoom_Click();
}

void InspForm::CmdUnzoom_Click()
{
    if (!m_pl.zoomed)
        return;
    m_pl.zoomed = false;
    tmpl::InspForm::CmdUnzoom_Click();
}

void InspForm::setButtonsVisible(bool visible)
{
    // The stopper's overlay goes with the buttons and comes back with them
    // while the stopper is on.
    if (aboveWeld()) {
        if (!visible) {
            showArrows(false);
            if (m_pl.arrowsShown)
                enableStopper(false);
        } else if (m_pl.arrowsShown) {
            showArrows(true);
            enableStopper(true);
        }
    }
    tmpl::InspForm::setButtonsVisible(visible);
    window(QStringLiteral("IColScale1")).setVisible(visible);
}

void InspForm::placeBesideZoomed(forms::Control& image)
{
    window(QStringLiteral("IColScale1")).Move(2 * image.Left() + image.Width(), image.Top());
}

// ---- the instrument's and the control's notices ----------------------------------

void InspForm::myNotify_Notification(int16_t NotifyMessage)
{
    if (NotifyMessage == 1001) {
        m_pl.smallZoomed = true;
        if (m_pl.arrowsShown) {
            m_pl.arrowsShown = false;
            enableStopper(false);
            showArrows(false);
        }
    } else if (NotifyMessage == 1002) {
        // The next tick over the weld shows the overlay again.
        m_pl.smallZoomed = false;
    }
    tmpl::InspForm::myNotify_Notification(NotifyMessage);
}

// ---- closing ------------------------------------------------------------------

} // namespace golith06

#include "moc_inspform_golith.cpp"
