/*
 * Turns the host's calls into changes to one Scan, m_scan, which the shared ImagingCtrl reaches
 * through recording() to record and draw. The set-up calls fill in the weld, the probe and the DAC
 * curve; layout() and drawBackdrop() work from the weld, and the curve is drawn over the A-scan.
 * While recording, DrawIndication() adds a tick or, for a probe off the image, keeps just its
 * trace for shownTrace(). Scans leave and enter as byte blocks, the image and the indications
 * separately. Weld and probe must be set before ticks arrive, because offImage() judges each tick
 * by both.
 */
#include "ruddickctrl.h"

#include <forms/handles.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/screen.h>
#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ruddick {

namespace {

// The outline window, in pixels, and the least height it is made where the
// screen leaves less below its place.
constexpr double kShapeWidth = 150, kShapeHeight = 190, kShapeMinHeight = 80;

// A drawn pipe outline beside the imaging window (ShowRealShape).
class ShapeView : public forms::ControlBase {
public:
    ShapeView(forms::Form& form, const QString& name, forms::Control* container) : ControlBase(form, name, container) {}
    // ShowRealShape() sets the caption and the radius and then invalidates the view; setting them
    // alone repaints nothing.
    QString caption;
    float radius = 0;

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override
    {
        p.fillRect(bounds, Qt::white);
        // The caption wraps above the outline rather than being cut at the edges.
        const QString text = caption + QStringLiteral(" R %1").arg(double(radius), 0, 'g', 5);
        const QRect textArea = bounds.adjusted(2, 2, -2, -2);
        const int flags = Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap;
        // Measured with the same area and flags as the drawing below, so the wrapped height agrees
        // and the outline starts clear of the last caption line.
        const int textHeight = p.fontMetrics().boundingRect(textArea, flags, text).height();
        p.setPen(Qt::black);
        p.drawText(textArea, flags, text);
        p.setPen(QPen(Qt::black, 2));
        const int top = textArea.top() + textHeight + 4;
        // The diameter is the smaller of the free width and the height left under the caption, and
        // never negative. In a 150 x 190 view with a 16 pixel caption, top is 22 and d = min(140,
        // 189 - 22 - 4) = 140; at a height of 80 it is min(140, 53) = 53.
        const int d = std::max(0, std::min(bounds.width() - 10, bounds.bottom() - top - 4));
        p.drawEllipse(QRect(bounds.center().x() - d / 2, top, d, d));
    }
};

} // namespace

class ShapeWindow : public forms::Form {
public:
    // Null until design() has made the view, so the window is loaded before anything is set
    // through it.
    ShapeView* View = nullptr;

protected:
    void design() override
    {
        setCaption(QStringLiteral("Shape"));
        setScaleMode(forms::vbPixels);
        setBorderStyle(forms::vbBSNone);
        View = add<ShapeView>(QStringLiteral("View"));
        View->Move(0, 0, kShapeWidth, kShapeHeight);
        // The form's own size is in twips, 15 to the pixel, while its inside is scaled in pixels:
        // 150 pixels become 2250.
        setWidth(kShapeWidth * 15);
        setHeight(kShapeHeight * 15);
    }
    // Keeps the view filling the window when ShowRealShape() makes it shorter than designed.
    void Form_Resize() override { View->Move(0, 0, ScaleWidth(), ScaleHeight()); }
};

RuddickCtrl::RuddickCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ImagingCtrl(form, name, container), ControlWithObject(*this)
{
}

RuddickCtrl::~RuddickCtrl()
{
    // The window exists only once ShowRealShape() has been called with a mode other than 0. It is
    // unloaded here, before the pointer destroys it.
    if (m_shape)
        m_shape->Unload();
}

