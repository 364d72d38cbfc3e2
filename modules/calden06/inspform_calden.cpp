/*
 * Runs the live imaging window of one inspection: it lays out the image, the strip and the
 * buttons, hands the settings to the instrument, the position control and the imaging control, and
 * passes the control's events on. AttachInspector() has to come first, because it stores
 * m_inspector and builds the presenter m_onLine; the handlers that depend on these return early
 * until then. Two flags in the presenter steer the rest: rawCapture gives several buttons another
 * meaning while a capture runs, and stopperActive remembers whether a hidden scan stopper is to
 * come back.
 */
#include "inspform_calden.h"

#include "module_calden.h"

#include <arrowsform.h>
#include <inspector.h>
#include <module1.h>

#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/drossel/interface/drossel.h>
#include <outside/murrow/interface/murrow.h>
#include <vb/rounding.h>

#include <cmath>

namespace calden06 {

using forms::Screen;
namespace insp = tmpl::insp;

namespace {

const QString kCaption = QStringLiteral("Sorvik On-Line Imaging");
const QString kConfirmTitle = QStringLiteral("Sorvik Expert");
// What the raw-capture button reads while a capture runs.
const QString kRawCaptureEnds = QStringLiteral("Esc ends it");

// The window takes the right part of a 640 x 443-pixel area centred on the screen.
constexpr double kWidth = 434, kHeight = 443, kAreaWidth = 640, kAreaOffset = 206;
// Design sizes in pixels: the imaging control, the strip, the options and buttons.
constexpr double kImageWidth = 340, kImageHeight = 345;
// The strip is wide enough for its longest label ("<= -12 dB").
constexpr double kStripWidth = 85;
constexpr double kOptionWidth = 125;
constexpr double kButtonWidth = 80;

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::StopperInspForm(module) {}

QString InspForm::imagingProgId() const
{
    return QString::fromLatin1(drossel::kDrosselProgId);
}

// The reference cast throws std::bad_cast when the window was built on a module of another class,
// so a wrong pairing shows at the first use.
Calden06Context& InspForm::context()
{
    return dynamic_cast<Calden06Module&>(module()).calden();
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    // The template's controls have to exist before they are sized below, so its design() runs
    // first.
    tmpl::InspForm::design();
    sizeOwnLayout(kWidth, kHeight, kImageWidth, kImageHeight, kButtonWidth);
    optSide->setWidth(kOptionWidth);
    optEnd->setWidth(kOptionWidth);

    Check3 = add<forms::CommandButton>(QStringLiteral("Check3"));
    Check3->setCaption(QStringLiteral("B "));
    // The button gets what the two options leave of the image's width: 340 - 2 * 125 - 9 = 81
    // pixels. Form_Resize() spends the 9 on gaps of 3 and 6, which makes the button end flush with
    // the image.
    Check3->Move(0, 0, kImageWidth - 2 * kOptionWidth - 9, optSide->Height());
    connect(Check3, &forms::Control::Click, this, &InspForm::Check3_Click);

    IColScale1 = placeOwnStrip(kWidth - 5 - kStripWidth, 5, kStripWidth, kImageHeight);

    placeStopper();
}

void InspForm::Form_Load()
{
    // m_busy bars the raw-capture hot key, so a newly loaded window starts with it cleared.
    m_busy = false;
    moveIntoArea(kWidth, kHeight, kAreaWidth, kAreaOffset);
    SetCaptions();
}

void InspForm::SetCaptions()
{
    Check3->setCaption(LangString(408));
    setCaptionOf(QStringLiteral("CmdUnzoom"), LangString(944) + QStringLiteral(" [ESC]"));
    // Form_Resize() parks this button 15 pixels beyond the left edge, so its caption is not seen.
    Command1->setCaption(QStringLiteral("Command1"));
    optEnd->setCaption(LangString(329));
    optSide->setCaption(LangString(330));
    setCaptionOf(QStringLiteral("cmdBack"), backCaption());
    setCaptionOf(QStringLiteral("cmdSave"), LangString(332));
    setCaptionOf(QStringLiteral("cmdExit"), exitCaption());
    setCaptionOf(QStringLiteral("cmdClear"), keyCaption(945, 2));
    setCaptionOf(QStringLiteral("cmdZoom"), keyCaption(946, 3));
}

// Places the controls in a chain: the strip from the right edge, the image centred in the space
// left of it, the options under the image and the button row under Check3. Each step reads
// positions set by the one before, so the order matters. With a scale width of 434, a strip of 85
// and an image of 340, the strip stands at 344 and the image at (344 - 340) / 2 = 2.
void InspForm::Form_Resize()
{
    // 1
    Command1->Move(-Command1->Width() - 15, 0);
    // 2
    forms::Control& scale = window(QStringLiteral("IColScale1"));
    scale.Move(ScaleWidth() - 5 - scale.Width(), 5);
    forms::Control& image = fenwrightWindow();
    image.Move((scale.Left() - image.Width()) / 2, 5);
    // 3
    optSide->Move(image.Left(), image.Top() + image.Height() + 5);
    optEnd->Move(optSide->Left() + optSide->Width() + 3, optSide->Top());
    Check3->Move(image.Left() + optSide->Width() + optEnd->Width() + 9, optSide->Top());
    // 4
    forms::Control& back = window(QStringLiteral("cmdBack"));
    back.Move(3, Check3->Top() + Check3->Height() + 3);
    forms::Control& exit = window(QStringLiteral("cmdExit"));
    exit.Move(ScaleWidth() - 7 - exit.Width(), back.Top());
    forms::Control& save = window(QStringLiteral("cmdSave"));
    save.Move(back.Left() + back.Width() + 4, back.Top());
    // Clear and Zoom share the space between Save and Exit equally; the 12 is three gaps of 4.
    // With buttons 80 wide in a width of 434, Save ends at 167 and Exit starts at 347, so w = (347
    // - 167 - 12) / 2 = 84.
    const double w = vb::Round((exit.Left() - save.Left() - save.Width() - 12) / 2);
    forms::Control& clear = window(QStringLiteral("cmdClear"));
    clear.Move(save.Left() + save.Width() + 4, back.Top(), w);
    window(QStringLiteral("cmdZoom")).Move(clear.Left() + clear.Width() + 4, back.Top(), w);
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    // The steps build on one another: the presenter needs the inspector, Preparation() needs the
    // presenter's geometry, and the stopper's limits need the range that Preparation() sets.
    tmpl::Inspector& in = TheInspector;
    Calden06Context& ctx = context();

    // 1
    m_inspector = &in;
    // stopperMayFollow() answers from this flag, so an attach starts with the stopper free to
    // follow.
    m_smallEnlarged = false;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());

