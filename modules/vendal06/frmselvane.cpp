/*
 * Runs the on-line map window of the attenuation road. Form_Load places the window, then
 * AttachInspector sets up position control, colours and map and starts measuring. From then on the
 * map's tick drives the work: the probe position and the instrument's trace are fetched, recorded
 * in m_scan and drawn on the map. The map also asks for geometry, gate and curve settings,
 * answered from the inspector and the instrument. Zooming pauses the scan while the window is
 * rearranged, and WriteBack stops the measurement.
 */
#include "frmselvane.h"

#include "colorscale.h"
#include "frmback_vendal.h"
#include "inspform_vendal.h"
#include "vendal.h"

#include <inspector.h>
#include <pagelook.h>
#include <ppwindow.h>

#include <outside/selvane/interface/selvane.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <forms/vbconst.h>
#include <instrument/interface/dravik36.h>
#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace vendal06 {

namespace {

using forms::Screen;

const QString kSelvaneCaption = QStringLiteral("Sorvik On-Line Imaging");
// Pixels: the window shares a 640 x 480 area with the read-out column of 206 at its left, which
// leaves it 434 wide.
constexpr int kSelvaneColumn = 206, kSelvaneHeight = 480, kSelvaneArea = 640;
constexpr int32_t kPlainMode = 4; // the map's 0 .. +40 dB scale

// Drops whatever the call throws. The steps after the failing one inside the same call are
// skipped, while the caller carries on.
template <class F>
void quietly(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

frmSelvane::frmSelvane(tmpl::Module& module) : OnlineWindow(module) {}
frmSelvane::~frmSelvane() = default;

// Null until design has placed the control.
QObject* frmSelvane::map() const
{
    return Selvane1 ? com::qobjectOf(Selvane1.get()) : nullptr;
}

// ---- window -------------------------------------------------------------------

void frmSelvane::design()
{
    // The measures below are in twips and divided by this, because the page works in pixels.
    const double t = forms::kTwipsPerPixel;
    designPage(kSelvaneCaption, 8985, 6090);
    setBackColor(tmpl::kPageBack);
    setScaleMode(forms::vbPixels);
    Command1 = add<forms::CommandButton>(QStringLiteral("Command1"));
    Command1->setCaption(QStringLiteral("Command1"));
    Command1->setCancel(true);
    Command1->Move(135 / t, 270 / t, 1020 / t, 570 / t);
    connect(Command1, &forms::Control::Click, this, &frmSelvane::Command1_Click);
    Frame3 = add<forms::Frame>(QStringLiteral("Frame3"));
    Frame3->setBorderStyle(0);
    Frame3->setBackColor(tmpl::kPageBack);
    Frame3->Move(975 / t, 3825 / t, 4980 / t, 180 / t);
    Selvane1 = tmpl::placeControlAt(*this, QString::fromLatin1(selvane::kSelvaneProgId), QStringLiteral("Selvane1"),
                                    975 / t, 375 / t, 4980 / t, 3390 / t);
    com::connectEvents(map(), this, u"Selvane1");
    placeCmdButton(QStringLiteral("CmdUnzoom"), 225 / t, 5070 / t, 2115 / t, 780 / t);
    window("CmdUnzoom").setVisible(false);
    // Only the sizes last: Layout moves these buttons to places worked out from the map.
    const std::tuple<const char*, double, double> buttons[] = {
        {"cmdBack", 2400, 5370}, {"cmdSave", 2400, 4500}, {"cmdExit", 4860, 5565}, {"cmdClear", 3900, 4620},
        {"cmdZoom", 5415, 4575}};
    for (const auto& [name, left, top] : buttons)
        placeCmdButton(QString::fromLatin1(name), left / t, top / t, 1455 / t, 735 / t);
    Picture2 = add<forms::PictureBox>(QStringLiteral("Picture2"));
    Picture2->setBackColor(tmpl::kPageBack);
    Picture2->setBorderStyle(0);
    Picture2->setScaleMode(forms::vbPixels);
    Picture2->Move(7200 / t, 60 / t, 1695 / t, 5940 / t);
    fDlg = forms::placeControl<yarrow::_DYarrow>(*this, QString::fromLatin1(yarrow::kProgId), QStringLiteral("fDlg"));
    Veltimer = forms::placeControl<corvex2006::_Corvex2006>(*this, QString::fromLatin1(corvex2006::kCorvex2006ProgId),
                                                            QStringLiteral("Veltimer"));
    window("Veltimer").Move(-100, 0);
}

void frmSelvane::Form_Load()
{
    const double tx = Screen.TwipsPerPixelX(), ty = Screen.TwipsPerPixelY();
    // Starts from a clean state, so a pause or a recorded scan left from before does not carry
    // over.
    m_scanPaused = false;
    m_busy = false;
    m_scan.cleared();
    if (frmBack* back = background())
        back->Picture6->setVisible(true);
    // On a 1024 x 768 screen the left edge is 192 + 206 = 398 pixels, the top 144 and the width
    // 434. The place is kept so that unzooming can return to it.
    placeAndKeep((Screen.Width() - kSelvaneArea * tx) / 2 + kSelvaneColumn * tx,
                 (Screen.Height() - kSelvaneHeight * ty) / 2, (kSelvaneArea - kSelvaneColumn) * tx, kSelvaneHeight * ty);
    SetCaptions();
    Picture2->setVisible(true);
}

void frmSelvane::Form_Resize()
{
    Layout();
}

// Each place follows from one set before it: the map, then Frame3 under it, the save row under
// that, and the back row under the save row. The order of the moves therefore matters, and a
// change in the map's size shifts everything else.
void frmSelvane::Layout()
{
    quietly([&] {
        forms::Control& s = mapWindow();
        // Kept outside the left edge, where it still serves as the Cancel button for Esc.
        Command1->Move(-Command1->Width() - 15, 0);
        s.Move(5, 3);
        Frame3->Move((s.Width() + 5 - Frame3->Width()) / 2, s.Top() + s.Height() + 3);
        forms::Control& save = window("cmdSave");
        save.Move(s.Left(), Frame3->Top() + Frame3->Height() + 1);
        forms::Control& clear = window("cmdClear");
        clear.Move(s.Left() + s.Width() - clear.Width(), save.Top());
        forms::Control& zoom = window("cmdZoom");
        zoom.Move(s.Left() + (s.Width() - zoom.Width()) * 0.5, save.Top());
        forms::Control& back = window("cmdBack");
        back.Move(s.Left(), save.Top() + save.Height() + 10);
        forms::Control& exit = window("cmdExit");
        exit.Move(s.Left() + s.Width() - exit.Width(), back.Top());
        if (frmBack* b = background())
            b->Picture6->Move(0, b->ScaleHeight() - b->Picture6->Height());
        Picture2->Move(s.Left() + s.Width(), 0);
    });
}

// ---- set-up -------------------------------------------------------------------

void frmSelvane::AttachInspector(tmpl::Inspector& TheInspector)
{
    // The inspector is stored first, as the steps below and the map's events read it; until then a
    // tick or a geometry request is ignored.
    tmpl::Inspector& in = TheInspector;
    // 1 - 3
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());
    DrawDbScale();
    // 4, 5: the instrument's notifications, its small window left of this one.
    OpenSmallWindow();
    // 6, 7
    HandObjectShape();
    // The position control has to be set up before StartMeasure below.
    SetUpPositionControl(*Veltimer, in);
    in.OutputNoiseLevel(0);
    in.EnableCoordinate(vb::True);
    Veltimer->setNoiseCheck(vb::False);
    // 8, 9
    SetMapColors();
    // The map is reset and cleared once its colours are set, and only then does the scan resume,
    // so the first indication falls on an empty image.
    Veltimer->StartMeasure();
    mapCall(u"ResetImage");
    mapCall(u"ClearImage");
    mapCall(u"ResumeScan");
    m_scanPaused = false;
}

// Passes the scale's count, origin and interval to the map method that matches its colour mode; a
// mode without a case takes SetColorsDefault. Without a scale the map's colours are left as they
// are.
void frmSelvane::SetMapColors()
{
    frmBack* back = background();
    if (!back || !back->Lornet1)
        return;
    const lornet::_DLornet& scale = *back->Lornet1;
    const char16_t* method = u"SetColorsDefault";
    switch (scale.ColorMode()) {
    case 0:
        method = u"SetColorsPlain";
        break;
    case 5:
        method = u"SetColorsDefault2";
        break;
    case 6:
        method = u"SetColorsThermal";
        break;
    case 7:
        method = u"SetColorsGray";
        break;
    default:
        break;
    }
    mapCall(method, {scale.NumberOfColors(), scale.OriginLength(), scale.Interval()});
}

// Draws the labels first and the bar beside them last. Picture2 is cleared, so it can be called
// again, and the label list is rebuilt along with the picture.
void frmSelvane::DrawDbScale()
{
    frmBack* back = background();
    const bool positive = back && back->Lornet1 && back->Lornet1->ColorMode() == 0;
    Picture2->setAutoRedraw(true);
    Picture2->Cls();
    m_dbLabels.clear();
    for (int db : {0, -2, -4, -6, -8, -12, -20, -40}) {
        // Places a label by amplitude, not by decibels: 0 dB stands at 0, -6 dB at about 191, near
        // the middle, -20 dB at 344 and -40 dB at 379.
        const double y = (1 - std::pow(10.0, db / 20.0)) * 255 * 1.5;
        const QString text = dbLabel(db, positive);
        Picture2->setCurrentX(42);
        Picture2->setCurrentY(y);
        Picture2->setForeColor(0x00FF0000);
        Picture2->Print(text);
        Picture2->setForeColor(0);
        m_dbLabels.emplace_back(y, text);
    }
    Picture2->setAutoRedraw(false);
    // The bands add up to 390 pixels from 1 to 391, and the title follows at 401.
    if (back && back->Lornet1)
        DrawOnlineColorScale(*Picture2, *back->Lornet1, 15, 1, 25, 390.0f / 255);
}

// On the positive scale the sign is turned, so -6 reads as 6 db.
QString frmSelvane::dbLabel(int Db, bool positive) const
{
    return vb::Format(positive ? -Db : Db, u"#0") + QStringLiteral(" db");
}

// ---- the map control's events -----------------------------------------------------

void frmSelvane::Selvane1_ScanTick()
{
    // The map may tick while zooming rearranges the window or before the window is attached; such
    // ticks leave no record and no drawing.
    if (m_scanPaused || !m_inspector || !m_dravik)
        return;
    float X = 0, L = 0;
    ProbePosition(*Veltimer, *m_inspector, X, L);
    vb::Array<int16_t> trace(0, selvane::kTracePoints - 1);
    m_dravik->GetValues(trace);
    // The recorder takes L before X, while DrawIndication below takes X before L.
    m_scan.record(L, X, tmpl::TraceClass(trace.span()));
    vb::Variant args[] = {X, L, true, trace};
    com::invokeByRef(map(), u"DrawIndication", com::CallKind::Method, args);
}

void frmSelvane::Selvane1_ModeChanged(int32_t Mode)
{
    setCaption(Mode != 0 ? LangString(338) : kSelvaneCaption);
}

// A value that rounds to 0.0, such as 0.04, is shown as a limit because 0 dB is the end of the
// scale. The direction depends on the map's own ColorMode, whose numbers differ from the colour
// scale's: plain is 4 here and 0 there.
void frmSelvane::Selvane1_AmplitudeReadout(float, float, float Db)
{
    const double r = vb::Round(double(Db), 1);
    QString text;
    if (r != 0)
        text = QStringLiteral("A = ") + vb::CStr(r) + QStringLiteral(" dB");
    else if (vb::CLng(mapGet(u"ColorMode")) == kPlainMode)
        text = QStringLiteral("A <= 0 dB");
    else
        text = QStringLiteral("A => 0 dB");
    ShowCurrAmp(text);
}

void frmSelvane::ShowCurrAmp(const QString& Text)
{
    showReadout(Text);
}

// The answers go back through the reference parameters; without an inspector they keep the values
// the map passed in. Units is 0 for mm and 1 for any other unit.
void frmSelvane::Selvane1_GeometryRequest(float& ArcBase_, float& RegionWidth, float& ScanIndex, int32_t& Units)
{
    if (!m_inspector)
        return;
    Units = m_inspector->InchFactorString() == u"mm" ? 0 : 1;
    RegionWidth = param(u"RegionWidth");
    ScanIndex = param(u"ScanIndex");
    ArcBase_ = ArcBase(param(u"PipeDiameter"), param(u"Base"), m_inspector->InchFactor());
}

void frmSelvane::Selvane1_SettingsRequest(int16_t& RFDisplay, float& DisplayDelay, float& Range, int32_t& PointCount,
                                          float& Velocity, float& ProbeDelay, float& GateStart, float& GateWidth,
                                          int16_t& GateThreshold)
{
    if (m_dravik)
        AnswerSettingsRequest(*m_dravik, RFDisplay, DisplayDelay, Range, PointCount, Velocity, ProbeDelay, GateStart,
                              GateWidth, GateThreshold);
}

void frmSelvane::Selvane1_DacRequest(int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve)
{
    if (m_dravik)
        AnswerDacRequest(*m_dravik, DacOn, CurveMode, Curve);
}

// ---- commands -----------------------------------------------------------------

void frmSelvane::cmdSave_Click()
{
    SaveThroughDialog();
}

void frmSelvane::cmdClear_Click()
{
    // A refusal leaves everything as it was. Otherwise the image and the record are cleared
    // together, so that they keep describing the same scan.
    if (!ConfirmDiscard())
        return;
    mapCall(u"ClearImage");
    m_scan.cleared();
    focusMap();
}

void frmSelvane::cmdZoom_Click()
{
    if (zoomed())
        return;
    const double tx = Screen.TwipsPerPixelX(), ty = Screen.TwipsPerPixelY();
    // Must come before the window moves, since CmdUnzoom_Click returns to the place kept here.
    keepPlace();
    // 1, 2
    m_scanPaused = true;
    mapCall(u"PauseScan");
    m_dravik->ShowHidePR(vb::False);
    setCaptionOf(QStringLiteral("cmdZoom"), LangString(328));
    for (forms::Control* c : {static_cast<forms::Control*>(Frame3), &window("cmdSave"), &window("cmdBack"),
                              &window("cmdExit"), &window("cmdClear"), static_cast<forms::Control*>(Picture2)})
        c->setVisible(false);
    if (frmBack* back = background())
        back->Picture6->setVisible(false);
    // 3 - 5
    forms::Control& unzoom = window("CmdUnzoom");
    // Width less ScaleWidth in twips is the window's border. The 15 pixels of height are three
    // gaps of 5: above the map, between map and button, and below the button.
    double w = Width() - ScaleWidth() * tx + 15 * tx;
    double h = Height() - ScaleHeight() * ty + unzoom.Height() * ty + 15 * ty;
    // The map is zoomed before its size is read, so that the window is fitted to the enlarged map.
    mapLet(u"Zoomed", true);
    forms::Control& s = mapWindow();
    w += s.Width() * tx;
    h += s.Height() * ty;
    Move((Screen.Width() - w) / 2, (Screen.Height() - h) / 2, w, h);
    // 6, 7
    s.Move(5, 5);
    // Twice the map's top of 5 plus its height puts the button 5 pixels under the map.
    unzoom.Move(s.Left() + (s.Width() - unzoom.Width()) / 2, 2 * s.Top() + s.Height());
    window("cmdZoom").setVisible(false);
    unzoom.setVisible(true);
    m_scanPaused = false;
    mapCall(u"ResumeScan");
}

void frmSelvane::CmdUnzoom_Click()
{
    if (!zoomed())
        return;
    // The scan rests while the map shrinks and the window is put back, and resumes when the layout
    // stands.
    mapCall(u"PauseScan");
    mapLet(u"Zoomed", false);
    window("CmdUnzoom").setVisible(false);
    restorePlace();
    setCaptionOf(QStringLiteral("cmdZoom"), LangString(335));
    for (const char* name : {"cmdSave", "cmdBack", "cmdExit", "cmdClear", "cmdZoom"})
        window(name).setVisible(true);
    Picture2->setVisible(true);
    if (frmBack* back = background())
        back->Picture6->setVisible(true);
    restorePlace();
    setScaleMode(forms::vbPixels);
    Frame3->setVisible(true);
    m_dravik->ShowHidePR(vb::True);
    // Needs the map back at its normal size and the scale mode in pixels, as it works out the
    // places from both.
    Layout();
    mapCall(u"ResumeScan");
    focusMap();
}

void frmSelvane::m_chimet_HotKeyPressed(int16_t KeyIndex)
{
    // A key pressed while the window is busy is dropped, not kept for later. Key 3 only zooms in,
    // as cmdZoom_Click returns at once when the map is zoomed.
    if (m_busy)
        return;
    switch (KeyIndex) {
    case 2:
        cmdClear_Click();
        break;
    case 3:
        cmdZoom_Click();
        break;
    case 4:
        cmdExit_Click();
        break;
    case 12:
        cmdSave_Click();
        break;
    default:
        break;
    }
}

void frmSelvane::WriteBack()
{
    // A failure to stop must not keep the coordinate and the alarm sound from being switched off
    // below.
    quietly([&] { Veltimer->StopMeasure(); });
    if (m_inspector) {
        m_inspector->EnableCoordinate(vb::False);
        m_inspector->SetAlarmSound(0);
    }
    // Hides the read-out strip that Form_Load showed, since it belongs to the wizard's background
    // and outlives this window.
    if (frmBack* back = background())
        back->Picture6->setVisible(false);
}

} // namespace vendal06

#include "moc_frmselvane.cpp"