ViewGeometry RuddickCtrl::layout(QSize size) const
{
    // L from 0 to the weld length (1000 when none is set); X over the weld band
    // plus twice its width, zone-1 width or heat-affected zone on either side
    // (at least 20 mm); depth to the weld thickness (20 when none is set).
    const WeldSetup& weld = m_scan.weld;
    volumeimaging::Extent e;
    e.lMax = weld.length > 0 ? weld.length : 1000;
    // A negative width counts as 0, so that xMax cannot fall below the reach.
    const float w = std::max(weld.width, 0.0f);
    // With width 10, haz 15 and zone limit 30 the reach is max(20, 60, 30, 20) = 60, and X runs
    // from -60 to 70.
    const float reach = std::max({20.0f, 2 * weld.zoneLimit, 2 * weld.haz, 2 * w});
    e.xMin = -reach;
    e.xMax = w + reach;
    e.thickness = weld.thickness > 0 ? weld.thickness : 20;

    ViewGeometry g(size, e);
    const View small = SmallView() == EndView ? View::End : View::Side;
    const int32_t zoom = zoomView();
    // A zoomed view gets the whole area and the others get no place. Any other zoom value falls to
    // the pattern of three views, where SmallView chooses between side and end view.
    if (zoom == ZoomTop) {
        g.place(View::Top, g.whole());
    } else if (zoom == ZoomSide || zoom == ZoomEnd) {
        g.place(zoom == ZoomSide ? View::Side : View::End, g.whole());
    } else {
        const int m = volumeimaging::kMargin;
        // The left 65 percent holds the top view over the small view, and the A-scan takes the
        // upper right. At 800 x 600 the split is at 520 and the middle at 300; the margin is kept
        // on both sides of each.
        const int split = size.width() * 65 / 100;
        const int middle = size.height() / 2;
        g.place(View::Top, QRect(QPoint(m, m), QPoint(split - m, middle - m)));
        g.place(small, QRect(QPoint(m, middle + m), QPoint(split - m, size.height() - m)));
        g.place(View::AScan, QRect(QPoint(split + m, m), QPoint(size.width() - m, middle - m)));
    }
    return g;
}

void RuddickCtrl::drawBackdrop(QPainter& p, const ViewGeometry& g) const
{
    const WeldSetup& weld = m_scan.weld;
    const QRect top = g.rect(View::Top);
    if (!top.isEmpty()) {
        // The clip holds for the top view only. Without the restore below, the DAC curve in the
        // A-scan would be clipped away.
        p.save();
        p.setClipRect(top);
        const int y0 = g.topPixel(0, 0).y(), y1 = g.topPixel(0, weld.width).y();
        p.fillRect(QRect(QPoint(top.left(), y0), QPoint(top.right(), y1)), QColor(235, 235, 235));
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(top.left(), y0, top.right(), y0);
        p.drawLine(top.left(), y1, top.right(), y1);
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        for (float x : {-weld.haz, weld.width + weld.haz, -weld.zoneLimit, weld.width + weld.zoneLimit}) {
            // A haz or zone limit of 0 puts its lines on the band's edges, which are already drawn
            // solid. The -0.0 that negating 0 gives also compares equal to 0.
            if (x == 0 || x == weld.width)
                continue;
            const int y = g.topPixel(0, x).y();
            p.drawLine(top.left(), y, top.right(), y);
        }
        p.restore();
    }
    const QRect ascan = g.rect(View::AScan);
    // A curve needs two points; SetDacArray() without an array leaves none, and then nothing is
    // drawn.
    if (!ascan.isEmpty() && m_scan.dac.size() >= 2)
        volumeimaging::drawTrace(p, ascan, m_scan.dac, 0x0078C8);
}

// ---- set-up -------------------------------------------------------------------

void RuddickCtrl::setParamSource(const vb::Variant& source)
{
    // Only kept here. DrawIndication() asks the source for its value at each tick, so a later
    // change at the host takes effect without setting it again.
    m_paramSource = source;
    log(QStringLiteral("ParamSource"));
}

// The four set-up members end here and differ only in log name and unit flag. The numbers are
// stored as handed over, without conversion, and everything is redrawn because layout() derives
// its extents from them.
void RuddickCtrl::setWeld(float length, float width, float haz, float thickness, float zoneLimit, float scanIndex,
                          bool inch)
{
    m_scan.weld = {length, width, haz, thickness, zoneLimit, scanIndex, int16_t(inch ? 1 : 0)};
    redrawAll();
}

void RuddickCtrl::SetupWeld(float WeldLength, float WeldWidth, float Haz, float Thickness, float& ZoneLimit,
                            float ScanIndex)
{
    log(QStringLiteral("SetupWeld %1 %2 %3 %4 %5 %6")
            .arg(num(WeldLength), num(WeldWidth), num(Haz), num(Thickness), num(ZoneLimit), num(ScanIndex)));
    setWeld(WeldLength, WeldWidth, Haz, Thickness, ZoneLimit, ScanIndex, false);
}

