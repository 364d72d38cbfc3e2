#include "ruddickctrl.h"

#include <forms/handles.h>

#include <com/dispatch.h>
#include <forms/form.h>
#include <forms/picturebox.h>
#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ruddick {

namespace {

constexpr int kScanTimer = 1;
constexpr int kTickMs = 40;

QString num(double v) { return QString::number(v, 'g', 7); }

// A drawn pipe outline beside the imaging window (ShowRealShape).
class ShapeView : public forms::ControlBase {
public:
    ShapeView(forms::Form& form, const QString& name, forms::Control* container) : ControlBase(form, name, container) {}
    QString caption;
    float radius = 0;

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override
    {
        p.fillRect(bounds, Qt::white);
        p.setPen(QPen(Qt::black, 2));
        const int d = std::min(bounds.width(), bounds.height() - 20) - 10;
        p.drawEllipse(QRect(bounds.center().x() - d / 2, 18, d, d));
        p.drawText(bounds.adjusted(2, 2, -2, -2), Qt::AlignTop | Qt::AlignHCenter,
                   caption + QStringLiteral(" R %1").arg(double(radius), 0, 'g', 5));
    }
};

} // namespace

class ShapeWindow : public forms::Form {
public:
    ShapeView* View = nullptr;

protected:
    void design() override
    {
        setCaption(QStringLiteral("Shape"));
        setScaleMode(forms::vbPixels);
        setBorderStyle(forms::vbBSNone);
        View = add<ShapeView>(QStringLiteral("View"));
        View->Move(0, 0, 120, 140);
        setWidth(120 * 15);
        setHeight(140 * 15);
    }
};

RuddickCtrl::RuddickCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
    connect(this, &Control::KeyDown, this, &RuddickCtrl::keyDown);
    // Until SetColors: the grey steps of a plain palette.
    for (int i = 0; i < 13; ++i) {
        const uint32_t g = uint32_t(i * 255 / 12);
        m_state.colors[size_t(i)] = g | (g << 8) | (g << 16);
    }
}

RuddickCtrl::~RuddickCtrl()
{
    if (m_shape)
        m_shape->Unload();
}

void RuddickCtrl::InitProperties()
{
    if (widget())
        widget()->resize(normalSize());
}

ViewGeometry RuddickCtrl::geometry() const
{
    const QSize size = widget() ? widget()->size() : normalSize();
    return ViewGeometry(size, m_scan.weld, m_smallView, m_zoomView);
}

// ---- set-up -------------------------------------------------------------------

void RuddickCtrl::setWorkMode(int32_t mode)
{
    m_workMode = mode;
    log(QStringLiteral("WorkMode ") + num(mode));
    updateTimer();
    InvalidateControl();
}

void RuddickCtrl::setSmallView(int32_t view)
{
    m_smallView = view == EndView ? EndView : SideView;
    log(QStringLiteral("SmallView ") + num(view));
    InvalidateControl();
}

void RuddickCtrl::setParamSource(const vb::Variant& source)
{
    m_paramSource = source;
    log(QStringLiteral("ParamSource"));
}

void RuddickCtrl::setShowAngle(bool on)
{
    m_state.noiseCheck = on;
    log(QStringLiteral("ShowAngle ") + num(on));
    InvalidateControl();
}

void RuddickCtrl::setShowCoordinate(bool on)
{
    m_state.showCoordinate = on;
    log(QStringLiteral("ShowCoordinate ") + num(on));
    InvalidateControl();
}

void RuddickCtrl::setZoomed(bool on)
{
    if (on && !m_zoomed)
        m_normalSize = QSize(qRound(Parent().scaleToPixelsX(Width())), qRound(Parent().scaleToPixelsY(Height())));
    m_zoomed = on;
    log(QStringLiteral("Zoomed ") + num(on));
    // The new size holds at once: the window reads it straight after.
    const QSize size = on ? zoomedSize() : normalSize();
    Move(Left(), Top(), Parent().pixelsToScaleX(size.width()), Parent().pixelsToScaleY(size.height()));
    InvalidateControl();
}

void RuddickCtrl::setFiltrationLevel(int16_t level)
{
    m_state.filtration = std::clamp<int16_t>(level, 0, kNoFiltration);
    log(QStringLiteral("FiltrationLevel ") + num(level));
}

