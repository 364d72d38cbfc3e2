/*
 * Runs the imaging window of an inspection: it builds the controls, carries the inspection
 * parameters to the imaging control, the instrument and the position control, and handles zooming,
 * saving and leaving. The imaging control is late-bound and reached by member name through
 * fenwright and letFenwright. design builds the window; AttachInspector then supplies the
 * inspector, works out the beam geometry in m_rec step by step and starts recording. While a save,
 * a question or the instrument's own zoom is on, m_busy keeps the hot keys from acting. PauseScan
 * and ResumeScan must stay paired on each path, or recording stays stopped.
 */
#include "inspform.h"

#include "frmback.h"
#include "inspector.h"
#include "module.h"
#include "moduleclass.h"
#include "module1.h"
#include "pagelook.h"

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <gdi/color.h>
#include <instrument/interface/dravik36.h>
#include <outside/ruddick/interface/ruddick.h>
#include <vb/rounding.h>

#include <cmath>

namespace tmpl {

using forms::Screen;

namespace {

const QString kCaption = QStringLiteral("Sorvik On-Line Imaging");
const QString kSaveFilter = QStringLiteral("Sorvik 2006 Files (*.t06)|*.t06||");

// Design sizes in pixels: the imaging control, the view options and the buttons under it.
// The window (the control and 15 pixels, and the window manager's frame)
// leaves the instrument's small window (206 pixels) and the wizard's strip
// (97) room on an 800-pixel screen, and its 444 pixels hold the control, the
// options and the buttons with 3 pixels between each and below the last.
constexpr double kImageWidth = 470, kImageHeight = 394;
// Down the window this adds up to 3 + 394 + 3 + 17 + 3 + 21 + 3 = 444 pixels, so a change to one
// height needs the total in design and Form_Load changed too.
constexpr double kOptionHeight = 17;
// Five buttons with 2 pixels between them take 5 * 92 + 4 * 2 = 468 pixels, which fits under the
// 470 of the image.
constexpr double kButtonWidth = 92, kButtonHeight = 21;

} // namespace

float InspForm::value(InspParam* p)
{
    // A parameter the module does not have counts as 0, so tests such as those on Root or
    // SviwCheck take the switched-off branch.
    if (!p)
        return 0.0f;
    // The numbers a tick reads a dozen times, without a Variant between.
    switch (p->ParamType()) {
    case ptInteger: return float(p->integer());
    case ptText:
    case ptLong: return vb::CSng(p->Value());
    default: return p->single();
    }
}

float InspForm::value(const com::Ref<dravik36::_PRProperty>& p)
{
    return p->Value();
}

vb::Variant InspForm::object(InspParam* p)
{
    // Hands over the parameter object itself and not its present value, for members such as
    // ParamSource that take an object.
    return p ? vb::Variant(static_cast<_InspParam*>(p)) : vb::Variant(nullptr);
}

InspForm::InspForm(Module& module) : WizardPage(module) {}
InspForm::~InspForm() = default;

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    designPage(kCaption, (kImageWidth + 15) * forms::kTwipsPerPixel, 444 * forms::kTwipsPerPixel, true);
    setScaleMode(forms::vbPixels);

    const QString name = imagingName();
    Fenwright1 = forms::placeControl<com::IUnknown>(*this, imagingProgId(), name);
    m_fenwright = com::qobjectOf(Fenwright1.get());
    // The control is found again by imagingName, the same name it was placed under just above.
    fenwrightWindow().Move(3, 3, kImageWidth, kImageHeight);
    // A module's handlers under the control's own name come first; the
    // window's own handlers answer the other events.
    com::connectEvents(m_fenwright, this, {QStringView(name), u"Fenwright1"});

    // Both option buttons start at the same spot, 470 / 2 - 5 = 230 pixels wide; Form_Resize moves
    // optEnd beside optSide.
    auto option = [this](const char* name, const QString& caption) {
        auto* o = add<forms::OptionButton>(QString::fromLatin1(name));
        o->setStyle(1);
        o->setCaption(caption);
        o->setForeColor(kNavyText);
        o->setBackColor(kPageBack);
        gdi::FontDesc font;
        font.Bold = true;
        font.Weight = 700;
        o->setFont(font);
        o->Move(3, kImageHeight + 6, kImageWidth / 2 - 5, kOptionHeight);
        return o;
    };
    optSide = option("optSide", QStringLiteral("Side View"));
    optEnd = option("optEnd", QStringLiteral("End View"));
    connect(optSide, &forms::Control::Click, this, &InspForm::optSide_Click);
    connect(optEnd, &forms::Control::Click, this, &InspForm::optEnd_Click);

    // These too share one starting place until Form_Resize lines them up.
    auto button = [this](const char* name) {
        return placeCmdButton(QString::fromLatin1(name), 3, kImageHeight + kOptionHeight + 9, kButtonWidth,
                              kButtonHeight)
            .as<brantle06::_CmdButton>();
    };
    cmdBack = button("cmdBack");
    cmdSave = button("cmdSave");
    cmdClear = button("cmdClear");
    cmdZoom = button("cmdZoom");
    cmdExit = button("cmdExit");
    CmdUnzoom = button("CmdUnzoom");
    // Appears only while the image is zoomed, when the other buttons are hidden.
    window(QStringLiteral("CmdUnzoom")).setVisible(false);