void RuddickCtrl::SetupWeldInch(float WeldLength, float WeldWidth, float Haz, float Thickness, float& ZoneLimit,
                                float ScanIndex)
{
    log(QStringLiteral("SetupWeldInch %1 %2 %3 %4 %5 %6")
            .arg(num(WeldLength), num(WeldWidth), num(Haz), num(Thickness), num(ZoneLimit), num(ScanIndex)));
    setWeld(WeldLength, WeldWidth, Haz, Thickness, ZoneLimit, ScanIndex, true);
}

void RuddickCtrl::SetupGeometry(float WeldLength, float WeldWidth, float Haz, float Thickness, float& ZoneLimit,
                                float ScanIndex)
{
    log(QStringLiteral("SetupGeometry %1 %2 %3 %4 %5 %6")
            .arg(num(WeldLength), num(WeldWidth), num(Haz), num(Thickness), num(ZoneLimit), num(ScanIndex)));
    setWeld(WeldLength, WeldWidth, Haz, Thickness, ZoneLimit, ScanIndex, false);
}

void RuddickCtrl::SetupGeometryInch(float WeldLength, float WeldWidth, float Haz, float Thickness,
                                    float& ZoneLimit, float ScanIndex)
{
    log(QStringLiteral("SetupGeometryInch %1 %2 %3 %4 %5 %6")
            .arg(num(WeldLength), num(WeldWidth), num(Haz), num(Thickness), num(ZoneLimit), num(ScanIndex)));
    setWeld(WeldLength, WeldWidth, Haz, Thickness, ZoneLimit, ScanIndex, true);
}

void RuddickCtrl::SetupAScanArea(int16_t Left, int16_t& Width, int16_t& Height, int16_t Top)
{
    m_scan.ascanArea = {Left, Width, Height, Top};
    log(QStringLiteral("SetupAScanArea %1 %2 %3 %4").arg(Left).arg(Width).arg(Height).arg(Top));
}

void RuddickCtrl::SetupLayout(int16_t A, int16_t B, int16_t C, int16_t D, int16_t E)
{
    m_scan.layout = {A, B, C, D, E};
    log(QStringLiteral("SetupLayout %1 %2 %3 %4 %5").arg(A).arg(B).arg(C).arg(D).arg(E));
}

void RuddickCtrl::SetupProbe(float USVelocity, float ProbeDelay, float DisplayDelay, float Range, int16_t AThreshold,
                             int16_t SkipNo, int16_t ProbeAngle, float ProbeFront, int16_t& RF, int16_t Mode,
                             float WeldThick, int16_t DacCurve)
{
    // The order matters: offImage() reads item 7 of the kept probe, counted from 0, as the probe's
    // front, which is ProbeFront's place among these arguments.
    keepProbe(m_scan.probe, USVelocity, ProbeDelay, DisplayDelay, Range, AThreshold, SkipNo, ProbeAngle, ProbeFront,
              RF, Mode, WeldThick, DacCurve);
}

void RuddickCtrl::SetDacArray(const vb::Variant& points)
{
    m_scan.dac = dacCurve(points);
    log(QStringLiteral("SetDacArray %1").arg(m_scan.dac.size()));
    redrawAll();
}

// ---- recording ----------------------------------------------------------------

void RuddickCtrl::GetScanPoint(float& L, float& X, float& Depth, int16_t Size)
{
    addIndication(QStringLiteral("GetScanPoint"), L, X, Depth, Size);
}

void RuddickCtrl::AddScanPoint(float& L, float& X, float& Depth, int16_t Size)
{
    addIndication(QStringLiteral("AddScanPoint"), L, X, Depth, Size);
}

void RuddickCtrl::addIndication(const QString& member, float L, float X, float Depth, int16_t Size)
{
    // The log gets the size as it was passed, the scan the limited one: a Size of 15 is logged as
    // 15 and kept as 12.
    logNumbers(member, L, X, Depth, Size);
    ImagingCtrl::addIndication({L, X, Depth, std::clamp<int16_t>(Size, 0, 12)});
}