    // 2: the palette and its labels to the control and to the window's strip.
    setPalette(in, IColScale1.as<brantle06::_IColScale>());

    // 3: the beam, the probe front, the gate table and the skip distance.
    const bool above = aboveWeld();
    const bool root = value(in.Root()) != 0;
    const float t = value(in.WeldThick()), w = value(in.WeldWidth()), s = value(in.SkipNo());
    const float angle = value(in.ProbeAngle());
    // emplace destroys an earlier presenter first, so a repeated attach starts afresh. The
    // notifications are connected further down, when there is a presenter to take them.
    m_onLine.emplace(*m_dravik, m_fenwright.data(), *Veltimer, in, ctx, *this);
    // A reference into the presenter, not a copy: Preparation() reads the same gate table and adds
    // the smallest width to it. Another emplace would leave the reference dangling.
    TickGeometry& g = m_onLine->geometry;
    g = MakeTickGeometry(t, w, s, angle, value(in.ProbeXValue()), in.InchFactor(), value(m_dravik->USVelocity()),
                         above, root);
    m_rec.beam = g.beam;
    m_rec.probeFront = g.xValueDisp;
    // The horizontal way of the beam is skip number times thickness times the tangent of the
    // angle. For 1, 20 and 45 degrees it is 20; above a weld 12 wide the skip distance is then 32,
    // and beside it, with a probe front of 8, it is 12.
    const double legs = double(s) * t * insp::Quotient(g.beam.sinAngle, g.beam.cosAngle);
    m_skipDistance = float(above ? legs + w : legs - g.xValueDisp);

    // 4: the instrument's notifications, its small window left of this one.
    connectNotifications();
    // Check3_Click() takes this permission away again when a raw capture starts.
    m_dravik->setAllowSmallZoom(vb::True);
    m_dravik->ShowSmallWindow(float(areaLeft(kAreaWidth)), float(Top()), vb::Variant::missing());

    // 5
    Preparation();

    // 6: the stopper while scanning above the weld; a lowest gate start
    // beyond the new maximum is pulled down to it.
    m_onLine->stopperActive = false;
    if (above) {
        showArrows(true);
        m_onLine->stopperActive = true;
        enableStopper(true);
        // The step is the instrument's range, which Preparation() has just set; taken earlier it
        // would be the range of the previous set-up.
        ctx.ArrowStep = value(m_dravik->Range());
        // Dividing by the sine turns the horizontal distance into a path along the beam: 10 at 30
        // degrees gives 10 / 0.5 = 20.
        ctx.MaxGateStart = insp::Quotient(g.xValueDisp, g.beam.sinAngle);
        ctx.MinGateStart = std::min(ctx.MinGateStart, ctx.MaxGateStart);
    }