    // As the Cancel button it receives the Esc key. It is moved out of sight and not hidden,
    // because a hidden Cancel button would not get the key.
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Command1"));
    Command1->setCancel(true);
    Command1->Move(-100, 0, 81, 25);
    connect(Command1, &forms::Control::Click, this, &InspForm::Command1_Click);

    fDlg = forms::placeControl<yarrow::_DYarrow>(*this, QString::fromLatin1(yarrow::kProgId), QStringLiteral("fDlg"));
    Veltimer = forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId),
                                                            QStringLiteral("Veltimer"));
    // It shows nothing the operator needs here.
    window(QStringLiteral("Veltimer")).Move(-100, 0);
    setStandardButtons(QString(), QStringLiteral("cmdBack"), QStringLiteral("cmdExit"));
}

void InspForm::Form_Load()
{
    m_busy = false;
    // The height is again 444 pixels, and the right edge stands 2 pixels from the screen's. On an
    // 800-pixel screen a 485-pixel window starts at 800 - 485 - 2 = 313, which leaves room for the
    // 206 and 97 pixels of the small window and the strip.
    const double pX = Screen.TwipsPerPixelX(), pY = Screen.TwipsPerPixelY();
    const double h = 10 * pY + 434 * pY;
    const double w = scaleToPixelsX(fenwrightWindow().Width()) * pX + 15 * pX;
    Move(Screen.Width() - w - 2 * pX, (Screen.Height() - h) / 2, w, h);
    SetCaptions();
}

void InspForm::SetCaptions()
{
    setCaptionOf(QStringLiteral("CmdUnzoom"), LangString(328) + QStringLiteral(" [ESC]"));
    Command1->setCaption(QStringLiteral("Command1"));
    optEnd->setCaption(LangString(329));
    optSide->setCaption(LangString(330));
    setCaptionOf(QStringLiteral("cmdBack"), backCaption());
    setCaptionOf(QStringLiteral("cmdSave"), LangString(332));
    setCaptionOf(QStringLiteral("cmdExit"), exitCaption());
    setCaptionOf(QStringLiteral("cmdClear"), keyCaption(334, 2));
    setCaptionOf(QStringLiteral("cmdZoom"), keyCaption(335, 3));
}

