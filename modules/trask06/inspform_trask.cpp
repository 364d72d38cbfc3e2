#include "inspform_trask.h"

#include "trask.h"

#include <arrowsform.h>
#include <inspector.h>
#include <module1.h>
#include <pagelook.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/fenwright/interface/fenwright.h>
#include <outside/murrow/interface/murrow.h>

#include <algorithm>
#include <cmath>

namespace trask06 {

using forms::Screen;
namespace insp = tmpl::insp;

namespace {

const QString kSaveFilter = QStringLiteral("Sorvik 2006 Files (*.t06)|*.t06||");

// The window, and the column centred on the screen whose right part it takes.
constexpr double kWidth = 434, kHeight = 444, kAreaWidth = 640, kAreaOffset = 216;
// Design sizes in pixels: the imaging control, the strip, the buttons, the "B" box.
// The control is narrow enough for the place the window's resize gives it
// left of the strip ((strip left - its width) / 2 - 4 is not below 0).
constexpr double kImageWidth = 330, kImageHeight = 345;
// The strip is wide enough for its longest label ("<= -12 dB").
constexpr double kStripWidth = 85;
constexpr double kButtonWidth = 80;
constexpr double kBoxWidth = 30, kBoxHeight = 17;

// The stopper keys' limits of the gate threshold: the band -4 ... 4 is jumped over.
constexpr int16_t kThresholdTop = 95, kThresholdGap = 5;

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::StopperInspForm(module)
{
    m_arrows->setKeysWindow(this);
}

QString InspForm::imagingProgId() const
{
    return QString::fromLatin1(fenwright::kFenwrightProgId);
}

Trask06Context& InspForm::stopper()
{
    return traskContext(module());
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    tmpl::InspForm::design();
    sizeOwnLayout(kWidth, kHeight, kImageWidth, kImageHeight, kButtonWidth);
    optSide->setWidth(kImageWidth / 2 - 25);
    optEnd->setWidth(kImageWidth / 2 - 25);

    IColScale1 = placeOwnStrip(kWidth - 9 - kStripWidth, 5, kStripWidth, kImageHeight);

    Check3 = add<forms::CheckBox>(QStringLiteral("Check3"));
    Check3->setCaption(QStringLiteral("B"));
    Check3->setForeColor(tmpl::kNavyText);
    Check3->setBackColor(tmpl::kPageBack);
    Check3->Move(5, kImageHeight + 8, kBoxWidth, kBoxHeight);
    connect(Check3, &forms::Control::Click, this, &InspForm::Check3_Click);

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
    Command1->Move(-Command1->Width() - 15, 0);
    forms::Control& scale = window(QStringLiteral("IColScale1"));
    scale.Move(ScaleWidth() - 9 - scale.Width(), 5);
    forms::Control& image = fenwrightWindow();
    image.Move((scale.Left() - image.Width()) / 2 - 4, 5);
    optSide->Move(image.Left(), image.Top() + image.Height() + 3);
    optEnd->Move(optSide->Left() + optSide->Width() + 3, optSide->Top());
    Check3->Move(image.Left() + optSide->Width() + optEnd->Width() + 6, optSide->Top());
    forms::Control& back = window(QStringLiteral("cmdBack"));
    back.Move(2, optSide->Top() + optSide->Height() + 5);
    forms::Control& exit = window(QStringLiteral("cmdExit"));
    exit.Move(ScaleWidth() - 5 - exit.Width(), back.Top());
    forms::Control& save = window(QStringLiteral("cmdSave"));
    save.Move(back.Left() + back.Width() + 4, back.Top());
    const double width = ((exit.Left() - save.Left()) - save.Width() - 12) / 2;
    forms::Control& clear = window(QStringLiteral("cmdClear"));
    clear.Move(save.Left() + save.Width() + 4, back.Top(), width);
    window(QStringLiteral("cmdZoom")).Move(clear.Left() + clear.Width() + 4, back.Top(), width);
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    Trask06Context& stop = stopper();

    // 1 - 3: the hot keys, the save folder, the palette to the control and the strip.
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    m_nz.bMode = false;
    in.HasActiveDac()->setValue(int16_t(0));
    setPalette(in, IColScale1.as<brantle06::_IColScale>());

    // 4, 5: the beam, the X-value and the skip distance.
    const float angle = setUpBeam(in);
    m_nz.xValue = m_rec.probeFront;
    const float t = value(in.WeldThick()), w = value(in.WeldWidth()), n = value(in.SkipNo());
    const bool above = aboveWeld();
    m_nz.skipDistance = above ? w + n * t * std::tan(angle) : n * t * std::tan(angle) - m_nz.xValue;

    // 6, 7: the instrument's notifications, its small window left of this one, recording.
    connectNotifications();
    m_dravik->setAllowSmallZoom(vb::True);
    m_dravik->ShowSmallWindow(float(areaLeft(kAreaWidth)), float(Top()), vb::Variant::missing());
    Preparation();

    // 8: the stopper while scanning above the weld; the lowest gate start
    // never lies beyond the X-value's sound path.
    m_nz.arrowsActive = false;
    if (above) {
        showArrows(true);
        m_nz.arrowsActive = true;
        enableStopper(true);
        stop.GateStartStep = value(m_dravik->Range());
        stop.GateStartMax = insp::Quotient(m_nz.xValue, m_rec.beam.sinAngle);
        if (stop.GateStartLimit > stop.GateStartMax)
            stop.GateStartLimit = stop.GateStartMax;
    }

    // 9: the root gate.
    setUpRootGate(in);

    // 10 - 12: the position control and the module board.
    setUpPositionControl(in);

    // 13 - 15: layout, weld and A-scan area of the imaging control.
    const float k = insp::Quotient(54, w > t ? w : t);
    m_nz.skipDistance = setUpWeld(in, m_nz.skipDistance, {insp::ToInteger(w * k), insp::ToInteger(t * k)});

    // 16 - 18: the probe, the DAC curve, the probe again.
    setUpDac(in);
    m_nz.normToDac = m_rec.dacNormalised;

    // 19, 20: recording in the side view.
    startSideView(in);
}

// ---- the stopper --------------------------------------------------------------

void InspForm::Murrow1_ArrowKey(int16_t Code)
{
    Trask06Context& stop = stopper();
    switch (Code) {
    case murrow::ArrowUp:
        stop.ArrowThreshold = stop.ArrowThreshold == -kThresholdGap ? kThresholdGap : int16_t(stop.ArrowThreshold + 1);
        stop.ArrowThreshold = std::min(stop.ArrowThreshold, kThresholdTop);
        break;
    case murrow::ArrowDown:
        stop.ArrowThreshold = stop.ArrowThreshold == kThresholdGap ? int16_t(-kThresholdGap)
                                                                   : int16_t(stop.ArrowThreshold - 1);
        stop.ArrowThreshold = std::max(stop.ArrowThreshold, int16_t(-kThresholdTop));
        break;
    case murrow::ArrowLeft:
        stop.GateStartLimit = std::max(stop.GateStartLimit - stop.GateStartStep / 200, 0.0f);
        break;
    case murrow::ArrowRight:
        stop.GateStartLimit = std::min(stop.GateStartLimit + stop.GateStartStep / 200, stop.GateStartMax);
        break;
    default:
        break;
    }
}

// ---- the operator's actions ---------------------------------------------------

void InspForm::Check3_Click()
{
    if (Check3->Value() == forms::vbChecked) {
        m_nz.setupPending = true;
        m_nz.bMode = true;
    } else {
        fenwright(u"ToggleOption");
        m_nz.bMode = false;
    }
    vb::quietly([&] { focusImage(); });
}

void InspForm::showActive(bool visible)
{
    if (m_nz.bMode)
        fenwright(u"ShowActive", {visible});
}

void InspForm::cmdZoom_Click()
{
    if (m_nz.zoomed)
        return;
    m_nz.zoomed = true;
    if (aboveWeld()) {
        showArrows(false);
        if (m_nz.arrowsActive)
            enableStopper(false);
    }
    Check3->setVisible(false);
    window(QStringLiteral("IColScale1")).setVisible(false);
    tmpl::InspForm::cmdZoom_Click();
}

void InspForm::placeBesideZoomed(forms::Control& image)
{
    window(QStringLiteral("IColScale1")).Move(2 * image.Left() + image.Width(), image.Top());
}

void InspForm::CmdUnzoom_Click()
{
    if (!m_nz.zoomed)
        return;
    m_nz.zoomed = false;
    tmpl::InspForm::CmdUnzoom_Click();
    Check3->setVisible(true);
    window(QStringLiteral("IColScale1")).setVisible(true);
    if (aboveWeld() && m_nz.arrowsActive) {
        showArrows(true);
        enableStopper(true);
    }
}

void InspForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (m_busy)
        return;
    if (KeyIndex == 6)
        vb::quietly([&] { Check3_Click(); });
    else
        tmpl::InspForm::m_chimet_HotKeyPressed(KeyIndex);
}

void InspForm::myNotify_Notification(int16_t NotifyMessage)
{
    switch (NotifyMessage) {
    case 1000: // the small window was left
        vb::quietly([&] { SetFocus(); });
        break;
    case 1001: // it zooms in over this window
        m_busy = true;
        m_nz.instrumentZoomed = true;
        if (m_nz.arrowsActive) {
            m_nz.arrowsActive = false;
            enableStopper(false);
            showArrows(false);
        }
        Hide();
        break;
    case 1002: // the next tick switches the stopper on again where it belongs
        m_busy = false;
        m_nz.instrumentZoomed = false;
        Show();
        vb::quietly([&] { SetFocus(); });
        break;
    default:
        break;
    }
}

// ---- saving a scan ------------------------------------------------------------

void InspForm::cmdSave_Click()
{
    fDlg->setAutoNamePrefix(LangString(560));
    fDlg->setDefaultExt(QStringLiteral("t06"));
    Screen.setMousePointer(forms::vbHourglass);
    fDlg->setFilter(kSaveFilter);
    m_busy = true;
    QString fileName;
    try {
        if (aboveWeld()) {
            showArrows(false);
            if (m_nz.arrowsActive)
                enableStopper(false);
        }
        showActive(false);
        fenwright(u"PauseScan");
        fileName = fDlg->ShowSave();
    } catch (...) {
        // A dialog that could not be shown must not leave recording stopped and the keys dead.
        m_busy = false;
        vb::quietly([&] { restoreAfterSave(); });
        vb::quietly([&] { Screen.setMousePointer(forms::vbDefault); });
        throw;
    }
    if (!fileName.isEmpty())
        writeScan(fileName); // a failure is told, the old file kept
    m_busy = false;
    restoreAfterSave();
    Screen.setMousePointer(forms::vbDefault);
    vb::quietly([&] { focusImage(); });
}

void InspForm::restoreAfterSave()
{
    if (aboveWeld() && m_nz.arrowsActive) {
        showArrows(true);
        enableStopper(true);
    }
    showActive(true);
    fenwright(u"ResumeScan");
}

// ---- closing ------------------------------------------------------------------

void InspForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    Cancel = 0;
    // The scan goes with the window; a later visit starts an empty one.
    m_scan.cleared();
    if (!m_inspector) {
        dropHotKeys();
        return;
    }
    tmpl::Inspector& in = *m_inspector;
    vb::quietly([&] { fenwright(u"PauseScan"); });
    vb::quietly([&] { Veltimer->StopMeasure(); });
    dropHotKeys();
    if (value(in.NoiseLevel()) > 0)
        in.OutputNoiseLevel(0);
    if (value(in.SviwCheck()) != 0)
        in.EnableAngle(vb::False);
    if (aboveWeld())
        unloadStopper();
    in.EnableCoordinate(vb::False);
    in.SetAlarmSound(0);
}

} // namespace trask06

#include "moc_inspform_trask.cpp"
