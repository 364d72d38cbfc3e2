/*
 * Builds the on-line imaging window and sets up the imaging control, position control and
 * instrument for a scan. design() creates and places the controls; AttachInspector then goes
 * through its numbered steps, whose order matters because later ones use values set by earlier
 * ones. The probe's x value, cosine and sine are worked out there before Preparation derives the
 * instrument's range and gate from them. Leaving the window runs the reverse way: the scan is
 * paused, measuring stops, and the board's outputs and inputs are switched off.
 */
#include "inspform_halvern.h"
#include "place_halvern.h"

#include <inspector.h>
#include <inspform_geometry.h>

#include <com/dispatch.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <instrument/interface/dravik36.h>
#include <outside/brantle06/interface/brantle06.h>
#include <outside/ommel/interface/ommel.h>

#include <cmath>

namespace halvern06 {

using forms::Screen;
using tmpl::InspParam;
namespace tinsp = tmpl::insp;

namespace {

// The 640 x 480 area centred on the screen and the part of it left of this
// window that the instrument's small window takes (pixels).
constexpr double kAreaWidth = 640, kAreaHeight = 480, kAreaOffset = 206;

// The controls' stored places and sizes.
constexpr Place kPlaces[] = {
    {"CmdScanDirection", 2430, 6420, 5790, 570}, {"Ommel1", 2145, 165, 4875, 4740},
    {"CmdUnzoom", 210, 5415, 2115, 780},         {"Command1", 345, 675, 1020, 570},
    {"optEnd", 4800, 5025, 2370, 420},           {"optSide", 2355, 4995, 2370, 420},
    {"cmdBack", 2460, 5490, 1455, 735},          {"IColScale1", 7275, 195, 1275, 5115},
    {"cmdSave", 3930, 5520, 930, 735},           {"cmdExit", 7530, 5475, 1020, 735},
    {"cmdClear", 4980, 5490, 1080, 735},         {"cmdZoom", 6105, 5490, 1350, 735},
};

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::InspForm(module) {}
InspForm::~InspForm() = default;

QString InspForm::imagingProgId() const
{
    return QString::fromLatin1(ommel::kOmmelProgId);
}

QString InspForm::imagingName() const
{
    return QStringLiteral("Ommel1");
}

forms::Control& InspForm::strip()
{
    return window(QStringLiteral("IColScale1"));
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    tmpl::InspForm::design();
    Move(Left(), Top(), 8610, 7050);
    // The position and size given here are only provisional; the table loop below sets the real
    // ones.
    CmdScanDirection = placeCmdButton(QStringLiteral("CmdScanDirection"), 0, 0, 1, 1).as<brantle06::_CmdButton>();
    CmdScanDirection->setCaption(QStringLiteral("Change Scanning Direction..."));
    IColScale1 = forms::placeControl<com::IUnknown>(*this, QString::fromLatin1(brantle06::kIColScaleProgId),
                                                    QStringLiteral("IColScale1"));
    const double tx = forms::kTwipsPerPixel;
    // Looks up every entry by name, so it has to follow the creation of both the scan direction
    // button and the colour strip. The table is in twips, hence the division.
    for (const Place& p : kPlaces)
        window(QString::fromLatin1(p.name)).Move(p.left / tx, p.top / tx, p.width / tx, p.height / tx);
    setCaptionOf(QStringLiteral("cmdBack"), QStringLiteral("< Back [ESC]"));
    setCaptionOf(QStringLiteral("cmdSave"), QStringLiteral("Save"));
    setCaptionOf(QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    setCaptionOf(QStringLiteral("cmdClear"), QStringLiteral("Clear [2]"));
    setCaptionOf(QStringLiteral("cmdZoom"), QStringLiteral("Zoom In [3]"));
    setCaptionOf(QStringLiteral("CmdUnzoom"), QStringLiteral("Zoom Out [ESC]"));
}

void InspForm::Form_Load()
{
    m_busy = false;
    moveIntoArea(kAreaWidth - kAreaOffset, kAreaHeight, kAreaWidth, kAreaOffset);
    SetCaptions();
}

void InspForm::Form_Paint()
{
    // Only the first paint selects the side view. Later paints leave here, so they do not undo the
    // operator's choice.
    if (!takeFirstPaint())
        return;
    optSide->setValue(true);
    optSide_Click();
}

void InspForm::Form_Resize()
{
    if (zoomed())
        return;
    placeImageBesideStrip();
    forms::Control& back = window(QStringLiteral("cmdBack"));
    // The row hangs 3 below the view options, and each further button starts 5 to the right of the
    // one before it.
    back.Move(5, optSide->Height() + optSide->Top() + 3);
    forms::Control* previous = &back;
    double widths = back.Width();
    for (const char* name : {"cmdSave", "cmdClear", "cmdZoom", "cmdExit"}) {
        forms::Control& b = window(QString::fromLatin1(name));
        b.Move(previous->Left() + previous->Width() + 5, back.Top());
        widths += b.Width();
        previous = &b;
    }
    // Five buttons have four gaps of 5 between them, so adding 20 to their widths makes this
    // button exactly as long as the row above.
    window(QStringLiteral("CmdScanDirection")).Move(5, back.Top() + back.Height() + 5, widths + 20);
}

void InspForm::placeBesideZoomed(forms::Control& image)
{
    // Leaves the same gap to the right of the image as to its left: an image at 5 with width 300
    // puts the strip at 310.
    strip().Move(2 * image.Left() + image.Width(), image.Top());
}

void InspForm::setButtonsVisible(bool visible)
{
    tmpl::InspForm::setButtonsVisible(visible);
    window(QStringLiteral("CmdScanDirection")).setVisible(visible);
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    tmpl::Inspector& in = TheInspector;
    const float inch = in.InchFactor();
    const bool metric = in.InchFactorString() == u"mm";

    // 1
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());

    // 2: the strip reads 13 colours and 13 labels.
    vb::Array<QString> labels(0, 12);
    for (int i = 0; i <= 12; ++i)
        labels(i) = tinsp::ScaleLabel(i);
    vb::Array<int32_t> colors;
    in.GetPalette(colors);
    IColScale1.as<brantle06::_IColScale>()->SetScale(colors, labels);

    // 3
    m_xValue = tinsp::Quotient(value(in.ProbeXValue()), inch);
    const double angle = double(value(in.ProbeAngle())) * 3.1415926 / 180;
    m_cosProbe = float(std::cos(angle));
    m_sinProbe = float(std::sin(angle));

    // 4, 5: the instrument's notifications and its small window left of this one.
    connectNotifications();
    m_dravik->setAllowSmallZoom(vb::True);
    m_dravik->ShowSmallWindow(float(areaLeft(kAreaWidth)), float(Top()),
                              vb::Variant::missing());

    // 6
    Preparation();

    // 7: the position control.
    Veltimer->setAirVelocity(object(in.AirBrnUS()));
    Veltimer->setZeroOffset(object(in.MicDia()));
    Veltimer->setBase(value(in.Base()) * inch);
    const bool noise = value(in.NoiseLevel()) != 0;
    Veltimer->setNoiseCheck(vb::Bool(noise));
    letFenwright(u"ShowAngle", noise);

    // 8
    in.HeatAffectedZone()->setValue(tinsp::HazForThickness(value(in.WeldThick()), metric));

    // 9
    in.OutputNoiseLevel(vb::CInt(in.NoiseLevel()->Value()));
    in.EnableCoordinate(vb::True);
    in.EnableAngle(vb::True);
    Veltimer->setAngleEnabled(vb::True);

    // 10
    in.HasActiveDac()->setValue(int16_t(0));
    const float dacMode = value(m_dravik->DacMode());
    if ((dacMode == 1 || dacMode == 4) && value(m_dravik->MeasValue()) == 18)
        in.HasActiveDac()->setValue(int16_t(1));

    // 11
    {
        // Passed by reference: the control may alter the entries, and the x value, entry 7, is
        // read back after the call. Preparation has already placed the gate with the earlier x
        // value. The skip number goes over halved, so 2 arrives as 1.
        vb::Variant args[] = {value(in.WeldLength()),
                              value(in.WeldWidth()),
                              value(in.HeatAffectedZone()),
                              value(in.WeldThick()),
                              value(in.ScanIndex()),
                              value(in.param(u"ProbeWidth")),
                              tinsp::ToInteger(value(in.ProbeAngle())),
                              m_xValue,
                              tinsp::ToInteger(value(in.param(u"RespectAngle"))),
                              float(value(in.SkipNo()) * 0.5f),
                              int32_t(metric ? ommel::Millimetres : ommel::Inches)};
        com::invokeByRef(m_fenwright, u"SetupGeometry", com::CallKind::Method, args);
        m_xValue = vb::CSng(args[7]);
    }

    // 12
    letFenwright(u"WorkMode", int32_t(ommel::Online));
    letFenwright(u"ShowCoordinate", true);
    {
        vb::Variant args[] = {int16_t(13), colors};
        com::invokeByRef(m_fenwright, u"SetColors", com::CallKind::Method, args);
    }
    Veltimer->StartMeasure();
    fenwright(u"ResumeScan");
    vb::quietly([&] { focusImage(); });
    m_firstPaint = true;
}

void InspForm::Preparation()
{
    tmpl::Inspector& in = *m_inspector;
    const float t = value(in.WeldThick());
    const float n = value(in.SkipNo());
    // A tenth more than the full sound path. With t = 20, n = 2 and a cosine of 0.5 the path is 80
    // and the range 88.
    m_dravik->Range()->setValue(tinsp::Quotient(1.1 * t * n, m_cosProbe));
    // In DGS mode both delays keep the values the instrument already has.
    if (!bool(m_dravik->DGSMode())) {
        m_dravik->DisplayDelay()->setValue(value(in.ProbeDelay()));
        m_dravik->ProbeDelay()->setValue(value(in.ProbeDelay()));
    }
    m_dravik->Angle()->setValue(value(in.ProbeAngle()));
    m_dravik->MeasMode()->setValue(1);
    m_dravik->ASwitch()->setValue(1);
    const float start = tinsp::Quotient(m_xValue, m_cosProbe);
    m_dravik->AStart()->setValue(start);
    // The start is subtracted so that the gate ends at the full path: with the figures above and x
    // = 5 it starts at 10, is 70 wide and ends at 80, inside the range of 88.
    m_dravik->AWidth()->setValue(tinsp::Quotient(double(n) * t, m_cosProbe) - start);
    m_dravik->BSwitch()->setValue(0);
    m_dravik->AThreshold()->setValue(10);
    if (value(in.Norm2Dac()) == 1)
        m_dravik->MeasValue()->setValue(18);
}

// ---- the operator's actions -----------------------------------------------------

void InspForm::CmdScanDirection_Click()
{
    // Toggles between 0 and 1, with any other value going to 0. The direction is read from the
    // control each time, so no copy here can fall out of step with it.
    letFenwright(u"ScanDirection", int32_t(scanDirection() == 0 ? 1 : 0));
}

int32_t InspForm::scanDirection()
{
    return vb::CLng(com::invoke(m_fenwright.data(), u"ScanDirection", com::CallKind::Get));
}

// Noise and the coordinate input go off in both cases. The angle input is switched off only on
// Exit, and the alarm sound is silenced only when the wizard goes on.
void InspForm::switchOffOnLeaving(bool exiting)
{
    m_inspector->OutputNoiseLevel(0);
    if (exiting)
        m_inspector->EnableAngle(vb::False);
    m_inspector->EnableCoordinate(vb::False);
    if (!exiting)
        m_inspector->SetAlarmSound(0);
}

void InspForm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    (void)UnloadMode;
    Cancel = 0;
    // The scan goes with the window; a later visit starts an empty one.
    m_scan.cleared();
    // Without an attached inspector no board was set up through this window, so only the hot keys
    // are left to release.
    if (!m_inspector) {
        dropHotKeys();
        return;
    }
    tmpl::Inspector& in = *m_inspector;
    // Scan and measurement are halted before the noise output and the coordinate input are
    // switched off beneath them.
    vb::quietly([&] { fenwright(u"PauseScan"); });
    vb::quietly([&] { Veltimer->StopMeasure(); });
    dropHotKeys();
    if (value(in.NoiseLevel()) > 0)
        in.OutputNoiseLevel(0);
    in.EnableCoordinate(vb::False);
    in.SetAlarmSound(0);
}

// ---- the image block ---------------------------------------------------------------

void InspForm::Ommel1_ImageData(int32_t Size, const vb::Array<uint8_t>& Data)
{
    takeData(Size, Data, m_imageData, m_imageDataLength);
}

void InspForm::handOverBlocks()
{
    // Emptied before the control is asked, so that bytes arriving through Ommel1_ImageData from
    // then on do not join those of an earlier block.
    m_imageData.erase();
    m_imageDataLength = 0;
    // The length it answers is the block's; the bytes received are what is written.
    fenwright(u"ImageDataReady");
}

} // namespace halvern06

#include "moc_inspform_halvern.cpp"