void InspForm::Form_Resize()
{
    // Keeps the Esc button outside the window whatever its width.
    Command1->Move(-Command1->Width() - 15, 0);
    forms::Control& image = fenwrightWindow();
    image.Move((ScaleWidth() - image.Width()) / 2, 3);
    // For an image 470 wide each option gets 230 pixels, and optEnd starts 233 pixels right of the
    // image's left edge.
    optSide->Move(image.Left(), image.Top() + image.Height() + 3, vb::Round(image.Width() / 2 - 5));
    optEnd->Move(optSide->Left() + optSide->Width() + 3, optSide->Top(), optSide->Width());
    // The first button lines up with the image; the others take their place from the one before,
    // so the order of the names is the order on screen.
    forms::Control* previous = nullptr;
    for (const char* name : {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit"}) {
        forms::Control& b = window(QString::fromLatin1(name));
        if (!previous)
            b.Move(image.Left(), optSide->Top() + optSide->Height() + 3);
        else
            b.Move(previous->Left() + previous->Width() + 2, previous->Top());
        previous = &b;
    }
    // The wizard's strip goes left of the instrument's small window: on 800 pixels, with a strip
    // of 97 and a window of 485, it starts at 800 - 206 - 97 - 485 = 12.
    if (auto scale = colourScale())
        scale->Move(Screen.Width() - 206 * Screen.TwipsPerPixelX() - scale->Width() - Width(), Top());
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(Inspector& TheInspector)
{
    // The numbered steps lean on each other. setUpBeam fills the beam and the probe front, which
    // the zone limit, Preparation and the root gate then use, and m_inspector must be set before
    // Preparation and probeSetup read it.
    Inspector& in = TheInspector;
    const bool metric = in.InchFactorString() == u"mm";

    // 1, 2
    m_shapeCaption = LangString(570);
    m_inspector = &in;
    connectHotKeys();
    m_rec.pipeRadius = value(in.PipeRadius());
    fDlg->setStartFolder(in.SaveDir());

    // 3: the palette and its labels, to the control and to the wizard's strip.
    setPalette(in, colourScale());

    // 4, 5: the beam, the probe front and the reach of the last leg.
    const float angle = setUpBeam(in);
    const float t = value(in.WeldThick());
    const float n = value(in.SkipNo());
    const float tanAngle = std::tan(angle);
    // The limit is how far the beam travels sideways in n legs through thickness t, less the probe
    // front. With t = 10, n = 2, 45 degrees and a front of 8 it is 2 * 10 * 1 - 8 = 12; an
    // affected zone of 5 makes it 17.
    if (value(in.HeatAffectedZone()) == 0) {
        m_rec.zoneLimit = n * t * tanAngle - m_rec.probeFront;
    } else {
        // A zone other than 0 acts as a switch: its value is replaced by the one for this
        // thickness, then read back for the limit.
        in.HeatAffectedZone()->setValue(insp::HazForThickness(t, metric));
        m_rec.zoneLimit = value(in.HeatAffectedZone()) + tanAngle * t * n - m_rec.probeFront;
    }

    // 6, 7: the instrument's notifications and its small window left of this one.
    connectNotifications();
    m_dravik->setAllowSmallZoom(vb::True);
    m_dravik->ShowSmallWindow(float(smallWindowLeft()), float(Top()), vb::Variant::missing());

    // 8, 9
    Preparation();
    setUpRootGate(in);

    // 10 - 13: the position control and the module board.
    setUpPositionControl(in);

    // 14 - 16: layout, weld and A-scan area of the imaging control.
    fenwright(u"SetupLayout", {int16_t(33), int16_t(20), int16_t(75), int16_t(153), int16_t(233)});
    {
        // Goes by reference because the control may change the zone limit; the fifth argument is
        // read back into m_rec afterwards.
        vb::Variant args[] = {value(in.WeldLength()), value(in.WeldWidth()), value(in.HeatAffectedZone()), t,
                              m_rec.zoneLimit, value(in.ScanIndex())};
        com::invokeByRef(m_fenwright, metric ? u"SetupWeld" : u"SetupWeldInch", com::CallKind::Method, args);
        m_rec.zoneLimit = vb::CSng(args[4]);
    }
    const insp::AScanArea area = insp::AScanAreaFor(value(in.WeldWidth()), t);
    fenwright(u"SetupAScanArea", {int16_t(268), area.width, area.height, int16_t(40)});

    // 17 - 20: the probe, the DAC curve, the probe again.
    setUpDac(in);

    // 21 - 24: recording in the side view.
    letFenwright(u"WorkMode", int32_t(ruddick::Recording));
    letFenwright(u"ShowCoordinate", true);
    letFenwright(u"ParamSource", object(in.SviwThreshold()));
    letFenwright(u"SmallView", int32_t(ruddick::SideView));
    optSide->setValue(true);
    showColourScale(true);
    Veltimer->StartMeasure();
    fenwright(u"ResumeScan");

    // 25
    showRealShape();
}

void InspForm::moveIntoArea(double width, double height, double areaWidth, double areaOffset)
{
    // Sizes come in pixels. With an area of 800 on a 1024-pixel screen, areaLeft gives 112, and an
    // offset of 100 puts the window at 212.
    const double pX = Screen.TwipsPerPixelX(), pY = Screen.TwipsPerPixelY();
    Move(areaLeft(areaWidth) + areaOffset * pX, (Screen.Height() - height * pY) / 2, width * pX, height * pY);
}

double InspForm::areaLeft(double areaWidth)
{
    return (Screen.Width() - areaWidth * Screen.TwipsPerPixelX()) / 2;
}

com::Ref<com::IUnknown> InspForm::placeOwnStrip(double left, double top, double width, double height)
{
    // placeImageBesideStrip finds the strip by this name, so it must run after this method and the
    // two names must agree.
    auto strip = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(brantle06::kIColScaleProgId),
                                                    QStringLiteral("IColScale1"));
    window(QStringLiteral("IColScale1")).Move(left, top, width, height);
    return strip;
}

float InspForm::setUpBeam(Inspector& in)
{
    // Degrees become radians, 45 giving about 0.785, and the sine and cosine are kept for the
    // gates and the range. The angle is returned because the caller needs its tangent.
    const float angle = float(value(in.ProbeAngle()) * 3.1415926 / 180);
    m_rec.beam = {std::cos(angle), std::sin(angle)};
    m_rec.probeFront = insp::Quotient(value(in.ProbeXValue()), in.InchFactor());
    return angle;
}

void InspForm::setUpRootGate(Inspector& in)
{
    // With Root at 0 the gate is left alone; setUpMeasurement switches B off by the same test.
    if (value(in.Root()) == 0)
        return;
    const float t = value(in.WeldThick()), n = value(in.SkipNo());
    // Distances here run along the beam: dividing by the sine turns a sideways distance into one
    // along the beam, dividing by the cosine does it for a depth. At 45 degrees, with a front of
    // 8, t = 10 and n = 2, the gate starts at 11.3 and is 28.3 - 11.3 = 17 wide.
    m_rec.rootGateStart = insp::Quotient(m_rec.probeFront, m_rec.beam.sinAngle);
    m_rec.rootGateWidth = insp::Quotient(n * t, m_rec.beam.cosAngle) - m_rec.rootGateStart;
    m_dravik->SetGate(0, m_rec.rootGateStart, m_rec.rootGateWidth);
}

bool InspForm::setUpPositionControl(Inspector& in)
{
    // The noise level, coordinate and angle switched on here are switched off in Form_QueryUnload,
    // the angle under the same SviwCheck test, so change the two together. AirBrnUS and MicDia are
    // passed as objects, Base as a number.
    Veltimer->setAirVelocity(object(in.AirBrnUS()));
    Veltimer->setBase(value(in.Base()) * in.InchFactor());
    Veltimer->setZeroOffset(object(in.MicDia()));
    const bool noiseCheck = value(in.NoiseLevel()) != 0;
    Veltimer->setNoiseCheck(vb::Bool(noiseCheck));
    showNoiseCheck(noiseCheck);
    in.OutputNoiseLevel(vb::CInt(in.NoiseLevel()->Value()));
    in.EnableCoordinate(vb::True);
    if (value(in.SviwCheck()) != 0) {
        in.EnableAngle(vb::True);
        Veltimer->setAngleEnabled(vb::True);
    } else {
        Veltimer->setAngleEnabled(vb::False);
    }
    return noiseCheck;
}

void InspForm::showNoiseCheck(bool on)
{
    letFenwright(u"ShowAngle", on);
}

void InspForm::sizeOwnLayout(double width, double height, double imageWidth, double imageHeight, double buttonWidth)
{
    // All five sizes are pixels. The window itself wants twips, while the image and the buttons
    // follow the pixel scale set in design.
    setWidth(width * forms::kTwipsPerPixel);
    setHeight(height * forms::kTwipsPerPixel);
    fenwrightWindow().Move(5, 5, imageWidth, imageHeight);
    for (const char* name : {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit", "CmdUnzoom"})
        window(QString::fromLatin1(name)).setWidth(buttonWidth);
}

void InspForm::placeImageBesideStrip()
{
    Command1->Move(-Command1->Width() - 15, 0);
    forms::Control& scale = window(QStringLiteral("IColScale1"));
    // The strip is placed first, 5 pixels from the right edge, because the image is then centred
    // in the space left of it.
    scale.Move(ScaleWidth() - 5 - scale.Width(), 5);
    forms::Control& image = fenwrightWindow();
    image.Move((scale.Left() - image.Width()) / 2, 5);
    const double a = vb::Round(image.Width() / 2 - 5);
    optSide->Move(image.Left(), image.Top() + image.Height() + 3, a);
    // Placed from the image's right edge, so the spare pixels fall between the options: 470 - 2 *
    // 230 leaves 10.
    optEnd->Move(image.Left() + image.Width() - a, optSide->Top(), a);
}

double InspForm::smallWindowLeft()
{
    // In twips, for a window that stands at the right of the screen. In pixels, 800 - 206 - 485
    // gives 109.
    return Screen.Width() - 206 * Screen.TwipsPerPixelX() - Width();
}

void InspForm::showRealShape()
{
    // Just below the window's left corner.
    m_shapeBelow = insp::ToInteger((Top() + Height()) / Screen.TwipsPerPixelY());
    vb::Variant args[] = {m_shapeCaption, m_rec.pipeRadius, insp::ToInteger(Left() / Screen.TwipsPerPixelX()),
                          m_shapeBelow, int32_t(3)};
    com::invokeByRef(m_fenwright, u"ShowRealShape", com::CallKind::Method, args);
}

void InspForm::Form_Activate()
{
    // On a desktop the window gets its frame once shown, below the place the
    // outline took before: the outline goes below the framed window.
    if (m_shapeBelow >= 0 && insp::ToInteger((Top() + Height()) / Screen.TwipsPerPixelY()) != m_shapeBelow)
        showRealShape();
}

void InspForm::setPalette(Inspector& in, const com::Ref<brantle06::_IColScale>& strip)
{
    // Indexes 0 to 12 match the 13 colours that GetPalette delivers. The control gets its colours
    // even when there is no strip to label.
    vb::Array<QString> labels(0, 12);
    for (int i = 0; i <= 12; ++i)
        labels(i) = insp::ScaleLabel(i);
    vb::Array<int32_t> colors;
    in.GetPalette(colors);
    setControlColours(colors);
    if (strip)
        strip->SetScale(colors, labels);
}

void InspForm::setControlColours(vb::Array<int32_t>& colors)
{
    fenwright(u"SetColors", {int16_t(13), colors});
}

void InspForm::setUpDac(Inspector& in)
{
    // Starts from no active DAC and sets the mark again only for a curve taken from the instrument
    // under MeasValue 18, the value Preparation sets when Norm2Dac is 1.
    in.HasActiveDac()->setValue(int16_t(0));
    probeSetup();
    const int16_t dacMode = vb::CInt(double(value(m_dravik->DacMode())));
    if (dacMode == 1 || dacMode == 4) {
        vb::Array<int16_t> dac(0, ruddick::kDacPoints - 1);
        m_dravik->GetDacArray(dac);
        fenwright(u"SetDacArray", {dac});
        m_rec.dacNormalised = value(m_dravik->MeasValue()) == 18;
        if (m_rec.dacNormalised)
            in.HasActiveDac()->setValue(int16_t(1));
    } else {
        // Other modes still send an array, so a curve from an earlier set-up does not stay in the
        // control.
        fenwright(u"SetDacArray", {noDacCurve()});
        m_rec.dacNormalised = false;
    }
    probeSetup();
}

void InspForm::probeSetup()
{
    // Reads m_inspector and m_rec.probeFront, so both must be set first. The arguments go by
    // position and mix the instrument's settings with the parameters; keep their order.
    Inspector& in = *m_inspector;
    const int16_t rf = value(m_dravik->Display()) == 3 ? 1 : 0;
    fenwright(u"SetupProbe",
              {value(m_dravik->USVelocity()), value(in.ProbeDelay()), value(m_dravik->DisplayDelay()),
               value(m_dravik->Range()), insp::ToInteger(value(m_dravik->AThreshold())),
               insp::ToInteger(value(in.SkipNo())), insp::ToInteger(value(in.ProbeAngle())), m_rec.probeFront, rf,
               int16_t(1), value(in.WeldThick()), insp::ToInteger(value(m_dravik->DacCurve()))});
}

void InspForm::Preparation()
{
    Inspector& in = *m_inspector;
    const float t = value(in.WeldThick());
    const float n = value(in.SkipNo());
    // Covers the beam's path through n legs with a tenth to spare. With t = 10, n = 2 and 45
    // degrees the range is 22 / 0.707 = 31.1, beyond the 28.3 where the last leg ends.
    m_dravik->Range()->setValue(insp::Quotient(n * (t * 1.1f), m_rec.beam.cosAngle));
    m_rec.idleGateStart = insp::Quotient(m_rec.probeFront, m_rec.beam.sinAngle);
    setUpMeasurement(in);
    // Follows the velocity, which must therefore be right in the instrument by now: 3200 gives
    // 3200 * 0.07 / 2000 = 0.112.
    m_rec.idleGateWidth = value(m_dravik->USVelocity()) * 0.07f / 2000;
    if (value(in.Norm2Dac()) == 1)
        m_dravik->MeasValue()->setValue(18);
}

void InspForm::setUpMeasurement(Inspector& in)
{
    // In DGS mode the instrument keeps its own two delays, and only the settings below are
    // written.
    if (!bool(m_dravik->DGSMode())) {
        m_dravik->DisplayDelay()->setValue(value(in.ProbeDelay()));
        m_dravik->ProbeDelay()->setValue(value(in.ProbeDelay()));
    }
    m_dravik->Angle()->setValue(value(in.ProbeAngle()));
    m_dravik->MeasMode()->setValue(1);
    m_dravik->ASwitch()->setValue(1);
    m_dravik->BSwitch()->setValue(value(in.Root()) == 0 ? 0.0f : 1.0f);
    // probeSetup later reads the A threshold back from the instrument and passes it to the imaging
    // control, so this must come before it.
    m_dravik->AThreshold()->setValue(10);
    m_dravik->BThreshold()->setValue(12);
}

// ---- the operator's actions ---------------------------------------------------

void InspForm::cmdZoom_Click()
{
    // A second zoom would overwrite the saved place and size with those of the zoomed window.
    if (zoomed())
        return;
    fenwright(u"PauseScan");
    showActive(false);
    showColourScale(false);
    m_dravik->ShowHidePR(vb::False);
    m_savedLeft = Left();
    m_savedTop = Top();
    m_savedHeight = Height();
    m_savedWidth = Width();
    setButtonsVisible(false);

    forms::Control& image = fenwrightWindow();
    forms::Control& unzoom = window(QStringLiteral("CmdUnzoom"));
    const double pX = Screen.TwipsPerPixelX(), pY = Screen.TwipsPerPixelY();
    // The outer size less the inner size leaves the window's frame. The 15 pixels are three gaps
    // of 5, around the image and, downwards, the Unzoom button as well.
    const double frameX = Width() - ScaleWidth() * pX + 15 * pX;
    const double frameY = Height() - ScaleHeight() * pY + unzoom.Height() * pY + 15 * pY;
    letFenwright(u"Zoomed", true);
    // The image's size is read after this, so the window is fitted to the size the control has
    // once zoomed.
    const double w = frameX + image.Width() * pX, h = frameY + image.Height() * pY;
    Move((Screen.Width() - w) / 2, (Screen.Height() - h) / 2, w, h);
    image.Move(5, 5);
    placeBesideZoomed(image);
    // With the image at 5, twice its top plus its height puts the button 5 pixels below it.
    unzoom.Move(image.Left() + (image.Width() - unzoom.Width()) / 2, 2 * image.Top() + image.Height());
    unzoom.setVisible(true);
    fenwright(u"ResumeScan");
    focusImage();
}

void InspForm::CmdUnzoom_Click()
{
    if (!zoomed())
        return;
    // Brings back what cmdZoom_Click hid or moved; whatever is added to one needs its counterpart
    // in the other.
    fenwright(u"PauseScan");
    letFenwright(u"Zoomed", false);
    window(QStringLiteral("CmdUnzoom")).setVisible(false);
    Move(m_savedLeft, m_savedTop, m_savedWidth, m_savedHeight);
    setButtonsVisible(true);
    m_dravik->ShowHidePR(vb::True);
    showActive(true);
    showColourScale(true);
    fenwright(u"ResumeScan");
    focusImage();
}

void InspForm::optSide_Click()
{
    letFenwright(u"SmallView", int32_t(ruddick::SideView));
    focusImage();
}

void InspForm::optEnd_Click()
{
    letFenwright(u"SmallView", int32_t(ruddick::EndView));
    focusImage();
}

void InspForm::cmdClear_Click()
{
    if (!ConfirmDiscard())
        return;
    fenwright(u"ClearImage");
    // The record of unsaved points goes with the picture, so that leaving afterwards does not ask
    // about points already cleared.
    m_scan.cleared();
    focusImage();
}

bool InspForm::ConfirmDiscard()
{
    // Nothing is recorded, and no key acts, while the operator decides.
    const bool discard = m_scan.ConfirmDiscard(*this, [this](bool paused) {
        m_busy = paused;
        fenwright(paused ? u"PauseScan" : u"ResumeScan");
    }, [this] { cmdSave_Click(); });
    if (!discard)
        vb::quietly([&] { focusImage(); });
    return discard;
}

void InspForm::Command1_Click()
{
    // So the first Esc leaves the zoom and the next one goes a step back.
    if (zoomed())
        CmdUnzoom_Click();
    else
        cmdBack_Click();
}

void InspForm::cmdBack_Click()
{
    if (!ConfirmDiscard())
        return;
    // The instrument lets go of this window before its own window is hidden, so that no
    // notification comes in on the way out. Control passes to the wizard last, when nothing is
    // left to do here.
    detachNotifications();
    switchOffOnLeaving(false);
    m_dravik->HidePRWindow();
    m_dravik->Fire(vb::True); // the swivel monitor fires again
    m_appNotifier->DoBackStep();
}

void InspForm::cmdExit_Click()
{
    if (!ConfirmDiscard())
        return;
    // Keeps the order of cmdBack_Click, but fires nothing again and switches the noise output to
    // 0.
    detachNotifications();
    switchOffOnLeaving(true);
    m_dravik->HidePRWindow();
    m_appNotifier->DoExitApp();
}

void InspForm::switchOffOnLeaving(bool exiting)
{
    // On a step back the noise output is left to Form_QueryUnload, which sets it to 0 when the
    // level is above 0.
    if (exiting)
        m_inspector->OutputNoiseLevel(0);
}

void InspForm::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    // A key pressed meanwhile is dropped, not kept for later.
    if (m_busy)
        return;
    vb::quietly([&] {
        switch (KeyIndex) {
        case ihkSave:
            cmdSave_Click();
            break;
        case ihkClear:
            cmdClear_Click();
            break;
        case ihkZoom:
            cmdZoom_Click();
            break;
        case ihkExit:
            cmdExit_Click();
            break;
        case ihkView:
            // Marking the other option is enough: its Click handler changes the view. With neither
            // marked the key does nothing.
            if (optSide->Value())
                optEnd->setValue(true);
            else if (optEnd->Value())
                optSide->setValue(true);
            break;
        default:
            break;
        }
    });
}

void InspForm::myNotify_Notification(int16_t NotifyMessage)
{
    switch (NotifyMessage) {
    case 1000: // the small window was left
        vb::quietly([&] { SetFocus(); });
        break;
    case 1001: // it zooms in over this window
        m_busy = true;
        showActive(false);
        Hide();
        break;
    case 1002:
        // Takes back what 1001 did; without it the hot keys would stay dead and the window hidden.
        m_busy = false;
        showActive(true);
        Show();
        vb::quietly([&] { SetFocus(); });
        break;
    default:
        break;
    }
}

void InspForm::Fenwright1_ModeChanged(int32_t Mode)
{
    switch (Mode) {
    case 0:
        setCaption(kCaption);
        break;
    case 1:
        setCaption(LangString(338));
        break;
    case 2:
        setCaption(LangString(337));
        break;
    default:
        break;
    }
}

void InspForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    // The window is not kept open from here; the question about an unsaved scan belongs to the
    // buttons, before they leave.
    Cancel = 0;
    // The scan goes with the window; a later visit starts an empty one.
    m_scan.cleared();
    // The window can close before AttachInspector has run, and then there is no board or scan to
    // switch off.
    if (!m_inspector) {
        dropHotKeys();
        return;
    }
    Inspector& in = *m_inspector;
    // Guarded one by one, so a control that fails does not keep the board from being switched off
    // below.
    vb::quietly([&] { fenwright(u"PauseScan"); });
    vb::quietly([&] { Veltimer->StopMeasure(); });
    vb::quietly([&] { showActive(false); });
    dropHotKeys();
    if (value(in.NoiseLevel()) > 0)
        in.OutputNoiseLevel(0);
    if (value(in.SviwCheck()) != 0)
        in.EnableAngle(vb::False);
    in.EnableCoordinate(vb::False);
    in.SetAlarmSound(0);
    showColourScale(false);
}

// ---- saving a scan ------------------------------------------------------------

void InspForm::cmdSave_Click()
{
    const ModuleIdentity& id = module().identity();
    // The module's own prefix goes first; an empty one is replaced by the text in the current
    // language.
    fDlg->setAutoNamePrefix(id.savePrefix.isEmpty() ? LangString(id.savePrefixText) : id.savePrefix);
    fDlg->setDefaultExt(QStringLiteral("t06"));
    showActive(false);
    Screen.setMousePointer(forms::vbHourglass);
    showColourScale(false);
    fDlg->setFilter(kSaveFilter);
    // Set before the dialog opens, so a hot key cannot start a second save or clear the image
    // under it.
    m_busy = true;
    // Guards each step by itself, so one failure does not keep the rest from being put back.
    auto cancelled = [this] {
        vb::quietly([&] { m_busy = false; });
        vb::quietly([&] { fenwright(u"ResumeScan"); });
        vb::quietly([&] { focusImage(); });
        vb::quietly([&] { showActive(true); });
        vb::quietly([&] { showColourScale(true); });
        vb::quietly([&] { Screen.setMousePointer(forms::vbDefault); });
    };
    QString fileName;
    try {
        fenwright(u"PauseScan");
        fileName = fDlg->ShowSave();
    } catch (...) {
        // A dialog that could not be shown must not leave recording stopped and the keys dead.
        cancelled();
        throw;
    }
    if (fileName.isEmpty()) {
        cancelled();
        return;
    }
    // writeScan reports a vb::Error itself and returns, so endSave also runs after such a failure
    // and recording goes on.
    writeScan(fileName);
    endSave();
}

void InspForm::saveKeepingViews(const QString& namePrefix)
{
    // Unlike cmdSave_Click, this leaves the colour strip, the active display and the mouse pointer
    // as they are. The caller supplies the name prefix.
    fDlg->setAutoNamePrefix(namePrefix);
    fDlg->setDefaultExt(QStringLiteral("t06"));
    fDlg->setFilter(kSaveFilter);
    m_busy = true;
    QString fileName;
    try {
        fenwright(u"PauseScan");
        fileName = fDlg->ShowSave();
    } catch (...) {
        // A dialog that could not be shown must not leave recording stopped and the keys dead.
        vb::quietly([&] { resumeAfterSave(); });
        throw;
    }
    // An empty name means the dialog was cancelled; recording resumes either way.
    if (!fileName.isEmpty())
        writeScan(fileName);
    resumeAfterSave();
}

void InspForm::resumeAfterSave()
{
    // Cleared first, so the keys work again even if ResumeScan fails.
    m_busy = false;
    fenwright(u"ResumeScan");
    focusImage();
}

void InspForm::writeScan(const QString& fileName)
{
    try {
        // Must come before SaveDataFile, which is given the bytes and lengths that the two data
        // events have stored.
        handOverBlocks();
        vb::Array<float> pr(0, 50);
        m_dravik->GetPRParArray(pr);
        const double firing = vb::CDbl(m_dravik->FiringLevel());
        // The firing level is added on top of value 35 as (level + 1) * 10: level 0 adds 10 and
        // level 2 adds 30.
        pr(35) = float(vb::Round(double(pr(35)) + (firing + 1) * 10));
        m_inspector->SaveDataFile(fileName, m_imageData, m_imageDataLength, m_defectData, m_defectDataLength, pr);
        // Reached only when SaveDataFile has not thrown, so a failed save does not count the scan
        // as saved.
        m_scan.savedTo(fileName, forms::Form::window());
    } catch (const vb::Error& e) {
        reportSaveFailure(fileName, e);
    }
}

void InspForm::handOverBlocks()
{
    // The blocks do not come back as results: the control answers with its ImageData and
    // DefectData events, whose handlers keep the bytes for writeScan.
    fenwright(u"SendImageData");
    fenwright(u"SendDefectData");
}

void InspForm::detachNotifications()
{
    // The instrument drops its reference before the object goes, so it is not left holding one
    // this window no longer listens to.
    m_dravik->setNotifyObject(nullptr);
    myNotify.reset();
}

void InspForm::plotScanPoint(QStringView member, float L, float X, float Depth, int16_t Size)
{
    fenwright(member, {L, X, Depth, Size});
    // A point that is drawn is also recorded, which is how ConfirmDiscard learns that there is
    // something to lose. Depth comes last here but third for the control.
    m_scan.record(L, X, Size, UnsavedScan::Indication, Depth);
}

void ReportSaveFailure(forms::Form& window, const QString& fileName, const vb::Error& error, const QString& title)
{
    // The old file is still there (the writer replaces it only when the new
    // one is whole); say so once the pointer is back.
    Screen.setMousePointer(forms::vbDefault);
    if (window.isLoaded())
        window.setMousePointer(forms::vbDefault);
    forms::MsgBox(QStringLiteral("The scan could not be saved to %1:\n%2").arg(fileName, error.description()),
                  forms::vbExclamation, title);
}

QString InspForm::imagingProgId() const
{
    return QString::fromLatin1(ruddick::kRuddickProgId);
}

QString InspForm::imagingName() const
{
    // design places the control under this name and fenwrightWindow looks it up again, so both
    // must get the same answer.
    return QStringLiteral("Fenwright1");
}

void InspForm::reportSaveFailure(const QString& fileName, const vb::Error& error)
{
    ReportSaveFailure(*this, fileName, error, kSystemTitle);
}

void InspForm::connectNotifications()
{
    myNotify = com::createInstance<dravik36::_PRNotify>(QString::fromLatin1(dravik36::kPRNotifyProgId));
    // The events are connected before the instrument gets the object, so no early notification is
    // missed.
    com::connectEvents(com::qobjectOf(myNotify.get()), this, u"myNotify");
    m_dravik->setNotifyObject(myNotify);
}

void InspForm::endSave()
{
    // Undoes the preparations of cmdSave_Click, with the keys first so that a failure further down
    // does not leave them dead.
    m_busy = false;
    fenwright(u"ResumeScan");
    showActive(true);
    showColourScale(true);
    Screen.setMousePointer(forms::vbDefault);
    focusImage();
}

void InspForm::Fenwright1_ImageData(int32_t Size, const vb::Array<uint8_t>& Data)
{
    takeData(Size, Data, m_imageData, m_imageDataLength);
}

void InspForm::Fenwright1_DefectData(const vb::Array<uint8_t>& Data, int32_t Size)
{
    // This event carries the data before the size, the image event the other way round; both are
    // brought into one order here.
    takeData(Size, Data, m_defectData, m_defectDataLength);
}

void InspForm::takeData(int32_t Size, const vb::Array<uint8_t>& Data, vb::Array<uint8_t>& bytes, int32_t& length)
{
    // Never more than the event carries.
    const int32_t n = std::min(Size, Data.count());
    // A Size of 500 with 400 bytes gives 400, and a negative one gives 0. On empty data the length
    // is 0 even where EmptyDataKeepsBytes leaves the old bytes, so go by the length and not by the
    // array.
    length = std::max(n, 0);
    if (n > 0)
        bytes = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(Data.data(), Data.data() + n));
    else if (!EmptyDataKeepsBytes())
        bytes.erase();
}