void RuddickCtrl::DrawIndication(float& L, float& X, float SwivelAbs, int16_t& Noise, vb::Array<int16_t>& Trace,
                                 int16_t& Level, float Swivel)
{
    Tick t{L, X, SwivelAbs, Swivel, Noise, Level, {}};
    const auto span = Trace.span();
    // The array is the caller's and lasts only for the call, so the samples are copied, at most
    // kMaxTrace of them.
    t.trace.assign(span.begin(), span.begin() + std::min<qsizetype>(qsizetype(span.size()), kMaxTrace));
    // Read anew at each tick, off-image ones included; without an object the previous swivel limit
    // stays.
    if (m_paramSource.isObject())
        lookToChange().swivelLimit = m_paramSource.value();
    logNumbers(QStringLiteral("DrawIndication"), L, X, SwivelAbs, Noise, Level, Swivel);
    if (offImage(X)) {
        // No place to mark or read out: the image keeps no tick, the A-scan shows the trace.
        m_offTrace = std::move(t.trace);
        // Called after m_offTrace is filled, because shownTrace() hands out that trace as long as
        // the tick is placeless.
        placelessTick();
        return;
    }
    // A full image keeps no further ticks (it would not load again).
    if (m_scan.ticks.size() < size_t(kMaxTicks))
        addTick(std::move(t));
    else
        endPlaceless();
}

bool RuddickCtrl::offImage(float X) const
{
    const float zone = m_scan.weld.zoneLimit, front = m_scan.probe[7];
    // The distances arrive as computed floats, so they are compared within one part in 10000, and
    // within 0.0001 for targets below 1.
    const auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b)); };
    // With zone limit 30 and front 12 the marks are -60 and 72. Without a zone limit the first
    // mark would be 0, a real position on the weld, so nothing counts as off the image then.
    return zone > 0 && (same(X, -2 * zone) || same(X, 2 * zone + front));
}

void RuddickCtrl::ClearImage()
{
    // Dropped before the shared clearing, so that no repaint it causes can find the old trace.
    m_offTrace.clear();
    ImagingCtrl::ClearImage();
}

void RuddickCtrl::SendImageData()
{
    log(QStringLiteral("SendImageData"));
    const QByteArray block = imageBlock(m_scan);
    // ImageData passes the size first and DefectData the array first; handlers and the load
    // members follow the same two orders.
    emit ImageData(int32_t(block.size()), arrayOf(block));
}

void RuddickCtrl::SendDefectData()
{
    log(QStringLiteral("SendDefectData"));
    const QByteArray block = defectBlock(m_scan);
    emit DefectData(arrayOf(block), int32_t(block.size()));
}

void RuddickCtrl::LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data)
{
    log(QStringLiteral("LoadImageData %1").arg(Size));
    // The control takes no larger image than kMaxBlockBytes.
    const auto bytes = Size <= kMaxBlockBytes ? blockOf(Data, Size) : std::nullopt;
    // A damaged block leaves the set-up and the track empty; the indications are the defect block's.
    takeImageBlock(m_scan, bytes ? readImageBlock(*bytes) : std::nullopt);
}

void RuddickCtrl::LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size)
{
    log(QStringLiteral("LoadDefectData %1").arg(Size));
    const auto bytes = Size <= kMaxBlockBytes ? blockOf(Data, Size) : std::nullopt;
    std::vector<uint32_t> ticks;
    // The reader fills ticks along with the indications. For a refused block it is not called, so
    // both go on empty and takeDefectBlock() is still told of the failure.
    auto loaded = bytes ? readDefectBlock(*bytes, &ticks) : std::nullopt;
    takeDefectBlock(std::move(loaded), std::move(ticks));
}

void RuddickCtrl::ShowRealShape(QString& Caption, float& Radius, int16_t X, int16_t Y, int32_t Mode)
{
    log(QStringLiteral("ShowRealShape %1 %2 %3 %4 %5").arg(Caption, num(Radius)).arg(X).arg(Y).arg(Mode));
    // Mode 0 only hides the window; it is kept and used again by the next call with another mode.
    if (Mode == 0) {
        if (m_shape)
            m_shape->Hide();
        return;
    }
    if (!m_shape)
        m_shape = std::make_unique<ShapeWindow>();
    // Must come before the next lines, which write through View.
    m_shape->Load();
    m_shape->View->caption = Caption;
    m_shape->View->radius = Radius;
    // As tall as the screen leaves below the given place, so that the outline
    // shows whole; the drawing follows the height.
    const double below = forms::Screen.Height() - Y * 15.0;
    // X and Y are pixels, the form's place and size twips. On a screen 16200 twips high, Y = 950
    // leaves 1950, a window of 130 pixels; at Y = 1000 the 1200 left is just the least height.
    m_shape->Move(X * 15.0, Y * 15.0, kShapeWidth * 15.0, std::clamp(below, kShapeMinHeight * 15.0, kShapeHeight * 15.0));
    m_shape->Show();
    m_shape->View->InvalidateControl();
}