    // 7: the root gate.
    if (root) {
        // The same start and width go into the scan record and to the instrument, so the two agree
        // on the root gate.
        m_rec.rootGateStart = g.rootStart;
        m_rec.rootGateWidth = g.rootWidth;
        m_dravik->SetGate(0, g.rootStart, g.rootWidth);
    }

    // 8, 9: the position control and the module board.
    const bool noiseCheck = setUpPositionControl(in);

    // 10: the weld and its section.
    letFenwright(u"ShowCoordinate", true);
    // Above the weld the control is given a top root of 0, whatever the inspector holds.
    letFenwright(u"TopRootValue", above ? vb::Variant(int16_t(0)) : object(in.param(u"TopRoot")));
    letFenwright(u"BottomRootValue", object(in.param(u"BottomRoot")));
    // The first argument is a unit flag, 0 for mm and 1 for any other unit string. The skip number
    // goes over as an integer, although the skip distance was worked out from the unconverted
    // value.
    fenwright(u"SetupGeometry",
              {int16_t(in.InchFactorString() == u"mm" ? 0 : 1), value(in.Base()), w, t, value(in.ScanIndex()),
               m_skipDistance, above, insp::ToInteger(s), angle});
    letFenwright(u"BeadWidthValue", object(in.param(u"BBWidth")));

    // 11 - 13: the probe, the DAC curve, the probe again, the colours again.
    setUpDac(in);
    // -1 and 0 are the Visual Basic values of True and False.
    m_onLine->normToDac = m_rec.dacNormalised ? int16_t(-1) : int16_t(0);
    setControlColours(m_colours);
    letFenwright(u"SwivelLimitSource", object(in.SviwThreshold()));

    // 14
    optSide->setValue(true);