void RuddickCtrl::setWeld(float length, float width, float haz, float thickness, float zoneLimit, float scanIndex,
                          bool inch)
{
    m_scan.weld = {length, width, haz, thickness, zoneLimit, scanIndex, int16_t(inch ? 1 : 0)};
    InvalidateControl();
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
    m_scan.probe = {USVelocity, ProbeDelay, DisplayDelay, Range, float(AThreshold), float(SkipNo), float(ProbeAngle),
                    ProbeFront, float(RF), float(Mode), WeldThick, float(DacCurve)};
    QStringList values;
    for (float v : m_scan.probe)
        values << num(v);
    log(QStringLiteral("SetupProbe ") + values.join(u' '));
}

void RuddickCtrl::SetDacArray(const vb::Variant& points)
{
    m_scan.dac.clear();
    if (points.isArray()) {
        const vb::Array<int16_t> a = points.toArray<int16_t>();
        if (a.count() < kDacPoints)
            throw com::Error(9);
        const auto span = a.span();
        m_scan.dac.assign(span.begin(), span.begin() + kDacPoints);
        log(QStringLiteral("SetDacArray 400"));
    } else {
        log(QStringLiteral("SetDacArray 0"));
    }
    InvalidateControl();
}

void RuddickCtrl::SetColors(int16_t Count, vb::Array<int32_t>& Colors)
{
    if (Count != 13 || Colors.count() < 13)
        throw com::Error(5);
    const int32_t first = Colors.lbound();
    for (int i = 0; i < 13; ++i)
        m_state.colors[size_t(i)] = uint32_t(Colors(first + i)) & 0x00FFFFFF;
    log(QStringLiteral("SetColors 13"));
    InvalidateControl();
}

// ---- recording ----------------------------------------------------------------

void RuddickCtrl::updateTimer()
{
    if (m_scanning && m_workMode == Recording)
        SetTimer(kScanTimer, kTickMs);
    else
        KillTimer(kScanTimer);
}

void RuddickCtrl::OnTimer(int id)
{
    if (id == kScanTimer && m_scanning)
        emit ScanTick();
}

void RuddickCtrl::ClearImage()
{
    m_scan.clearImage();
    m_points.clear();
    m_selected = -1;
    log(QStringLiteral("ClearImage"));
    InvalidateControl();
}

void RuddickCtrl::ResumeScan()
{
    m_scanning = true;
    log(QStringLiteral("ResumeScan"));
    updateTimer();
}

void RuddickCtrl::PauseScan()
{
    m_scanning = false;
    log(QStringLiteral("PauseScan"));
    updateTimer();
}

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
    m_scan.indications.push_back({L, X, Depth, std::clamp<int16_t>(Size, 0, 12)});
    log(QStringLiteral("%1 %2 %3 %4 %5").arg(member, num(L), num(X), num(Depth)).arg(Size));
    InvalidateControl();
}

void RuddickCtrl::DrawIndication(float& L, float& X, float SwivelAbs, int16_t& Noise, vb::Array<int16_t>& Trace,
                                 int16_t& Level, float Swivel)
{
    // A full image keeps no further ticks (it would not load again).
    if (m_scan.ticks.size() < size_t(kMaxTicks)) {
        Tick t{L, X, SwivelAbs, Swivel, Noise, Level, {}};
        const auto span = Trace.span();
        t.trace.assign(span.begin(), span.begin() + std::min<qsizetype>(qsizetype(span.size()), kMaxTrace));
        m_scan.ticks.push_back(std::move(t));
    }
    if (m_paramSource.isObject()) {
        try {
            m_state.swivelLimit = vb::CSng(com::invoke(m_paramSource, u"Value", com::CallKind::Get));
        } catch (const com::Error&) {
            m_state.swivelLimit = -1;
        }
    }
    log(QStringLiteral("DrawIndication %1 %2 %3 %4 %5 %6")
            .arg(num(L), num(X), num(SwivelAbs))
            .arg(Noise)
            .arg(Level)
            .arg(num(Swivel)));
    InvalidateControl();
}

void RuddickCtrl::SendImageData()
{
    log(QStringLiteral("SendImageData"));
    const QByteArray block = imageBlock(m_scan);
    auto data = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
    emit ImageData(int32_t(block.size()), data);
}

