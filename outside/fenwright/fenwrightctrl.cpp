/*
 * Shows and records an ultrasonic scan of a weld that runs round a nozzle. The set-up calls fill
 * m_scan, DrawIndication adds ticks to it, and the image and defect blocks carry it out to the
 * host and back in. layout() places the views from the weld and the zoom, and drawBackdrop paints
 * the weld beneath them. Zoom texts and recovered A-scans share one side panel, with m_zoom and
 * m_pointPanel telling which of them it holds. Results go to the host as events, several of them
 * without values, so state is stored before an event is raised.
 */
#include "fenwrightctrl.h"

#include <outside/corvex2006/interface/probeobject.h>

#include <com/dispatch.h>
#include <com/error.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/picturebox.h>
#include <forms/vbconst.h>

#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace fenwright {

namespace {

// SetupAScanArea clamps the cross-section's width and height to this range, in pixels;
// drawBackdrop leaves the cross-section out while either is below the minimum.
constexpr int kSketchMin = 8, kSketchMax = 120;

// The nozzle seen from above, the probe's place on its circumference and the caption (SetupNozzle).
class SketchView : public forms::ControlBase {
public:
    SketchView(forms::Form& form, const QString& name, forms::Control* container) : ControlBase(form, name, container)
    {
    }
    QString caption;
    // Only the quotient of the two is used, so they must share a unit. A base of 0 draws the
    // nozzle without the probe's dot.
    float probeX = 0, base = 0;

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override
    {
        p.fillRect(bounds, Qt::white);
        // Room is kept for the caption above and a margin around. In the 140 by 160 view this
        // gives min(140, 136) - 16 = 120, so the circle runs from 22 down to 142.
        const int d = std::min(bounds.width(), bounds.height() - 24) - 16;
        const QRect circle(bounds.center().x() - d / 2, 22, d, d);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(circle);
        p.drawEllipse(circle.adjusted(d / 5, d / 5, -d / 5, -d / 5));
        if (base > 0) {
            // The probe's X runs once round the nozzle, from the top, clockwise.
            const double a = 2 * std::numbers::pi * double(probeX / base);
            const QPointF c = QRectF(circle).center();
            // Pixel y grows downward, hence the minus before the cosine. A probe at a quarter of
            // the base has a = pi / 2 and sits at three o'clock.
            const QPointF at(c.x() + std::sin(a) * d / 2, c.y() - std::cos(a) * d / 2);
            p.setBrush(QColor(0, 0, 160));
            p.drawEllipse(at, 4, 4);
        }
        p.setPen(Qt::black);
        p.drawText(bounds.adjusted(2, 2, -2, -2), Qt::AlignTop | Qt::AlignHCenter, caption);
    }
};

} // namespace

class NozzleSketch : public forms::Form {
public:
    SketchView* View = nullptr;

protected:
    void design() override
    {
        setCaption(QStringLiteral("Nozzle"));
        setScaleMode(forms::vbPixels);
        setBorderStyle(forms::vbBSNone);
        View = add<SketchView>(QStringLiteral("View"));
        View->Move(0, 0, 140, 160);
        // The view is placed in pixels because of the scale mode set above, but the form's own
        // size is in twips, 15 to a pixel.
        setWidth(140 * 15);
        setHeight(160 * 15);
    }
};

FenwrightCtrl::FenwrightCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ImagingCtrl(form, name, container), ControlWithObject(*this)
{
    // The post-processing window never sets a work mode or a pattern colour: stored scan, black pattern.
    startInWorkMode(kStoredScan);
    lookToChange().patternBlack = true;
    // LoadImageData sets this again and leaves it on only when the block brought ticks.
    overlay().probeMark = true;
}

FenwrightCtrl::~FenwrightCtrl()
{
    // The label is a child of the window the host named, not of this control, so it is deleted
    // here. With no panel open the pointer is null and the delete does nothing.
    delete m_panel.data();
    if (m_sketch)
        m_sketch->Unload();
}

// ---- geometry --------------------------------------------------------------------

