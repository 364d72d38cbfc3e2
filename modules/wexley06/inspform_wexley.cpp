/*
 * Runs the on-line corrosion map: the map control asks through events for geometry, instrument
 * settings and curvature, and each of its ticks is answered with a probe position and an
 * instrument trace. Points are also noted in a record of the unsaved scan, which a successful save
 * marks as stored. The inspector may be attached only once the window is loaded and has its
 * background form and instrument, since attaching uses all of them. Saving and zooming pause the
 * scan around their work, and a busy flag is held during a save and while the instrument's window
 * covers this one.
 */
#include "inspform_wexley.h"

#include "frmback_wexley.h"

#include <inspector.h>
#include <inspform.h>
#include <latebound.h>
#include <module1.h>
#include <ppwindow.h>

#include <outside/kilvane/interface/kilvane.h>

#include <com/create.h>
#include <com/dispatch.h>
#include <com/events.h>
#include <forms/controls.h>
#include <forms/screen.h>
#include <forms/site.h>
#include <forms/vbconst.h>
#include <instrument/interface/dravik36.h>
#include <system/keyboard.h>
#include <system/paths.h>
#include <vb/error.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>
#include <cstring>

namespace wexley06 {

namespace {

using forms::Screen;

const QString kCaption = QStringLiteral("Sorvik On-Line Imaging");
const QString kSaveFilter = QStringLiteral("Sorvik 2006 Files (*.t06)|*.t06||");
constexpr int kVirtualF1 = 0x70;
constexpr int kColumn = 206;                  // pixels left of the window: label and small A-scan window
constexpr int kWindowHeight = 480, kScreenRight = 640;

// Traces and DAC points pass between the shared scanning code and the map control, so the build
// stops if their two sets of lengths drift apart.
static_assert(kilvane::kTracePoints == tmpl::cscan::kMapTracePoints && kilvane::kDacPoints == tmpl::cscan::kMapDacPoints);

// Swallows every exception, so code after the call still runs; whatever f did before it threw
// stays done.
template <class F>
void ignoringFailure(F&& f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

double pX() { return Screen.TwipsPerPixelX(); }
double pY() { return Screen.TwipsPerPixelY(); }

} // namespace

InspForm::InspForm(tmpl::Module& module) : tmpl::cscan::MapWindow(module), m_labels(0, 12) {}
InspForm::~InspForm() = default;

QObject* InspForm::map() const
{
    return Kilvane1 ? com::qobjectOf(Kilvane1.get()) : nullptr;
}

com::Ref<brantle06::_IColScale> InspForm::colourStrip() const
{
    return m_background ? m_background->colourScale().as<brantle06::_IColScale>() : com::Ref<brantle06::_IColScale>();
}

forms::Label* InspForm::readout() const
{
    // The cast gives null for a missing background as well as for a wizard of another class, so
    // callers test the result.
    auto* back = qobject_cast<wexley06::frmBack*>(m_background);
    return back ? back->Command1 : nullptr;
}

void InspForm::showStrip(bool visible)
{
    if (auto strip = colourStrip())
        strip->setVisible(vb::Bool(visible));
}

bool InspForm::mm() const
{
    // Without an inspector the answer is false, and callers then use the inch rounding.
    return m_inspector && m_inspector->InchFactorString() == u"mm";
}

// ---- window -------------------------------------------------------------------

void InspForm::design()
{
    designPage(kCaption, 8820, 7560);
    setScaleMode(forms::vbPixels);
    // Positions and sizes are in pixels here: at 15 twips to the pixel the map is 4995 / 15 = 333
    // wide and 4800 / 15 = 320 high.
    Kilvane1 = tmpl::placeControlAt(*this, QString::fromLatin1(kilvane::kKilvaneProgId), QStringLiteral("Kilvane1"), 3,
                                    3, 4995 / forms::kTwipsPerPixel, 4800 / forms::kTwipsPerPixel);
    com::connectEvents(map(), this, u"Kilvane1");

    designViewOptions();
    connect(Option1, &forms::Control::Click, this, &InspForm::Option1_Click);
    connect(Option2, &forms::Control::Click, this, &InspForm::Option2_Click);
    connect(Option3, &forms::Control::Click, this, &InspForm::Option3_Click);
    connect(Option4, &forms::Control::Click, this, &InspForm::Option4_Click);
    designCommands({1035, 930, 960, 1050, 960}, 1095);
}

void InspForm::Form_Load()
{
    m_busy = false;
    m_scan.cleared();
    if (forms::Label* label = readout())
        label->setVisible(true);
    // On a screen 1024 pixels wide the left edge is 1024 - 640 - 2 = 382 and the width 640 - 206 =
    // 434.
    Move(Screen.Width() - kScreenRight * pX() - 2 * pX(), (Screen.Height() - kWindowHeight * pY()) / 2,
         (kScreenRight - kColumn) * pX(), kWindowHeight * pY());
    // CmdUnzoom_Click moves the window back to these four values.
    m_savedLeft = Left();
    m_savedTop = Top();
    m_savedWidth = Width();
    m_savedHeight = Height();
    SetCaptions();
}

void InspForm::Form_Resize()
{
    // The zoom view sizes the window round the enlarged map; the layout,
    // which puts the window back at its normal size, waits for the unzoom.
    if (vb::CBool(mapGet(u"Zoomed")))
        return;
    Layout();
}

void InspForm::Layout()
{
    // The busy flag stays as it is: a resize during a save must not give the keys back.
    static thread_local bool laying = false;
    // Moving the window can raise Form_Resize, which calls Layout again; the flag ends that inner
    // call at once. Failures inside are swallowed, so the flag is cleared in every case.
    if (laying)
        return;
    laying = true;
    ignoringFailure([&] {
        forms::Control& m = mapWindow();
        // Controls inside the window are measured in pixels, the window itself in twips, hence the
        // factors. A map 333 pixels wide asks for a window of 343.
        const double w = (m.Width() + 10) * pX(), h = kWindowHeight * pY();
        placeAtDesign(Screen.Width() - w - 2 * pX(), (Screen.Height() - h) / 2, w, h);
        // This is the window's own Command1, not the wizard's read-out label of that name; its
        // right edge ends 15 pixels outside the client area, out of view.
        Command1->Move(-Command1->Width() - 15, 0);
        forms::Control* strip = m_background ? m_background->controlNamed(QStringLiteral("IColScale1")) : nullptr;
        // The strip's right edge lands 206 pixels plus this window's width from the screen's right
        // side. The window keeps a margin of 2 there, so 204 pixels remain between them for the
        // label and the small A-scan window.
        if (strip)
            strip->Move(Screen.Width() - kColumn * pX() - strip->Width() - Width(), Top());
        m.Move((ScaleWidth() - m.Width()) / 2, 3);
        Frame1->Move(2, m.Top() + m.Height() + 10);
        Frame2->Move(Frame1->Left() + Frame1->Width() + 3, Frame1->Top());
        forms::Control* previous = nullptr;
        for (const char* name : {"cmdBack", "cmdSave", "cmdClear", "cmdZoom", "cmdExit"}) {
            forms::Control& b = window(name);
            if (!previous)
                b.Move(2, Frame2->Top() + Frame2->Height() + 10);
            else
                b.Move(previous->Left() + previous->Width() + 2, previous->Top());
            previous = &b;
        }
        if (forms::Label* label = readout(); label && strip)
            label->Move(strip->Left() + strip->Width(), strip->Top(), kColumn * pX(), label->Height());
        focusMap();
    });
    laying = false;
}

void InspForm::showSmallWindow()
{
    // The left edge repeats Layout's sum, so the small window starts where the strip ends,
    // directly under the read-out label; without a label it starts at this window's top.
    const forms::Label* label = readout();
    m_dravik->ShowSmallWindow(float(Screen.Width() - kColumn * pX() - (mapWindow().Width() + 10) * pX()),
                              float(Top() + (label ? label->Height() : 0)), vb::Variant::missing());
}

// ---- set-up -------------------------------------------------------------------

void InspForm::AttachInspector(tmpl::Inspector& TheInspector)
{
    // The inspector is stored before the labels are made because mm(), which picks their number of
    // decimals, reads it.
    tmpl::Inspector& in = TheInspector;
    // 1
    m_inspector = &in;
    connectHotKeys();
    fDlg->setStartFolder(in.SaveDir());

    // 2, 3: the strip's labels from the region, the palette to the map and the strip.
    const int digits = mm() ? 2 : 3;
    const float depth = param(u"RegionDepth"), thick = param(u"RegionThick");
    // Thirteen labels cover the region from top to bottom in twelve equal steps. With a depth of
    // 10 and a thickness of 6 in mm, i = 3 gives 10 + 6 * 3 / 12 = 11.5, shown as "<=11.5mm".
    for (int i = 0; i <= 12; ++i)
        m_labels(i) = QStringLiteral("<=") + vb::CStr(vb::Round(double(depth) + double(thick) * i / 12, digits))
                      + in.InchFactorString();
    vb::Array<int32_t> colors;
    in.GetPalette(colors);
    mapCall(u"SetColors", {colors});
    if (auto strip = colourStrip())
        strip->SetScale(colors, m_labels);

    // 4, 5: the instrument's notifications, its small window left of this one.
    myNotify = com::createInstance<dravik36::_PRNotify>(QString::fromLatin1(dravik36::kPRNotifyProgId));
    // The handler is connected before the instrument receives the object, so even its first
    // notification arrives.
    com::connectEvents(com::qobjectOf(myNotify.get()), this, u"myNotify");
    m_dravik->setNotifyObject(myNotify);
    m_dravik->setAllowSmallZoom(vb::True);
    showSmallWindow();

    // 6: the position control on the curved object.
    const float factor = in.InchFactor();
    Veltimer->setPipeMode(1);
    // The air velocity and the zero offset go over as parameter objects wrapped in a variant,
    // whereas base and diameter go over as plain numbers scaled by InchFactor.
    Veltimer->setAirVelocity(vb::Variant(static_cast<tmpl::_InspParam*>(in.AirBrnUS())));
    Veltimer->setBase(param(u"Base") * factor);
    Veltimer->setZeroOffset(vb::Variant(static_cast<tmpl::_InspParam*>(in.MicDia())));
    Veltimer->setAngleEnabled(vb::False);
    Veltimer->setCurveDiameter(param(u"PipeDiameter") * factor);

    // 7: the module board, the noise checks.
    const int16_t noise = int16_t(param(u"NoiseLevel"));
    in.OutputNoiseLevel(noise);
    in.EnableCoordinate(vb::True);
    // One stored level switches the check in both the position control and the map; at 0
    // Kilvane1_ScanTick takes every reading as valid.
    Veltimer->setNoiseCheck(vb::Bool(noise != 0));
    mapLet(u"NoiseCheck", noise != 0);

    // 8, 9: the views and the map's captions.
    Option1->setValue(true);
    Option4->setValue(true);
    mapLet(u"CaptionB", LangString(330));
    mapLet(u"CaptionC", LangString(329));
    mapLet(u"CaptionA", LangString(515));
    mapLet(u"CaptionD", LangString(516));
    mapLet(u"CaptionE", LangString(517));
    mapLet(u"RealShapeCaption", QStringLiteral("Side View - Real Shape"));

    // 10 - 12
    showStrip(true);
    // Measuring starts before the scan resumes, so the first ticks meet a running position
    // control. A map that is not ready is not resumed here.
    Veltimer->StartMeasure();
    if (vb::CBool(mapGet(u"MapReady")))
        mapCall(u"ResumeScan");
    // The map expects screen pixels: a left edge of 5730 twips at 15 to the pixel is passed as
    // 382. The point given is this window's lower left corner.
    mapCall(u"ShowRealShape", {int32_t(vb::Round(Left() / pX())), int32_t(vb::Round((Top() + Height()) / pY())),
                               int32_t(kilvane::ShapeBelow)});
}

// ---- the map control's requests -------------------------------------------------

void InspForm::Kilvane1_GeometryRequest(int32_t& Unit, float& Base, float& RegionWidth, float& RegionDepth,
                                        float& RegionThick, float& ScanIndex)
{
    // Without an inspector the arguments keep the values the control passed in.
    if (!m_inspector)
        return;
    const float factor = m_inspector->InchFactor();
    const double d = param(u"PipeDiameter");
    // atan gives half the angle that the base spans at the radius d / 2 + 80 / factor, and d times
    // that half angle is the arc on the pipe's surface. With d = 400, a base of 560 and factor 1
    // this is 400 * atan(280 / 280) = 314.16, which is rounded to 314 in mm.
    const double arc = d * std::atan((param(u"Base") * 0.5) / (d * 0.5 + 80.0 / factor));
    Unit = mm() ? 0 : 1;
    Base = float(vb::Round(arc, mm() ? 0 : 2));
    RegionWidth = param(u"RegionWidth");
    RegionDepth = param(u"RegionDepth");
    RegionThick = param(u"RegionThick");
    ScanIndex = param(u"ScanIndex");
}

void InspForm::Kilvane1_SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count,
                                        float& Velocity, float& ProbeDelay, float& AStart, float& AWidth,
                                        int16_t& Threshold)
{
    if (m_dravik)
        tmpl::cscan::AnswerSettingsRequest(*m_dravik, RF, DisplayDelay, Range, Count, Velocity, ProbeDelay, AStart,
                                           AWidth, Threshold);
}

void InspForm::Kilvane1_DacRequest(int16_t& HasCurve, int16_t& CurveValue, std::span<int16_t> Points)
{
    if (m_dravik)
        tmpl::cscan::AnswerDacRequest(*m_dravik, HasCurve, CurveValue, Points);
}

void InspForm::Kilvane1_CurvatureRequest(int16_t& Curved, float& Radius, float& Thick)
{
    // The object is always reported as curved; -1 is the Basic True.
    Curved = -1;
    Radius = param(u"PipeDiameter") / 2;
    Thick = param(u"RegionThick");
}

void InspForm::Kilvane1_AlarmUpdate()
{
    // Detected noise is the good state, just as it makes a reading valid in Kilvane1_ScanTick: 0
    // is sent while it is present and -1 when it is lost. With the level or the alarm status at 0
    // nothing is sent.
    if (m_inspector && param(u"NoiseLevel") > 0 && param(u"AlarmStatus") > 0)
        m_inspector->SetAlarmSound(vb::CBool(mapGet(u"NoiseDetected")) ? int16_t(0) : int16_t(-1));
}

void InspForm::Kilvane1_ModeChanged(int32_t Busy)
{
    if (Busy != 0)
        NewCaption_2();
    else
        NewCaption_1();
}

void InspForm::NewCaption_4()
{
    setMousePointer(forms::vbDefault);
    setCaption(LangString(536));
}

void InspForm::Kilvane1_ThicknessReadout(float Value)
{
    forms::Label* label = readout();
    // A negative value means there is no thickness to show; m_thickness then keeps the last real
    // reading.
    if (Value < 0) {
        NewCaption_4();
        if (label)
            label->setCaption(LangString(537));
        return;
    }
    // In mm 12.346 becomes 12.35; in inches a third decimal is kept.
    m_thickness = vb::Round(Value, mm() ? 2 : 3);
    if (label)
        label->setCaption(LangString(534) + vb::CStr(m_thickness) + u' '
                          + (m_inspector ? m_inspector->InchFactorString() : QString()));
    NewCaption_1();
}

void InspForm::Kilvane1_ScanTick()
{
    if (!m_inspector || !m_dravik)
        return;
    float X = 0, L = 0;
    tmpl::cscan::ProbePosition(*Veltimer, *m_inspector, X, L);
    // With the noise check on, a reading counts only while noise is detected. An invalid one is
    // still recorded and sent to the map with its flag.
    bool valid = param(u"NoiseLevel") != 0 ? bool(Veltimer->NoiseDetected()) : true;
    // The high bit is set while F1 is held down. Such a tick marks the position as an indication
    // and hands it to GetScanPoint; no trace is fetched or drawn.
    if (sys::GetKeyState(kVirtualF1) & 0x8000) {
        m_scan.record(L, X, 0, tmpl::UnsavedScan::Indication);
        vb::Variant at[] = {X, L};
        com::invokeByRef(map(), u"GetScanPoint", com::CallKind::Method, at);
        return;
    }
    vb::Array<int16_t> a(0, kilvane::kTracePoints - 1);
    m_dravik->GetValues(a);
    // The side traces are never filled here, so the map gets them as zeros in the length it works
    // with.
    vb::Array<int16_t> b(0, kilvane::kSideTracePoints - 1), c(0, kilvane::kSideTracePoints - 1);
    // The record takes L before X, while the map's calls take X before L. Recording comes first,
    // so a draw call that throws does not lose the point.
    m_scan.record(L, X, tmpl::TraceClass(a.span()));
    vb::Variant args[] = {X, L, valid, a, b, c};
    com::invokeByRef(map(), u"DrawIndication", com::CallKind::Method, args);
}

// ---- commands -----------------------------------------------------------------

void InspForm::Option1_Click()
{
    // Each option handler ends by giving the focus back to the map, as the click had moved it to
    // the button.
    mapLet(u"SectionView", false);
    focusMap();
}

void InspForm::Option2_Click()
{
    mapLet(u"SectionView", true);
    focusMap();
}

void InspForm::Option3_Click()
{
    mapLet(u"SmallView", int32_t(kilvane::EndView));
    focusMap();
}

void InspForm::Option4_Click()
{
    mapLet(u"SmallView", int32_t(kilvane::SideView));
    focusMap();
}

void InspForm::cmdSave_Click()
{
    fDlg->setAutoNamePrefix(LangString(535));
    fDlg->setDefaultExt(QStringLiteral("t06"));
    fDlg->setFilter(kSaveFilter);
    // Busy and paused from before the dialog opens until the file is written, so the scan stands
    // still while it is stored.
    m_busy = true;
    mapCall(u"PauseScan");
    mapCall(u"ShowActive", {false});
    showStrip(false);
    QString path;
    // A dialog that fails leaves the path empty and is treated like a cancelled one.
    ignoringFailure([&] { path = fDlg->ShowSave(); });
    if (!path.isEmpty()) {
        Screen.setMousePointer(forms::vbHourglass);
        try {
            vb::Array<float> pr(0, 50);
            m_dravik->GetPRParArray(pr);
            const double firing = vb::CDbl(m_dravik->FiringLevel());
            // The firing level is packed into the tens of this element, raised by one so that
            // level 0 still leaves a mark: a stored 2 with level 3 becomes 2 + 40 = 42, with level
            // 0 it becomes 12.
            pr(35) = float(vb::Round(double(pr(35)) + (firing + 1) * 10));
            // The writer replaces the old file only once the new one is whole.
            m_inspector->SaveDataFile(path, map(), pr);
            // Reached only when SaveDataFile did not throw, so a failed save leaves the scan
            // marked as unsaved.
            m_scan.savedTo(path, forms::Form::window());
            Screen.setMousePointer(forms::vbDefault);
        } catch (const vb::Error& e) {
            tmpl::ReportSaveFailure(*this, path, e, tmpl::kSystemTitle);
        }
    }
    m_busy = false;
    mapCall(u"ResumeScan");
    // The zoom view had already hidden the strip and the active display, so there they stay
    // hidden.
    if (!vb::CBool(mapGet(u"Zoomed"))) {
        mapCall(u"ShowActive", {true});
        showStrip(true);
    }
    focusMap();
}

void InspForm::cmdZoom_Click()
{
    if (vb::CBool(mapGet(u"Zoomed")))
        return;
    keepPlace();
    // 1, 2
    mapCall(u"PauseScan");
    mapCall(u"ShowActive", {false});
    m_dravik->ShowHidePR(vb::False);
    forms::Control& zoom = window("cmdZoom");
    m_zoomButtonWidth = zoom.Width();
    for (forms::Control* c : {static_cast<forms::Control*>(Frame1), static_cast<forms::Control*>(Frame2),
                              &window("cmdSave"), &window("cmdBack"), &window("cmdExit"), &window("cmdClear"), &zoom})
        c->setVisible(false);
    if (forms::Label* label = readout())
        label->setVisible(false);
    showStrip(false);
    // 3 - 5: the window around the enlarged map and the unzoom button.
    forms::Control& unzoom = window("CmdUnzoom");
    // Outer size less inner size leaves the borders. With 6600 twips outside, 430 pixels inside
    // and 15 twips to the pixel, w is 6600 - 6450 + 225 = 375; a map of 600 pixels then brings it
    // to 9375.
    double w = Width() - ScaleWidth() * pX() + 15 * pX();
    double h = Height() - ScaleHeight() * pY() + unzoom.Height() * pY() + 15 * pY();
    // Zoomed is set before the map is measured, so that the enlarged size is read, and before the
    // window moves, so that Form_Resize skips the layout.
    mapLet(u"Zoomed", true);
    forms::Control& m = mapWindow();
    w += m.Width() * pX();
    h += m.Height() * pY();
    Move((Screen.Width() - w) / 2, (Screen.Height() - h) / 2, w, h);
    // 6, 7
    m.Move(5, 5);
    // Twice the top plus the height leaves the same gap below the map as above it: with a top of 5
    // and a height of 400 the button sits at 410.
    unzoom.Move(m.Left() + (m.Width() - unzoom.Width()) / 2, 2 * m.Top() + m.Height());
    unzoom.setVisible(true);
    mapCall(u"ResumeScan");
}

void InspForm::CmdUnzoom_Click()
{
    if (!vb::CBool(mapGet(u"Zoomed")))
        return;
    mapCall(u"PauseScan");
    // Cleared before the window moves, so that Form_Resize lays the window out again.
    mapLet(u"Zoomed", false);
    window("CmdUnzoom").setVisible(false);
    Move(m_savedLeft, m_savedTop, m_savedWidth, m_savedHeight);
    setCaptionOf(QStringLiteral("cmdZoom"), LangString(335));
    for (const char* name : {"cmdSave", "cmdBack", "cmdExit", "cmdClear", "cmdZoom"})
        window(name).setVisible(true);
    if (forms::Label* label = readout())
        label->setVisible(true);
    showStrip(true);
    Move(m_savedLeft, m_savedTop, m_savedWidth, m_savedHeight);
    setScaleMode(forms::vbPixels);
    forms::Control& zoom = window("cmdZoom");
    zoom.Move(zoom.Left(), zoom.Top(), m_zoomButtonWidth, zoom.Height());
    Frame1->setVisible(true);
    Frame2->setVisible(true);
    m_dravik->ShowHidePR(vb::True);
    // The small window is placed after the layout because its position depends on this window's
    // top edge and the map's width.
    Layout();
    mapCall(u"ShowActive", {true});
    showSmallWindow();
    mapCall(u"ResumeScan");
    focusMap();
}

void InspForm::myNotify_Notification(int16_t NotifyMessage)
{
    switch (NotifyMessage) {
    case 1000: // the small window was left
        // Taking the focus can fail, for instance while the window cannot be activated, and that
        // must not reach the notifier.
        ignoringFailure([&] { SetFocus(); });
        break;
    case 1001: // it zooms in over this window
        m_busy = true;
        mapCall(u"ShowActive", {false});
        Hide();
        break;
    case 1002:
        m_busy = false;
        mapCall(u"ShowActive", {true});
        // The window is shown before it asks for the focus, since a hidden window cannot take it.
        Show();
        ignoringFailure([&] { SetFocus(); });
        break;
    default:
        break;
    }
}

void InspForm::WriteBack()
{
    MapWindow::WriteBack();
    // The label and the strip belong to the wizard's form, so they would stay visible after this
    // window is left.
    if (forms::Label* label = readout())
        label->setVisible(false);
    showStrip(false);
}

} // namespace wexley06

#include "moc_inspform_wexley.cpp"