// ---- helpers ------------------------------------------------------------------

vb::Variant InspForm::fenwright(QStringView member, std::initializer_list<vb::Variant> args)
{
    return com::invoke(m_fenwright.data(), member, com::CallKind::Method,
                       std::span<const vb::Variant>(args.begin(), args.size()));
}

vb::Variant InspForm::fenwrightByRef(QStringView member, std::span<vb::Variant> args)
{
    // Whatever the control writes back stands in the caller's args after the call, which the fixed
    // list of fenwright does not allow.
    return com::invokeByRef(m_fenwright.data(), member, com::CallKind::Method, args);
}

void InspForm::letFenwright(QStringView member, const vb::Variant& v)
{
    const vb::Variant args[] = {v};
    // Automation tells the assignment of an object from that of a value: ParamSource goes by Set,
    // ShowCoordinate by Let.
    com::invoke(m_fenwright.data(), member, v.isObject() ? com::CallKind::Set : com::CallKind::Let, args);
}

bool InspForm::zoomed()
{
    // Asks the control each time, so there is no flag here that could fall out of step with it.
    return bool(vb::CBool(com::invoke(m_fenwright.data(), u"Zoomed", com::CallKind::Get)));
}

forms::Control& InspForm::window(const QString& name)
{
    forms::Control* c = controlNamed(name);
    // A wrong or missing name raises an error at once, so callers can use the result without a
    // test.
    if (!c)
        throw com::Error(vb::errObjectRequired);
    return *c;
}

forms::Control& InspForm::fenwrightWindow()
{
    return window(imagingName());
}

com::Ref<brantle06::_IColScale> InspForm::colourScale() const
{
    // Without a background window there is no strip, so callers test the result before they use
    // it.
    if (!m_background)
        return {};
    return m_background->colourScale().as<brantle06::_IColScale>();
}

void InspForm::showActive(bool visible)
{
    fenwright(u"ShowActive", {visible});
}

void InspForm::showColourScale(bool visible)
{
    if (auto scale = colourScale())
        scale->setVisible(vb::Bool(visible));
}

void InspForm::focusImage()
{
    fenwrightWindow().TrySetFocus();
}

void InspForm::setButtonsVisible(bool visible)
{
    // CmdUnzoom is left out because it is shown just when these are hidden.
    for (const char* name : {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit"})
        window(QString::fromLatin1(name)).setVisible(visible);
    optSide->setVisible(visible);
    optEnd->setVisible(visible);
}

} // namespace tmpl

#include "moc_inspform.cpp"