QRect FenwrightCtrl::placeOfAScan(QSize size) const
{
    // SetupAScanArea's left and top, where they leave room; else the right part from a fifth down.
    const int m = volumeimaging::kMargin;
    // In an 800 by 600 window a Left of 100 is under 200 and becomes 440, and a Top of 400 is over
    // 300 and becomes 120. The bottom is then 120 + 480 / 2 = 360.
    int left = m_scan.ascanArea[0], top = m_scan.ascanArea[3];
    if (left < size.width() / 4 || left > size.width() - 60)
        left = size.width() * 55 / 100;
    if (top < m || top > size.height() / 2)
        top = size.height() / 5;
    return {QPoint(left + m, top), QPoint(size.width() - m, top + (size.height() - top) / 2)};
}

ViewGeometry FenwrightCtrl::layout(QSize size) const
{
    const Weld& w = m_scan.weld;
    volumeimaging::Extent e;
    // Without a drawable weld the other extents keep their defaults, and the views are still
    // placed.
    e.drawable = w.drawable();
    if (e.drawable) {
        e.lMax = w.viewReach();
        e.xMin = 0;
        e.xMax = w.base;
        e.thickness = w.thickness;
    }
    ViewGeometry g(size, e);
    g.setTrackView(View::Pattern);
    // A zoomed view takes the whole area and returns before any other view, the A-scan included,
    // has a place. Code that asks for a rectangle therefore has to expect an empty one.
    switch (m_zoom) {
    case ZoomPattern: g.place(View::Pattern, g.whole()); return g;
    case ZoomTop: g.place(View::Top, g.whole()); return g;
    case ZoomSide: g.place(View::Side, g.whole()); return g;
    case ZoomEnd: g.place(View::End, g.whole()); return g;
    default: break;
    }
    // Left: the scanning pattern, the top view and the small view, one above the other; right: the A-scan.
    const QRect ascan = placeOfAScan(size);
    const int m = volumeimaging::kMargin, right = ascan.left() - 2 * m, band = size.height() / 3;
    const View small = SmallView() == EndView ? View::End : View::Side;
    for (int i = 0; i < 3; ++i) {
        // The last band takes what the division by three leaves over: at a height of 500 the bands
        // are 166 high, and the third ends at 500 instead of 498.
        const int bottom = i == 2 ? size.height() : (i + 1) * band;
        g.place(i == 0 ? View::Pattern : i == 1 ? View::Top : small,
                QRect(QPoint(m, i * band + m), QPoint(right, bottom - m)));
    }
    g.place(View::AScan, ascan);
    return g;
}