void RuddickCtrl::SendDefectData()
{
    log(QStringLiteral("SendDefectData"));
    const QByteArray block = defectBlock(m_scan);
    auto data = vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
    emit DefectData(data, int32_t(block.size()));
}

namespace {
// The first Size bytes of the caller's block, or nothing when Size does not fit it.
std::optional<QByteArrayView> blockOf(const vb::Array<uint8_t>& data, int32_t size)
{
    if (size <= 0 || size > kMaxBlockBytes || !data.isAllocated() || size > data.count())
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char*>(data.data()), size);
}
} // namespace

void RuddickCtrl::LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data)
{
    log(QStringLiteral("LoadImageData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    std::optional<Scan> loaded = bytes ? readImageBlock(*bytes) : std::nullopt;
    if (!loaded) {
        // A damaged block leaves the control empty.
        m_scan = Scan{};
        InvalidateControl();
        return;
    }
    const auto indications = std::move(m_scan.indications);
    m_scan = std::move(*loaded);
    m_scan.indications = indications;
    InvalidateControl();
}

void RuddickCtrl::LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size)
{
    log(QStringLiteral("LoadDefectData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    auto loaded = bytes ? readDefectBlock(*bytes) : std::nullopt;
    m_scan.indications = loaded ? std::move(*loaded) : std::vector<Indication>{};
    InvalidateControl();
}

void RuddickCtrl::ShowRealShape(QString& Caption, float& Radius, int16_t X, int16_t Y, int32_t Mode)
{
    log(QStringLiteral("ShowRealShape %1 %2 %3 %4 %5").arg(Caption, num(Radius)).arg(X).arg(Y).arg(Mode));
    if (Mode == 0) {
        if (m_shape)
            m_shape->Hide();
        return;
    }
    if (!m_shape)
        m_shape = std::make_unique<ShapeWindow>();
    m_shape->Load();
    m_shape->View->caption = Caption;
    m_shape->View->radius = Radius;
    m_shape->Move(X * 15.0, Y * 15.0);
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

void RuddickCtrl::Redraw()
{
    log(QStringLiteral("Redraw"));
    InvalidateControl();
}

void RuddickCtrl::Profile(int32_t Mode)
{
    m_state.profile = Mode == 0 ? 0 : 1;
    log(QStringLiteral("Profile ") + num(Mode));
    InvalidateControl();
}

void RuddickCtrl::ProfilingOff()
{
    m_state.profile.reset();
    log(QStringLiteral("ProfilingOff"));
    InvalidateControl();
}

void RuddickCtrl::Measure(int32_t Kind)
{
    log(QStringLiteral("Measure ") + num(Kind));
    if (Kind < 0 || Kind > 2)
        return;
    m_state.measureKind = Kind;
    m_state.measurePoints.clear();
    emit MeasureReadout(Kind + 3, 0, 0);
    InvalidateControl();
}

void RuddickCtrl::ZoomView(int32_t View)
{
    log(QStringLiteral("ZoomView ") + num(View));
    m_zoomView = std::clamp<int32_t>(View, ZoomPattern, ZoomEnd);
    InvalidateControl();
    if (m_zoomView == ZoomPattern) {
        emit ViewChanged(0);
        return;
    }
    // The host says where the little overview of the zoomed view goes.
    int32_t wnd = 0;
    int16_t x = 0, y = 0;
    emit ViewResized(wnd, x, y);
    log(QStringLiteral("ViewResized answered %1 %2 %3").arg(wnd).arg(x).arg(y));
}

QImage RuddickCtrl::viewImage() const
{
    const QSize size = widget() ? widget()->size() : normalSize();
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawState s = m_state;
    s.trace = shownTrace();
    drawScan(p, geometry(), m_scan, s);
    return img;
}

void RuddickCtrl::PrintView(int32_t& Width, int32_t& Height, int32_t hDC)
{
    log(QStringLiteral("PrintView %1").arg(hDC));
    const QImage view = viewImage();
    if (hDC == 0) {
        Width = view.width();
        Height = view.height();
        return;
    }
    // The view fills the surface the device context names.
    if (!forms::drawOnDC(hDC, [&](QPainter& p, const QSize& size) { p.drawImage(QRect(QPoint(0, 0), size), view); }))
        throw com::Error(5);
}

void RuddickCtrl::AddPoint(bool Area)
{
    log(QStringLiteral("AddPoint ") + num(Area));
    if (m_points.size() >= size_t(kMaxPoints))
        return;
    m_points.emplace_back(m_state.cursorL, m_state.cursorX);
    emit PointsChanged(0);
    InvalidateControl();
}

void RuddickCtrl::ClearLastPoint()
{
    log(QStringLiteral("ClearLastPoint"));
    if (m_points.empty())
        return;
    m_points.pop_back();
    if (m_selected >= int(m_points.size()))
        m_selected = -1;
    emit PointsChanged(0);
}

void RuddickCtrl::ClearAllPoints()
{
    log(QStringLiteral("ClearAllPoints"));
    m_points.clear();
    m_selected = -1;
    emit PointsChanged(0);
}

void RuddickCtrl::SelectProcessing(int16_t& Index)
{
    log(QStringLiteral("SelectProcessing %1").arg(Index));
    m_selected = (Index >= 0 && Index < int(m_points.size())) ? Index : -1;
}

bool RuddickCtrl::ProcessingOn() const
{
    return std::any_of(m_scan.ticks.begin(), m_scan.ticks.end(), [](const Tick& t) { return !t.trace.empty(); });
}

const Tick* RuddickCtrl::tickNear(float l, float x) const
{
    const Tick* best = nullptr;
    float bestD = 0;
    for (const Tick& t : m_scan.ticks) {
        const float d = (t.l - l) * (t.l - l) + (t.x - x) * (t.x - x);
        if (!best || d < bestD) {
            best = &t;
            bestD = d;
        }
    }
    return best;
}

com::Ref<com::IPicture> RuddickCtrl::ProcessingPicture() const
{
    if (m_selected < 0)
        return {};
    const QPointF p = m_points[size_t(m_selected)];
    const Tick* t = tickNear(float(p.x()), float(p.y()));
    return com::makePicture(traceImage(t ? t->trace : std::vector<int16_t>{}, QSize(200, 196)));
}

QString RuddickCtrl::ProcessingCaption() const
{
    if (m_selected < 0)
        return {};
    const QPointF p = m_points[size_t(m_selected)];
    return QStringLiteral("Point %1: L = %2, X = %3").arg(m_selected + 1).arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
}

QString RuddickCtrl::ProcessingText() const
{
    if (m_selected < 0)
        return {};
    const QPointF p = m_points[size_t(m_selected)];
    const Tick* t = tickNear(float(p.x()), float(p.y()));
    if (!t)
        return QStringLiteral("No A-scan recorded.");
    return QStringLiteral("A-scan of the tick at L = %1, X = %2; level %3; %4 points.")
        .arg(t->l, 0, 'f', 1)
        .arg(t->x, 0, 'f', 1)
        .arg(t->level)
        .arg(t->trace.size());
}

void RuddickCtrl::setPatternBlack(bool on)
{
    m_state.patternBlack = on;
    log(QStringLiteral("PatternBlack ") + num(on));
    InvalidateControl();
}

// ---- the operator's own events -------------------------------------------------

void RuddickCtrl::raiseModeChanged(int32_t mode)
{
    m_mode = mode;
    emit ModeChanged(mode);
}

int16_t RuddickCtrl::raiseGainShift()
{
    int16_t value = 0;
    emit GainShift(value);
    log(QStringLiteral("GainShift answered %1").arg(value));
    return value;
}

void RuddickCtrl::raisePrintPage(int32_t view, int32_t flag) { emit PrintPage(view, flag); }

void RuddickCtrl::raiseProcessingDone() { emit ProcessingDone(0); }

void RuddickCtrl::cursorMoved()
{
    InvalidateControl();
    if (m_state.profile == 0)
        emit CursorReadout(0, m_state.cursorL, m_state.cursorX);
    else if (m_state.profile == 1)
        emit CursorReadout(1, m_state.cursorDepth, 0);
}

void RuddickCtrl::pointAt(QPoint px)
{
    const ViewGeometry g = geometry();
    if (g.rect(View::Top).contains(px)) {
        const QPointF at = g.topAt(px);
        m_state.cursorL = float(at.x());
        m_state.cursorX = float(at.y());
    } else if (g.rect(View::Side).contains(px)) {
        const QPointF at = g.sideAt(px);
        m_state.cursorL = float(at.x());
        m_state.cursorDepth = float(at.y());
    } else if (g.rect(View::End).contains(px)) {
        const QPointF at = g.endAt(px);
        m_state.cursorX = float(at.x());
        m_state.cursorDepth = float(at.y());
    } else {
        return;
    }
    cursorMoved();
}

void RuddickCtrl::takeMeasurePoint()
{
    if (!m_state.measureKind)
        return;
    const int kind = *m_state.measureKind;
    const float value = kind == 0 ? m_state.cursorL : kind == 1 ? m_state.cursorX : m_state.cursorDepth;
    const int second = m_state.measurePoints.size() == 1 ? 1 : 0;
    if (second == 0)
        m_state.measurePoints.clear();
    m_state.measurePoints.emplace_back(m_state.cursorL, kind == 2 ? m_state.cursorDepth : m_state.cursorX);
    emit MeasureReadout(kind, second, value);
    if (second)
        m_state.measureKind.reset(); // two points make a measurement
    InvalidateControl();
}

void RuddickCtrl::OnMousePress(QMouseEvent* e)
{
    if (!m_active || e->button() != Qt::LeftButton || m_workMode != StoredScan)
        return;
    m_dragging = true;
    pointAt(e->position().toPoint());
}

void RuddickCtrl::OnMouseMove(QMouseEvent* e)
{
    if (m_dragging && m_active)
        pointAt(e->position().toPoint());
}

void RuddickCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_state.measureKind)
        takeMeasurePoint();
}

void RuddickCtrl::keyDown(int& keyCode, int shift)
{
    if (!m_active)
        return;
    const ViewGeometry g = geometry();
    const float stepL = g.lMax() / 200, stepX = (g.xMax() - g.xMin()) / 100, stepD = g.thickness() / 50;
    const bool ctrl = shift & forms::vbCtrlMask;
    switch (keyCode) {
    case forms::vbKeyLeft: m_state.cursorL -= stepL; break;
    case forms::vbKeyRight: m_state.cursorL += stepL; break;
    case forms::vbKeyUp:
        if (m_state.profile == 1 || m_state.measureKind == 2)
            m_state.cursorDepth -= stepD;
        else
            m_state.cursorX -= stepX;
        break;
    case forms::vbKeyDown:
        if (m_state.profile == 1 || m_state.measureKind == 2)
            m_state.cursorDepth += stepD;
        else
            m_state.cursorX += stepX;
        break;
    case forms::vbKeyReturn: takeMeasurePoint(); keyCode = 0; return;
    case forms::vbKeyEscape:
        if (m_state.profile) {
            const int mode = *m_state.profile;
            emit CursorReadout(mode, -1, 0);
            keyCode = 0;
        }
        return;
    default:
        if (ctrl && keyCode == 'P') {
            raisePrintPage(m_zoomView, 0);
            keyCode = 0;
        } else if (ctrl && keyCode == 'R') {
            raiseProcessingDone();
            keyCode = 0;
        } else if (ctrl && keyCode == 'M') {
            raiseModeChanged((m_mode + 1) % 3);
            keyCode = 0;
        } else if (ctrl && keyCode == 'G') {
            raiseGainShift();
            keyCode = 0;
        }
        return;
    }
    keyCode = 0;
    m_state.cursorL = std::clamp(m_state.cursorL, 0.0f, g.lMax());
    m_state.cursorX = std::clamp(m_state.cursorX, g.xMin(), g.xMax());
    m_state.cursorDepth = std::clamp(m_state.cursorDepth, 0.0f, g.thickness());
    cursorMoved();
}

const std::vector<int16_t>* RuddickCtrl::shownTrace() const
{
    if (m_workMode == Recording)
        return m_scan.ticks.empty() ? nullptr : &m_scan.ticks.back().trace;
    const Tick* t = tickNear(m_state.cursorL, m_state.cursorX);
    return t ? &t->trace : nullptr;
}

void RuddickCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, Qt::white);
    DrawState s = m_state;
    s.trace = shownTrace();
    drawScan(p, geometry(), m_scan, s);
}

} // namespace ruddick