void RuddickCtrl::ShowActive(bool Active)
{
    m_active = Active;
    log(QStringLiteral("ShowActive ") + num(Active));
    if (Active)
        InvalidateControl();
}

// ---- stored scan --------------------------------------------------------------

void RuddickCtrl::ProfilingOff()
{
    overlay().profile.reset();
    log(QStringLiteral("ProfilingOff"));
    InvalidateControl();
}

void RuddickCtrl::ZoomView(int32_t View)
{
    // The shared control goes first, and the branch below asks zoomView() for the view now in
    // force rather than trusting the argument.
    ImagingCtrl::ZoomView(View);
    if (zoomView() == ZoomPattern) {
        emit ViewChanged(0);
        return;
    }
    // The host says where the little overview of the zoomed view goes.
    int32_t wnd = 0;
    int16_t x = 0, y = 0;
    // The answer comes back through the references and is read right after the emit, so the
    // handler must be connected directly. With no handler the zeros stay.
    emit ViewResized(wnd, x, y);
    log(QStringLiteral("ViewResized answered %1 %2 %3").arg(wnd).arg(x).arg(y));
}

void RuddickCtrl::PrintView(int32_t& Width, int32_t& Height, int32_t hDC)
{
    log(QStringLiteral("PrintView %1").arg(hDC));
    const QSize size = printView(hDC);
    // Width and Height are written only for hDC 0, which lets a caller learn the size; with a real
    // context the caller's values are left alone.
    if (hDC == 0) {
        Width = size.width();
        Height = size.height();
    }
}

void RuddickCtrl::AddPoint(bool Area)
{
    log(QStringLiteral("AddPoint ") + num(Area));
    // The event goes out only when a point was really added, so the host need not refresh its list
    // for nothing.
    if (addRecoveryPoint())
        emit PointsChanged(0);
}

void RuddickCtrl::ClearLastPoint()
{
    log(QStringLiteral("ClearLastPoint"));
    if (removeLastRecoveryPoint())
        emit PointsChanged(0);
}

void RuddickCtrl::ClearAllPoints()
{
    log(QStringLiteral("ClearAllPoints"));
    removeRecoveryPoints();
    // Sent on every call, even if there were no points to remove.
    emit PointsChanged(0);
}

void RuddickCtrl::SelectProcessing(int16_t& Index)
{
    log(QStringLiteral("SelectProcessing %1").arg(Index));
    selectRecoveryPoint(Index);
}

void RuddickCtrl::setPatternBlack(bool on)
{
    lookToChange().patternBlack = on;
    log(QStringLiteral("PatternBlack ") + num(on));
    InvalidateControl();
}

// ---- the operator's own events -------------------------------------------------

int16_t RuddickCtrl::raiseGainShift()
{
    // Stays 0 when no handler answers, so 0 means no shift to the caller.
    int16_t value = 0;
    emit GainShift(value);
    log(QStringLiteral("GainShift answered %1").arg(value));
    return value;
}

void RuddickCtrl::raiseProcessingDone() { emit ProcessingDone(0); }

bool RuddickCtrl::operatorKey(int keyCode, int shift)
{
    // Only Ctrl is tested, so Ctrl+Shift+R works like Ctrl+R. The letters are compared as key
    // codes, which are the capitals whatever the shift state. False tells the caller that the key
    // was not used here.
    if (!(shift & forms::vbCtrlMask))
        return false;
    if (keyCode == 'R')
        raiseProcessingDone();
    else if (keyCode == 'G')
        raiseGainShift();
    else
        return false;
    return true;
}

// The pointer leads into m_scan or m_offTrace and holds only until the next tick, clearing or
// load; null means there is no trace to show.
const std::vector<int16_t>* RuddickCtrl::shownTrace() const
{
    // Asked before the kept ticks, whose last one is older than the off-image trace.
    if (WorkMode() == Recording && placeless())
        return &m_offTrace;
    if (WorkMode() == Recording)
        return m_scan.ticks.empty() ? nullptr : &m_scan.ticks.back().trace;
    // For a stored scan the trace follows the cursor: the tick near its L and X, if there is one.
    const Tick* t = tickNear(overlay().cursorL, overlay().cursorX);
    return t ? &t->trace : nullptr;
}

} // namespace ruddick

#include "moc_ruddickctrl.cpp"