void FenwrightCtrl::drawBackdrop(QPainter& p, const ViewGeometry& g) const
{
    const Weld& w = m_scan.weld;
    const QColor weld(228, 228, 228), edge(90, 90, 90);
    // The weld runs round the nozzle: L 0 to the weld width, every X, every depth.
    for (View v : {View::Pattern, View::Top, View::Side}) {
        const QRect r = g.rect(v);
        if (r.isEmpty())
            continue;
        // L runs horizontally in these three views, so the pixels at L 0 and at the weld width
        // bound the band. Only the far edge gets a line.
        const int x0 = g.pixel(v, 0, 0).x(), x1 = g.pixel(v, w.width, 0).x();
        p.fillRect(QRect(QPoint(x0, r.top()), QPoint(x1, r.bottom())), weld);
        p.setPen(QPen(edge, 1));
        p.drawLine(x1, r.top(), x1, r.bottom());
    }
    const QRect ascan = g.rect(View::AScan);
    if (ascan.isEmpty())
        return;
    // A curve needs two points to give a line; with fewer, none is drawn.
    if (m_scan.dac.size() >= 2)
        volumeimaging::drawTrace(p, ascan, m_scan.dac, 0x0078C8);
    // The weld's cross-section at SetupAScanArea's size, under the A-scan.
    const QSize sketch(m_scan.ascanArea[1], m_scan.ascanArea[2]);
    if (sketch.width() >= kSketchMin && sketch.height() >= kSketchMin) {
        const QRect r(QPoint(ascan.left(), ascan.bottom() + 10), sketch);
        p.fillRect(r, weld);
        p.setPen(QPen(edge, 1));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

const std::vector<int16_t>* FenwrightCtrl::shownTrace() const
{
    // While recording, the trace is the last one DrawIndication received; otherwise it is that of
    // the tick nearest the cursor. The pointer refers to stored data, so use it before the next
    // tick or load changes that data.
    if (WorkMode() == kRecording)
        return m_trace.empty() ? nullptr : &m_trace;
    const Tick* t = tickNear(overlay().cursorL, overlay().cursorX);
    return t ? &t->trace : nullptr;
}

void FenwrightCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    // Set at the first paint; until then PrintView answers with zeros.
    m_drawn = true;
    ImagingCtrl::OnDraw(p, bounds);
}

// ---- set-up -------------------------------------------------------------------------

void FenwrightCtrl::setParamSource(const vb::Variant& source)
{
    m_paramSource = source;
    log(QStringLiteral("ParamSource"));
    // The source's value is the swivel limit. It is read again in setShowAngle and at each
    // DrawIndication, so a limit changed in the source is picked up while recording.
    updateSwivelLimit(m_paramSource.value());
}

void FenwrightCtrl::setShowAngle(bool on)
{
    m_showAngle = on;
    log(QStringLiteral("ShowAngle ") + num(on));
    updateSwivelLimit(m_paramSource.value());
}

void FenwrightCtrl::setShowCoordinate(bool on)
{
    if (on) {
        // The axis names are asked for only when the read-out is switched on, so names changed
        // later count from the next switching on. Without a probe object the travel is not called
        // L.
        const com::Ref<com::IUnknown> probe = corvex2006::probeObject();
        m_travelIsL = probe && vb::CStr(com::invoke(probe.get(), u"AxisNames", com::CallKind::Get)).startsWith(u'L');
    }
    ImagingCtrl::setShowCoordinate(on);
    // The noise check follows the coordinate read-out both on and off, which replaces an earlier
    // setNoiseCheck.
    lookToChange().noiseCheck = on;
}

QString FenwrightCtrl::coordinateText(const volumeimaging::Tick& t) const
{
    // Across the weld from its middle, as the post-processing read-outs and the recovered A-scan name a place.
    const float across = m_scan.weld.across().fromMiddle(t.l);
    // Only the labels change places, not the data. With t.x at 120 and -3.5 across, this gives "L
    // -3.5  X 120.0", and the other form gives "L 120.0  X -3.5".
    if (!m_travelIsL)
        return QStringLiteral("L %1  X %2").arg(across, 0, 'f', 1).arg(t.x, 0, 'f', 1);
    return QStringLiteral("L %1  X %2").arg(t.x, 0, 'f', 1).arg(across, 0, 'f', 1);
}

void FenwrightCtrl::setNoiseCheck(bool on)
{
    lookToChange().noiseCheck = on;
    log(QStringLiteral("NoiseCheck ") + num(on));
    InvalidateControl();
}

void FenwrightCtrl::updateSwivelLimit(float limit)
{
    // -1 stands for no mark. DrawIndication comes here for every tick, so the test for an
    // unchanged value spares a repaint each time.
    const float marked = m_showAngle ? limit : -1;
    if (marked == look().swivelLimit)
        return;
    lookToChange().swivelLimit = marked;
    InvalidateControl();
}

void FenwrightCtrl::setWeld(const char* member, float base, float width, float thick, float& skip, float scanIndex,
                            bool aboveWeld, bool inch)
{
    log(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(QLatin1String(member), num(base), num(width), num(thick), num(skip), num(scanIndex))
            .arg(aboveWeld ? 1 : 0));
    m_scan.weld = {base, width, thick, skip, scanIndex, int16_t(aboveWeld ? 1 : 0), int16_t(inch ? 1 : 0)};
    // reach() works on the stored weld, so the weld must be assigned first with the caller's skip
    // distance in it. The result replaces that distance both in the scan and in the caller's
    // variable.
    m_scan.weld.skipDistance = m_scan.weld.reach();
    skip = m_scan.weld.skipDistance;
    redrawAll();
}

void FenwrightCtrl::SetupWeld(float Base, float WeldWidth, float WeldThick, float& SkipDistance, float ScanIndex,
                              bool& AboveWeld)
{
    setWeld("SetupWeld", Base, WeldWidth, WeldThick, SkipDistance, ScanIndex, AboveWeld, false);
}

void FenwrightCtrl::SetupWeldInch(float Base, float WeldWidth, float WeldThick, float& SkipDistance,
                                  float ScanIndex, bool& AboveWeld)
{
    setWeld("SetupWeldInch", Base, WeldWidth, WeldThick, SkipDistance, ScanIndex, AboveWeld, true);
}

void FenwrightCtrl::SetupAScanArea(int16_t Left, int16_t& Width, int16_t& Height, int16_t Top)
{
    log(QStringLiteral("SetupAScanArea %1 %2 %3 %4").arg(Left).arg(Width).arg(Height).arg(Top));
    // The clamped size goes back to the caller through the references: a Width of 200 becomes 120
    // and a Height of 3 becomes 8. Left and Top are kept as given, since placeOfAScan judges them
    // against the window. The order in ascanArea is the one its index readers rely on.
    Width = std::clamp<int16_t>(Width, kSketchMin, kSketchMax);
    Height = std::clamp<int16_t>(Height, kSketchMin, kSketchMax);
    m_scan.ascanArea = {Left, Width, Height, Top};
    redrawAll();
}

void FenwrightCtrl::SetupLayout(int16_t A, int16_t B, int16_t C, int16_t D)
{
    m_scan.layout = {A, B, C, D};
    log(QStringLiteral("SetupLayout %1 %2 %3 %4").arg(A).arg(B).arg(C).arg(D));
}

void FenwrightCtrl::SetupProbe(float USVelocity, float ProbeDelay, float DisplayDelay, float Range,
                               int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float XValue, int16_t& RF,
                               int16_t Mode, float WeldThick, int16_t DacCurve)
{
    keepProbe(m_scan.probe, USVelocity, ProbeDelay, DisplayDelay, Range, AThreshold, SkipNo, ProbeAngle, XValue, RF,
              Mode, WeldThick, DacCurve);
}

void FenwrightCtrl::SetDacArray(const vb::Variant& points)
{
    m_scan.dac = dacCurve(points);
    log(QStringLiteral("SetDacArray %1").arg(m_scan.dac.size()));
    redrawAll();
}

// ---- the nozzle sketch ----------------------------------------------------------------

bool FenwrightCtrl::sketchShown() const { return m_sketch && m_sketch->isLoaded() && m_sketch->Visible(); }

void FenwrightCtrl::updateSketch()
{
    // The sketch shows only while the option is on and the window is active. Otherwise it is
    // hidden and not unloaded, so it comes back in the same place.
    const bool wanted = m_option && m_active;
    if (!wanted) {
        if (m_sketch && m_sketch->isLoaded())
            m_sketch->Hide();
        return;
    }
    if (!m_sketch)
        m_sketch = std::make_unique<NozzleSketch>();
    // View is null until design() has run, so the form is loaded before its fields are set.
    m_sketch->Load();
    m_sketch->View->caption = m_sketchCaption;
    m_sketch->View->probeX = m_sketchX;
    // The base is copied at this moment; setWeld does not call updateSketch, so a new weld reaches
    // the sketch at the next call that does.
    m_sketch->View->base = m_scan.weld.base;
    m_sketch->Show();
    m_sketch->View->InvalidateControl();
}

void FenwrightCtrl::SetupNozzle(float& ProbeX, QString& Caption, int16_t Left, int16_t Bottom, int16_t Mode)
{
    log(QStringLiteral("SetupNozzle %1 %2 %3 %4 %5").arg(num(ProbeX), Caption).arg(Left).arg(Bottom).arg(Mode));
    m_sketchX = ProbeX;
    m_sketchCaption = Caption;
    m_option = Mode != 0;
    if (m_option) {
        // The form is made here, even for an inactive window, because the place is known only in
        // this call and updateSketch returns early while m_active is false. A Left of 100 pixels
        // becomes 1500 twips.
        if (!m_sketch)
            m_sketch = std::make_unique<NozzleSketch>();
        m_sketch->Load();
        // Under the window, at its left edge.
        m_sketch->Move(Left * 15.0, Bottom * 15.0);
    }
    updateSketch();
}

void FenwrightCtrl::ToggleOption()
{
    log(QStringLiteral("ToggleOption"));
    // If the option is first switched on here, updateSketch makes the form and no place has been
    // set for it.
    m_option = !m_option;
    updateSketch();
}

void FenwrightCtrl::ShowActive(bool Active)
{
    m_active = Active;
    log(QStringLiteral("ShowActive ") + num(Active));
    updateSketch();
    InvalidateControl();
}

// ---- recording -------------------------------------------------------------------------

void FenwrightCtrl::updateMode(bool noise, float swivelAbs)
{
    const float limit = m_paramSource.value();
    updateSwivelLimit(limit);
    // With a limit of 10, a swivel of 4 gives both angle flags, 7 gives only the second and 12
    // gives neither. A negative limit means no limit and sets both. The flags heed the limit even
    // when ShowAngle is off, which only hides its mark.
    const std::array<bool, 3> mode{noise, limit < 0 || swivelAbs <= limit, limit < 0 || swivelAbs <= limit / 2};
    if (mode != m_mode)
        raiseModeChanged(mode[0], mode[1], mode[2]);
}

void FenwrightCtrl::raiseModeChanged(bool f1, bool f2, bool f3)
{
    // Stored before the event, so a handler that leads back into updateMode compares with the new
    // flags and does not raise the same change again.
    m_mode = {f1, f2, f3};
    emit ModeChanged(f1, f2, f3);
}

void FenwrightCtrl::DrawIndication(float Travel, float Across, float SwivelAbs, bool& Noise,
                                   vb::Array<int16_t>& Trace, float& Level, float Swivel)
{
    const float X = Travel, L = Across;
    logNumbers(QStringLiteral("DrawIndication"), X, L, SwivelAbs, int(Noise), Trace.count(), Level, Swivel);
    const auto span = Trace.span();
    // The samples are copied and cut at kMaxTrace, because the array belongs to the caller.
    m_trace.assign(span.begin(), span.begin() + std::min<qsizetype>(qsizetype(span.size()), volumeimaging::kMaxTrace));
    // Done before the zone is tested, so the mode flags follow the probe outside the imaged zone
    // too.
    updateMode(Noise, SwivelAbs);
    // Outside the imaged zone the probe leaves no track, no mark and no place read out; its trace is shown.
    if (X == kOutsideZone)
        placelessTick();
    else
        addTick({m_scan.weld.probeAcross(L), X, SwivelAbs, Swivel, int16_t(Noise ? 1 : 0), int16_t(std::lround(Level)),
                 m_trace});
}

void FenwrightCtrl::addIndication(const QString& member, float x, float l, float depth, int16_t size)
{
    logNumbers(member, x, l, depth, size);
    // The host passes travel first, while the stored indication begins with the place across.
    // Sizes are held to 0 to 12, so 15 is kept as 12, though the log shows the size as received.
    ImagingCtrl::addIndication({l, x, depth, std::clamp<int16_t>(size, 0, 12)});
}

void FenwrightCtrl::AddIndication(float& Travel, float& Across, float& Depth, int16_t& Size)
{
    addIndication(QStringLiteral("AddIndication"), Travel, Across, Depth, Size);
}

// Adds an indication as AddIndication does and is logged under that name; the caller's variables
// are not changed.
void FenwrightCtrl::GetScanPoint(float& Travel, float& Across, float& Depth, int16_t& Size)
{
    addIndication(QStringLiteral("AddIndication"), Travel, Across, Depth, Size);
}

void FenwrightCtrl::PutScanPoint(float& Travel, float& Across, float& Depth, int16_t& Size)
{
    addIndication(QStringLiteral("AddIndication"), Travel, Across, Depth, Size);
}

void FenwrightCtrl::SendImageData()
{
    log(QStringLiteral("SendImageData"));
    const QByteArray block = imageBlock(m_scan);
    // The size comes first here and last in DefectData. The two load calls take their arguments in
    // the same orders.
    emit ImageData(int32_t(block.size()), arrayOf(block));
}

void FenwrightCtrl::SendDefectData()
{
    log(QStringLiteral("SendDefectData"));
    const QByteArray block = defectBlock(m_scan);
    emit DefectData(arrayOf(block), int32_t(block.size()));
}

void FenwrightCtrl::LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data)
{
    log(QStringLiteral("LoadImageData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    // The last recorded trace does not belong to the loaded scan, so shownTrace must not offer it
    // any more.
    m_trace.clear();
    // A damaged block leaves the set-up and the track empty; the indications are the defect block's.
    takeImageBlock(m_scan, bytes ? readImageBlock(*bytes) : std::nullopt);
    overlay().probeMark = !m_scan.ticks.empty();
}

void FenwrightCtrl::LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size)
{
    log(QStringLiteral("LoadDefectData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    // Filled by readDefectBlock next to its result. If the array gives no bytes, both stay empty
    // and are still handed on, so takeDefectBlock also learns of a failed load.
    std::vector<uint32_t> ticks;
    auto loaded = bytes ? readDefectBlock(*bytes, &ticks) : std::nullopt;
    takeDefectBlock(std::move(loaded), std::move(ticks));
}

// ---- stored scan ------------------------------------------------------------------------

int32_t FenwrightCtrl::ProfileMode() const
{
    // The overlay's profile is empty when profiling is off, 0 for the LX profile and 1 for Y.
    const auto& p = overlay().profile;
    return !p ? ProfileOff : *p == 0 ? ProfileLX : ProfileY;
}

void FenwrightCtrl::Profile(int32_t Mode)
{
    log(QStringLiteral("Profile ") + num(Mode));
    // Any other Mode leaves the current profile as it is; ProfilingOff is the call that clears it.
    if (Mode == ProfileLX)
        overlay().profile = 0;
    else if (Mode == ProfileY)
        overlay().profile = 1;
    InvalidateControl();
}

void FenwrightCtrl::ProfilingOff()
{
    log(QStringLiteral("ProfilingOff"));
    overlay().profile.reset();
    InvalidateControl();
}

void FenwrightCtrl::profilingEnded(int32_t)
{
    emit ProfilingChanged();
    emit ProfileModeChanged();
}

void FenwrightCtrl::cursorEvent(int32_t, float, float) { emit CursorReadout(); }

float FenwrightCtrl::measuredValue(int32_t kind) const
{
    const volumeimaging::Overlay& o = overlay();
    // To the host, L is the travel, stored as x, and X is the place across, stored as l, so the
    // two cross over here. placeText names them the same way. Any other kind gives the depth.
    return kind == AxisL ? o.cursorX : kind == AxisX ? o.cursorL : o.cursorDepth;
}

QString FenwrightCtrl::placeText(float l, float x) const
{
    return QStringLiteral("L = %1, X = %2").arg(x, 0, 'f', 1).arg(m_scan.weld.across().fromMiddle(l), 0, 'f', 1);
}

void FenwrightCtrl::putCursor(float l, float x, float depth)
{
    // The place is stored before the event, because CursorReadout carries no values and a handler
    // has to read them back. Without a profile no event is raised.
    volumeimaging::Overlay& o = overlay();
    o.cursorL = l;
    o.cursorX = x;
    o.cursorDepth = depth;
    if (o.profile)
        cursorEvent(*o.profile, l, x);
}

void FenwrightCtrl::measureEvent(int32_t kind, int32_t second, float value)
{
    // Kinds 0 to 2 carry a reading for that axis, and the same numbers plus 3 announce a start:
    // kind 4 clears both readings of axis 1 and raises MeasureReset(1, 0).
    if (kind >= 3) {
        // A measurement starts: the readouts of its axis are reset.
        m_measured[size_t(kind - 3)] = {};
        emit MeasureReset(kind - 3, 0);
        return;
    }
    // Stored first, so that GetPointValue already returns the new reading inside a MeasureReadout
    // handler.
    m_measured[size_t(kind)][second ? 1 : 0] = value;
    emit MeasureReadout(kind, second);
}

float FenwrightCtrl::GetPointValue(int32_t& Axis, int32_t& Second)
{
    log(QStringLiteral("GetPointValue %1 %2").arg(Axis).arg(Second));
    // Keeps the index inside m_measured; the host gets error 5, Visual Basic's invalid procedure
    // call or argument.
    if (Axis < AxisL || Axis > AxisDepth)
        throw com::Error(5);
    // Any nonzero value means the second point. The caller's variable is changed as well, so 7
    // comes back as 1.
    Second = Second ? 1 : 0;
    return m_measured[size_t(Axis)][size_t(Second)];
}

void FenwrightCtrl::ZoomView(int32_t View)
{
    log(QStringLiteral("ZoomView ") + num(View));
    // Any number outside the zoom range serves as the way back to all views.
    if (View < ZoomPattern || View > ZoomEnd) {
        unzoom();
        return;
    }
    m_zoom = View;
    InvalidateControl();
    // The panel is about to hold the zoom text, so Escape must next end the zoom and not close a
    // point.
    m_pointPanel = false;
    // The empty first entry makes the zoom numbers index the table directly, and the range test
    // above keeps them inside it. A new zoom value needs an entry here, in pictureOf and in
    // layout().
    static const char* const names[] = {"", "Scanning pattern", "Top view", "Side view", "End view"};
    showSidePanel(QStringLiteral("%1\nEsc: all views").arg(QLatin1String(names[View])), {}, true);
}

void FenwrightCtrl::showSidePanel(const QString& text, const QImage& picture, bool logAnswer)
{
    // The window says where the side panel goes.
    int32_t wnd = 0;
    int16_t x = 0, y = 0;
    // Both events fill the same three variables, so PanelOpening sees the answer to ViewResized
    // and has the last word. The log line is written after both.
    emit ViewResized(wnd, x, y);
    emit PanelOpening(wnd, x, y);
    if (logAnswer)
        log(QStringLiteral("ViewResized answered %1 %2 %3").arg(wnd).arg(x).arg(y));
    QWidget* host = forms::windowFromHWnd(wnd);
    if (!host) {
        delete m_panel.data();
        return;
    }
    // The label is kept while the host names the same window; for another window it is made anew
    // as that window's child.
    if (!m_panel || m_panel->parentWidget() != host) {
        delete m_panel.data();
        m_panel = new QLabel(host);
        m_panel->setFrameStyle(QFrame::Box);
        m_panel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    if (picture.isNull()) {
        m_panel->setText(text);
    } else {
        // The caption above the picture, both in one image the label shows.
        const QFontMetrics metrics(m_panel->font());
        // Wide enough for the longer of caption and picture. With a font 14 pixels high and a
        // picture of 100, the image is 14 + 2 + 100 = 116 high.
        QImage both(std::max(picture.width(), metrics.horizontalAdvance(text)), metrics.height() + 2 + picture.height(),
                    QImage::Format_RGB32);
        both.fill(m_panel->palette().color(QPalette::Window));
        QPainter p(&both);
        p.setFont(m_panel->font());
        p.setPen(m_panel->palette().color(QPalette::WindowText));
        p.drawText(QRect(0, 0, both.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        p.drawImage(0, metrics.height() + 2, picture);
        // Painting has to be finished before the image is turned into a pixmap.
        p.end();
        m_panel->setPixmap(QPixmap::fromImage(both));
    }
    m_panel->adjustSize();
    m_panel->move(x, y);
    m_panel->show();
}

void FenwrightCtrl::closePointPanel()
{
    // Clears the flag and tests its old value in one step, so callers may come here without
    // knowing whether a point is shown. A panel with a zoom text is left alone.
    if (!std::exchange(m_pointPanel, false))
        return;
    // The point had replaced the zoom text; zooming again into the same view brings the text back.
    if (m_zoom != NoZoom) {
        ZoomView(m_zoom);
        return;
    }
    delete m_panel.data();
    emit ViewChanged();
    emit PanelClosed();
}

void FenwrightCtrl::unzoom()
{
    // Remembered before m_zoom is reset, since the events are due only when a zoom really ends.
    // They come last, so handlers find the control already back to all views.
    const bool was = m_zoom != NoZoom;
    m_zoom = NoZoom;
    m_pointPanel = false;
    delete m_panel.data();
    InvalidateControl();
    if (was) {
        emit ViewChanged();
        emit PanelClosed();
    }
}

QImage FenwrightCtrl::pictureOf(int32_t view) const
{
    const QImage whole = viewImage();
    // Indexed by the zoom number like the names in ZoomView, with entry 0 as filler. A view
    // without a place in the current layout gives a null image.
    const View shown[] = {View::Pattern, View::Pattern, View::Top, View::Side, View::End};
    if (view < ZoomPattern || view > ZoomEnd)
        return whole;
    const QRect r = geometry().rect(shown[view]);
    return r.isEmpty() ? QImage() : whole.copy(r);
}

int32_t FenwrightCtrl::onPrintSurface(const QImage& picture) { return m_surface.hold(picture); }

void FenwrightCtrl::PrintView(int32_t& Width, int32_t& Height, int32_t& hDC)
{
    log(QStringLiteral("PrintView"));
    // Cleared first, so the caller gets zeros and not its own old values when nothing has been
    // painted yet.
    Width = Height = hDC = 0;
    if (!m_drawn)
        return;
    const QImage picture = viewImage();
    Width = picture.width();
    Height = picture.height();
    hDC = onPrintSurface(picture);
}

void FenwrightCtrl::raisePrintPage(int32_t view, bool note)
{
    const QImage picture = pictureOf(view);
    // A null picture is still reported, with size and device context all 0. The note flag goes out
    // as -1, Visual Basic's True.
    const int32_t dc = picture.isNull() ? 0 : onPrintSurface(picture);
    emit PrintPage(view, int16_t(note ? -1 : 0), picture.width(), picture.height(), dc);
}

// ---- recovery points -------------------------------------------------------------------

void FenwrightCtrl::AddPoint()
{
    log(QStringLiteral("AddPoint"));
    if (!addRecoveryPoint())
        return;
    emit PointsChanged();
    // The A-scan recovered at the point shows beside the views at once.
    const int k = recoveryPointCount() - 1;
    // Tells Escape and the clearing calls that the panel holds a point. The newest point has the
    // highest index, counted from 0.
    m_pointPanel = true;
    showSidePanel(pointCaption(k), pointTrace(k));
}

void FenwrightCtrl::ClearLastPoint()
{
    log(QStringLiteral("ClearLastPoint"));
    // When no point was removed, no event is raised and the panel stays as it is.
    if (!removeLastRecoveryPoint())
        return;
    emit PointsChanged();
    // The panel shows the last point left, or goes with the last point.
    if (m_pointPanel && recoveryPointCount() > 0)
        showSidePanel(pointCaption(recoveryPointCount() - 1), pointTrace(recoveryPointCount() - 1));
    else
        closePointPanel();
}

void FenwrightCtrl::ClearAllPoints()
{
    log(QStringLiteral("ClearAllPoints"));
    if (!removeRecoveryPoints())
        return;
    emit PointsChanged();
    closePointPanel();
}

void FenwrightCtrl::PrintProcessing(int16_t& Index)
{
    log(QStringLiteral("PrintProcessing %1").arg(Index));
    // Only selects the point; PrintPage is raised from Ctrl+P. SelectProcessing comes through here
    // too and so is logged as PrintProcessing.
    selectRecoveryPoint(Index);
}

void FenwrightCtrl::SelectProcessing(int16_t& Index) { PrintProcessing(Index); }

void FenwrightCtrl::setPatternBlack(bool on)
{
    lookToChange().patternBlack = on;
    log(QStringLiteral("PatternBlack ") + num(on));
    InvalidateControl();
}

// ---- the operator's keys -----------------------------------------------------------------

int16_t FenwrightCtrl::raiseGainShift()
{
    // Stays 0 if no handler answers.
    int16_t value = 0;
    emit GainShift(value);
    log(QStringLiteral("GainShift answered %1").arg(value));
    return value;
}

void FenwrightCtrl::raiseProcessingDone()
{
    if (recoveryPointCount() == 0)
        return;
    // The last point is selected before the host is told. The event carries the count, not the
    // index: with three points, point 2 is selected and 3 is sent.
    selectRecoveryPoint(recoveryPointCount() - 1);
    emit ProcessingDone(recoveryPointCount());
}

bool FenwrightCtrl::operatorKey(int keyCode, int shift)
{
    if (keyCode == forms::vbKeyEscape) {
        // Each Escape undoes one thing, in this order: an unfinished measurement, the point panel,
        // the zoom. With none of them left the key is reported as not handled.
        if (auto& kind = overlay().measureKind) {
            // A measurement left with one point: cancelled, the readouts keep what they show.
            const int axis = *kind;
            // kind refers to the overlay's own optional, so the axis had to be copied before this
            // empties it. The -1 sent below tells a cancelled measurement from the 0 sent at a
            // start.
            kind.reset();
            overlay().measurePoints.clear();
            InvalidateControl();
            emit MeasureReset(axis, -1);
            return true;
        }
        if (m_pointPanel) {
            closePointPanel();
            return true;
        }
        if (m_zoom == NoZoom)
            return false;
        unzoom();
        return true;
    }
    if (!(shift & forms::vbCtrlMask))
        return false;
    switch (keyCode) {
    // Prints the zoomed view, or the top view when nothing is zoomed; Shift sets the note flag.
    case 'P': raisePrintPage(m_zoom == NoZoom ? ZoomTop : m_zoom, shift & forms::vbShiftMask); return true;
    case 'R': raiseProcessingDone(); return true;
    case 'G': raiseGainShift(); return true;
    case 'M': return true; // the mode flags are the ticks' (ModeChanged), not a key's
    default: return false;
    }
}

} // namespace fenwright

#include "moc_fenwrightctrl.cpp"