    // 15
    Veltimer->setNoiseCheck(vb::Bool(noiseCheck));
    // The setting is read back from the position control, so the imaging control follows what that
    // one holds and not what was asked for.
    letFenwright(u"NoiseCheckOn", bool(Veltimer->NoiseCheck()));
    // The position measurement starts before the scan resumes, so the control does not resume
    // ahead of its source of positions.
    Veltimer->StartMeasure();
    fenwright(u"ResumeScan");
    m_onLine->rawCapture = false;
}

void InspForm::Preparation()
{
    // Needs m_inspector and a presenter with its geometry filled in; AttachInspector() sees to
    // both before the call.
    tmpl::Inspector& in = *m_inspector;
    TickGeometry& g = m_onLine->geometry;
    // Thickness times skip number over the cosine is the sound path, and the range adds a tenth to
    // it: 20 * 1 / 0.5 = 40 at 60 degrees gives 44.
    const float t = value(in.WeldThick()), s = value(in.SkipNo());
    // 1 (the gate table is the geometry's), 2
    m_dravik->Range()->setValue(insp::Quotient(1.1 * s * t, g.beam.cosAngle));
    // 3
    if (!bool(m_dravik->DGSMode())) {
        // Outside DGS mode both delays take the inspector's probe delay; in DGS mode this method
        // leaves them alone.
        m_dravik->DisplayDelay()->setValue(value(in.ProbeDelay()));
        m_dravik->ProbeDelay()->setValue(value(in.ProbeDelay()));
    }
    // 4
    m_dravik->Angle()->setValue(value(in.ProbeAngle()));
    m_dravik->MeasMode()->setValue(1);
    m_dravik->ASwitch()->setValue(1);
    // 5
    const float start = g.gateTable[1], width = g.last() - g.gateTable[1];
    // Gates A and B span the same stretch, from entry 1 of the gate table to its last: 12 and 52
    // give a start of 12 and a width of 40. Gate B is switched on just for a root inspection.
    m_dravik->AStart()->setValue(start);
    m_dravik->AWidth()->setValue(width);
    m_dravik->BStart()->setValue(start);
    m_dravik->BWidth()->setValue(width);
    m_dravik->BSwitch()->setValue(value(in.Root()) == 0 ? 0.0f : 1.0f);
    // 6
    m_dravik->AThreshold()->setValue(10);
    m_dravik->BThreshold()->setValue(12);
    // 7
    g.minWidth = float(double(value(m_dravik->USVelocity())) * 0.07 / 2000);
    // The idle gate stands at the table's entry 1 with the smallest width, which grows with the
    // sound velocity: 3200 * 0.07 / 2000 = 0.112.
    m_rec.idleGateStart = g.gateTable[1];
    m_rec.idleGateWidth = g.minWidth;
    // 8
    if (value(in.Norm2Dac()) == 1)
        m_dravik->MeasValue()->setValue(18);
}

// Keeps the table as well as sending it, because AttachInspector() sends the same colours again
// after the DAC set-up.
void InspForm::setControlColours(vb::Array<int32_t>& colors)
{
    m_colours = colors;
    fenwright(u"SetColors", {m_colours});
}

// ---- the stopper --------------------------------------------------------------

void InspForm::showStopper(bool on)
{
    enableStopper(on);
    showArrows(on);
}

bool InspForm::imageZoomed() const
{
    // zoomed() is not a const method, while TickWindow asks through one, hence the cast.
    return const_cast<InspForm*>(this)->zoomed();
}

void InspForm::Murrow1_ArrowKey(int16_t Code)
{
    StepArrowKey(context(), Code);
}

// ---- the control's events -------------------------------------------------------

void InspForm::Fenwright1_ScanTick()
{
    if (m_onLine)
        m_onLine->ScanTick();
}

void InspForm::Fenwright1_AScanTick()
{
    if (m_onLine)
        m_onLine->AScanTick();
}

// The three references carry the presenter's answers back to the control; without a presenter the
// control's own values stand.
void InspForm::Fenwright1_RawScanStart(int16_t& Count, int16_t& Display, float& XValue)
{
    if (m_onLine)
        m_onLine->RawScanStart(Count, Display, XValue);
}

void InspForm::Fenwright1_RawScanEnd()
{
    if (!m_onLine)
        return;
    // The presenter winds up the capture first; after that the hot key is freed and the button
    // gets its usual caption back.
    m_onLine->RawScanEnd();
    m_busy = false;
    Check3->setCaption(LangString(408));
}

// Data is the caller's memory, which the presenter can write to directly; it must not be kept
// beyond the event.
void InspForm::Fenwright1_DacRequest(int16_t& CurveMode, std::span<int16_t> Data)
{
    if (m_onLine)
        m_onLine->DacRequest(CurveMode, Data);
}

void InspForm::Fenwright1_PointCountRequest(int32_t& Value)
{
    if (m_onLine)
        m_onLine->PointCountRequest(Value);
}

void InspForm::Fenwright1_ModeChanged(int32_t Mode)
{
    if (!m_inspector)
        return;
    tmpl::Inspector& in = *m_inspector;
    // In noise mode with the alarm on and a level set, the method returns before the captions, so
    // the title keeps naming the last tracking state. With the alarm off, noise mode falls through
    // to the plain caption.
    if (Mode == drossel::ModeNoise && value(in.AlarmStatus()) > 0 && value(in.NoiseLevel()) > 0) {
        in.SetAlarmSound(-1);
        return;
    }
    in.SetAlarmSound(0);
    if (Mode == drossel::ModeTrackingLeft)
        setCaption(LangString(337));
    else if (Mode == drossel::ModeTracking)
        setCaption(LangString(338));
    else
        setCaption(kCaption);
}

void InspForm::Fenwright1_AskConfirm(int32_t Reserved, int16_t& Answer)
{
    (void)Reserved;
    // The message box blocks, so Answer is filled in by the time the control gets its event back:
    // -1 for Yes, 0 for anything else.
    const bool yes = forms::MsgBox(LangString(336), forms::vbYesNo | forms::vbQuestion, kConfirmTitle) == forms::vbYes;
    Answer = yes ? int16_t(-1) : int16_t(0);
}

// The span belongs to the control, so the bytes are copied into a separate array before takeData()
// stores them with the size.
void InspForm::Fenwright1_ImageData(int32_t Size, std::span<const uint8_t> Data)
{
    takeData(Size, vb::Array<uint8_t>::fromVector({Data.begin(), Data.end()}), m_imageData, m_imageDataLength);
}

void InspForm::Fenwright1_DefectData(std::span<const uint8_t> Data, int32_t Size)
{
    takeData(Size, vb::Array<uint8_t>::fromVector({Data.begin(), Data.end()}), m_defectData, m_defectDataLength);
}

// ---- the operator's actions ---------------------------------------------------

void InspForm::Check3_Click()
{
    if (!m_onLine)
        return;
    if (aboveWeld()) {
        showArrows(false);
        if (m_onLine->stopperActive)
            enableStopper(false); // it stays active: the end of the capture brings it back
    }
    m_dravik->setAllowSmallZoom(vb::False);
    // The position is divided by the inch factor, so the capture starts from the value in the
    // control's unit.
    fenwright(u"StartRawScan", {insp::Quotient(Veltimer->XCoordinate(), m_inspector->InchFactor())});
    // Set after the call: if StartRawScan throws, the flag stays false and the buttons keep their
    // ordinary meaning.
    m_onLine->rawCapture = true;
    // A second press starts nothing: the button says what ends the capture.
    Check3->setCaption(kRawCaptureEnds);
}

// During a capture Exit stops the scan and leaves the window open; it closes the window through
// the template once no capture runs.
void InspForm::cmdExit_Click()
{
    if (rawCapture())
        fenwright(u"StopScan");
    else
        tmpl::InspForm::cmdExit_Click();
}

void InspForm::cmdClear_Click()
{
    if (rawCapture())
        fenwright(u"ClearRawData");
    else
        tmpl::InspForm::cmdClear_Click();
}

void InspForm::Command1_Click()
{
    if (rawCapture())
        fenwright(u"StopScan");
    else
        tmpl::InspForm::Command1_Click();
}

void InspForm::cmdSave_Click()
{
    if (!rawCapture()) {
        tmpl::InspForm::cmdSave_Click();
        return;
    }
    Screen.setMousePointer(forms::vbHourglass);
    // A failed transfer must not leave the hourglass standing: the pointer is reset on both ways
    // out, and the exception still reaches the caller.
    try {
        fenwright(u"SendRawData");
    } catch (...) {
        Screen.setMousePointer(forms::vbDefault);
        throw;
    }
    Screen.setMousePointer(forms::vbDefault);
}

void InspForm::cmdZoom_Click()
{
    if (rawCapture())
        return;
    tmpl::InspForm::cmdZoom_Click();
}

void InspForm::CmdUnzoom_Click()
{
    // The arrows must not be brought back by a stray call, so nothing happens unless the image is
    // zoomed.
    if (!zoomed())
        return;
    tmpl::InspForm::CmdUnzoom_Click();
    // The overlay comes back with the window, whether or not the stopper is on.
    if (aboveWeld())
        showArrows(true);
}

// Hiding disables the stopper but leaves stopperActive set, and showing reads that flag to decide
// whether the stopper and its arrows return. Clearing the flag here would lose the stopper after
// the first zoom.
void InspForm::setButtonsVisible(bool visible)
{
    if (aboveWeld() && m_onLine) {
        if (!visible) {
            showArrows(false);
            if (m_onLine->stopperActive)
                enableStopper(false);
        } else if (m_onLine->stopperActive) {
            showArrows(true);
            enableStopper(true);
        }
    }
    tmpl::InspForm::setButtonsVisible(visible);
    Check3->setVisible(visible);
}

// Leaves the same gap on both sides of the image: at left 10 and width 500 the image ends at 510
// and the strip starts at 2 * 10 + 500 = 520.
void InspForm::placeBesideZoomed(forms::Control& image)
{
    window(QStringLiteral("IColScale1")).Move(2 * image.Left() + image.Width(), image.Top());
}

void InspForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    if (KeyIndex != kHotKeyRawScan) {
        tmpl::InspForm::m_chimet_HotKeyPressed(KeyIndex);
        return;
    }
    if (!m_busy)
        vb::quietly([&] { Check3_Click(); });
}

// 1001 marks the small window as enlarged and switches the stopper off for good; 1002 lifts the
// mark but does not switch the stopper on again. The template handles both messages as well.
void InspForm::myNotify_Notification(int16_t NotifyMessage)
{
    if (NotifyMessage == 1001) {
        m_smallEnlarged = true;
        if (m_onLine && m_onLine->stopperActive) {
            // Cleared before the overlay goes, so a later setButtonsVisible(true) does not bring
            // the stopper back.
            m_onLine->stopperActive = false;
            showStopper(false);
        }
    } else if (NotifyMessage == 1002) {
        m_smallEnlarged = false;
    }
    tmpl::InspForm::myNotify_Notification(NotifyMessage);
}

// ---- closing ------------------------------------------------------------------

void InspForm::stopperUnloaded()
{
    // With the overlay unloaded, setButtonsVisible(true) must find the flag cleared or it would
    // show the stopper again.
    if (m_onLine)
        m_onLine->stopperActive = false;
}

} // namespace calden06

#include "moc_inspform_calden.cpp"
