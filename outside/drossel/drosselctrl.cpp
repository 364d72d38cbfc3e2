#include "drosselctrl.h"

#include "bscanview.h"

#include <com/dispatch.h>
#include <com/error.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace drossel {

namespace {

// The recovered A-scan's window, and the picture PrintView draws.
constexpr QSize kAScanWindow{202, 150};
constexpr QSize kPrintSize{325, 400};

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

DrosselCtrl::DrosselCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ImagingCtrl(form, name, container), ControlWithObject(*this)
{
    overlay().probeMark = true;
}

DrosselCtrl::~DrosselCtrl() { delete m_ascanWindow.data(); }

// ---- geometry ------------------------------------------------------------------------

QRect DrosselCtrl::smallRect(QSize size) const
{
    const int m = volumeimaging::kMargin, right = size.width() * 68 / 100, middle = size.height() / 2;
    return {QPoint(m, middle + m), QPoint(right - m, size.height() - m)};
}

ViewGeometry DrosselCtrl::layout(QSize size) const
{
    const Geometry& w = m_scan.geometry;
    volumeimaging::Extent e;
    e.drawable = w.drawable();
    if (e.drawable) {
        e.lMax = w.base;
        e.xMin = w.crossMin();
        e.xMax = w.crossMax();
        e.thickness = w.depthMax();
    }
    ViewGeometry g(size, e);
    // A shown B-scan takes the control (drawOver); a zoomed view takes it whole.
    if (shown())
        return g;
    if (m_zoom) {
        static constexpr View zoomed[] = {View::Pattern, View::Top, View::Side, View::End};
        const View v = zoomed[*m_zoom];
        g.place(v, g.whole());
        if (v == View::Pattern)
            g.setTrackView(View::Pattern);
        return g;
    }
    // Left: the top view over the side or end view (a running raw capture shows its B-scan there);
    // right: the A-scan.
    const int m = volumeimaging::kMargin, right = size.width() * 68 / 100, middle = size.height() / 2;
    g.place(View::Top, QRect(QPoint(m, m), QPoint(right - m, middle - m)));
    if (!m_capture)
        g.place(SmallView() == EndView ? View::End : View::Side, smallRect(size));
    g.place(View::AScan, QRect(QPoint(right + m, m), QPoint(size.width() - m, middle - m)));
    return g;
}

void DrosselCtrl::drawBackdrop(QPainter& p, const ViewGeometry& g) const
{
    const Geometry& w = m_scan.geometry;
    const QColor weld(228, 228, 228), cap(190, 190, 205), edge(90, 90, 90);
    const auto fill = [&](View v, float a0, float d0, float a1, float d1, const QColor& c) {
        const QRect r = QRect(g.pixel(v, a0, d0), g.pixel(v, a1, d1)).normalized().intersected(g.rect(v));
        p.fillRect(r, c);
    };
    // Top view: the weld band along the whole scan.
    if (g.shows(View::Top)) {
        fill(View::Top, 0, 0, w.base, w.weldWidth, weld);
        p.setPen(edge);
        for (float x : {0.0f, w.weldWidth}) {
            const int y = g.topPixel(0, x).y();
            p.drawLine(g.rect(View::Top).left(), y, g.rect(View::Top).right(), y);
        }
    }
    // The weld section: the groove through the thickness, the cap under the surface, the root bead below.
    const float beadFrom = (w.weldWidth - w.beadWidth) / 2, beadTo = (w.weldWidth + w.beadWidth) / 2;
    if (g.shows(View::End)) {
        fill(View::End, 0, 0, w.weldWidth, w.weldThick, weld);
        if (w.topRoot > 0)
            fill(View::End, 0, 0, w.weldWidth, w.topRoot, cap);
        if (w.bottomRoot > 0 && w.beadWidth > 0)
            fill(View::End, beadFrom, w.weldThick, beadTo, w.weldThick + w.bottomRoot, cap);
    }
    if (g.shows(View::Side)) {
        if (w.topRoot > 0)
            fill(View::Side, 0, 0, w.base, w.topRoot, cap);
        if (w.bottomRoot > 0)
            fill(View::Side, 0, w.weldThick, w.base, w.weldThick + w.bottomRoot, cap);
    }
    for (View v : {View::Side, View::End}) {
        if (!g.shows(v))
            continue;
        const int y = g.pixel(v, 0, w.weldThick).y();
        p.setPen(edge);
        p.drawLine(g.rect(v).left(), y, g.rect(v).right(), y);
    }
    if (g.shows(View::AScan) && m_scan.dac.size() >= 2)
        volumeimaging::drawTrace(p, g.rect(View::AScan), m_scan.dac, 0x0078C8);
}

QRegion DrosselCtrl::tickArea(const ViewGeometry& g, const volumeimaging::Tick* before,
                              const volumeimaging::Tick& now) const
{
    // A shown B-scan covers the views and may follow the capture: the whole control.
    if (shown())
        return widget() ? QRegion(widget()->rect()) : QRegion(g.whole());
    return ImagingCtrl::tickArea(g, before, now);
}

void DrosselCtrl::drawOver(QPainter& p, const ViewGeometry& g) const
{
    if (const BScan* b = shown()) {
        // The B-scan over the width of the control, with its cursor and measuring marks.
        const QRect r = bscanRect();
        p.drawImage(r.topLeft(), bscanImage(*b, r.size(), m_bscanLook));
        p.save();
        p.setClipRect(r);
        p.setPen(QColor(255, 255, 255));
        const int x = r.left() + xOfColumn(*b, m_bColumn, r.width()), y = r.top() + m_bRow;
        p.drawLine(x, r.top(), x, r.bottom());
        p.drawLine(r.left(), y, r.right(), y);
        p.setPen(QColor(255, 0, 255));
        for (const QPoint& m : m_bMarks) {
            const QPoint c(r.left() + xOfColumn(*b, m.x(), r.width()), r.top() + m.y());
            p.drawLine(c + QPoint(-4, 0), c + QPoint(4, 0));
            p.drawLine(c + QPoint(0, -4), c + QPoint(0, 4));
        }
        p.restore();
        return;
    }
    if (m_capture)
        p.drawImage(smallRect(g.size()).topLeft(), bscanImage(*m_capture, smallRect(g.size()).size(), BScanLook{GrayScale}));
    if (m_tracked && g.extent().drawable && g.shows(View::Top)) {
        const QPoint c = g.topPixel(float(m_tracked->x()), float(m_tracked->y()));
        p.save();
        p.setClipRect(g.rect(View::Top));
        p.setPen(QColor(200, 0, 200));
        p.drawLine(c + QPoint(-5, 0), c + QPoint(5, 0));
        p.drawLine(c + QPoint(0, -5), c + QPoint(0, 5));
        p.restore();
    }
}

const std::vector<int16_t>* DrosselCtrl::shownTrace() const { return m_trace.empty() ? nullptr : &m_trace; }

// ---- set-up -----------------------------------------------------------------------------

void DrosselCtrl::setNoiseCheckOn(bool on)
{
    lookToChange().noiseCheck = on;
    m_scan.noiseCheck = on ? 1 : 0;
    log(QStringLiteral("NoiseCheckOn ") + flag(on));
    InvalidateControl();
}

void DrosselCtrl::setSwivelLimitSource(const vb::Variant& source)
{
    m_swivelSource = source;
    log(QStringLiteral("SwivelLimitSource"));
}

float DrosselCtrl::sectionValue(const char* member, const vb::Variant& v, float& field)
{
    field = valueOf(v);
    log(QStringLiteral("%1 %2").arg(QLatin1String(member), num(field)));
    redrawAll();
    return field;
}

void DrosselCtrl::setTopRootValue(const vb::Variant& v) { sectionValue("TopRootValue", v, m_scan.geometry.topRoot); }

void DrosselCtrl::setBottomRootValue(const vb::Variant& v)
{
    sectionValue("BottomRootValue", v, m_scan.geometry.bottomRoot);
}

void DrosselCtrl::setBeadWidthValue(const vb::Variant& v)
{
    sectionValue("BeadWidthValue", v, m_scan.geometry.beadWidth);
}

void DrosselCtrl::SetColors(std::span<const int32_t> Colors)
{
    takeColors(Colors);
    log(QStringLiteral("SetColors %1").arg(Colors.size()));
}

void DrosselCtrl::SetupGeometry(int16_t Unit, float Base, float WeldWidth, float WeldThick, float ScanIndex,
                                float SkipDistance, bool AboveWeld, int16_t SkipNo, float ProbeAngle)
{
    log(QStringLiteral("SetupGeometry %1 %2 %3 %4 %5 %6 %7 %8 %9")
            .arg(QString::number(Unit), num(Base), num(WeldWidth), num(WeldThick), num(ScanIndex), num(SkipDistance),
                 flag(AboveWeld), QString::number(SkipNo), num(ProbeAngle)));
    Geometry& g = m_scan.geometry;
    g.unit = Unit;
    g.base = Base;
    g.weldWidth = WeldWidth;
    g.weldThick = WeldThick;
    g.scanIndex = ScanIndex;
    g.skipDistance = SkipDistance;
    g.aboveWeld = AboveWeld ? 1 : 0;
    g.skipNo = SkipNo;
    g.probeAngle = ProbeAngle;
    redrawAll();
}

void DrosselCtrl::SetupProbe(float USVelocity, float ProbeDelay, float DisplayDelay, float Range,
                             int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float XValue, int16_t& RF,
                             int16_t Mode, float WeldThick, int16_t DacCurve)
{
    keepProbe(m_scan.probe, USVelocity, ProbeDelay, DisplayDelay, Range, AThreshold, SkipNo, ProbeAngle, XValue, RF,
              Mode, WeldThick, DacCurve);
}

void DrosselCtrl::SetDacArray(std::span<const int16_t> Points)
{
    log(QStringLiteral("SetDacArray %1").arg(Points.size()));
    if (!Points.empty() && Points.size() < size_t(kDacPoints))
        throw com::Error(9);
    m_scan.dac.assign(Points.begin(), Points.begin() + qsizetype(std::min(Points.size(), size_t(kDacPoints))));
    redrawAll();
}

// ---- scanning ------------------------------------------------------------------------------

void DrosselCtrl::scanTick()
{
    if (m_tracking)
        emit AScanTick();
    else
        emit ScanTick();
}

void DrosselCtrl::changeMode(int32_t mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    raiseModeChanged(mode);
}

void DrosselCtrl::noiseFlag(bool noisy)
{
    if (noisy == m_noisy)
        return;
    m_noisy = noisy;
    changeMode(noisy ? ModeNoise : m_tracking ? ModeTracking : ModeScanning);
}

void DrosselCtrl::setAScanTracking(bool on)
{
    log(QStringLiteral("AScanTracking ") + flag(on));
    if (on == m_tracking)
        return;
    m_tracking = on;
    if (!on)
        m_tracked.reset();
    if (!m_noisy)
        changeMode(on ? ModeTracking : ModeTrackingLeft);
    InvalidateControl();
}

void DrosselCtrl::keep(std::span<const int16_t> trace, size_t points)
{
    const size_t n = std::min({trace.size(), points, size_t(volumeimaging::kMaxTrace)});
    m_trace.assign(trace.begin(), trace.begin() + qsizetype(n));
}

void DrosselCtrl::DrawAScanPoint(float& P, float& Cross, float Angle, bool& Noise, std::span<const int16_t> Trace,
                                 int16_t& Level)
{
    logNumbers(QStringLiteral("DrawAScanPoint"), P, Cross, Angle, int(Noise), Trace.size(), Level);
    if (m_points == 0) {
        // How many of the trace's points are the instrument's: the window answers minus that count.
        int32_t value = 0;
        emit PointCountRequest(value);
        m_points = value != 0 ? size_t(std::abs(value)) : Trace.size();
    }
    keep(Trace, m_capture ? size_t(m_capture->points) : m_points);
    // The noise of the probe not heard while the check is on.
    noiseFlag(ShowAngle() && !Noise);
    lookToChange().swivelLimit = m_swivelSource.value();
    if (m_capture) {
        if (m_capture->columns() < kMaxColumns)
            m_capture->addColumn(Trace, Cross);
        InvalidateControl();
        return;
    }
    if (P == kOutOfReach || m_scan.ticks.size() >= kMaxTicks) {
        InvalidateControl();
        return;
    }
    addTick({P, probeCross(Cross), std::abs(Angle), Angle, int16_t(Noise ? 1 : 0), Level, m_trace});
}

void DrosselCtrl::DrawIndication(float P, float Cross, float Angle, bool& Flag, std::span<int16_t> A,
                                 std::span<int16_t> B, std::span<int16_t> C)
{
    logNumbers(QStringLiteral("DrawIndication"), P, Cross, Angle, int(Flag), A.size());
    keep(A, m_points != 0 ? m_points : A.size());
    m_tracked = QPointF(P, probeCross(Cross));
    InvalidateControl();
}

void DrosselCtrl::AddIndication(float& Along, float& Cross, float& Depth, int16_t& Size)
{
    logNumbers(QStringLiteral("AddIndication"), Along, Cross, Depth, Size);
    addIndication({Along, Cross, Depth, std::clamp<int16_t>(Size, 0, volumeimaging::kLevels - 1)});
}

void DrosselCtrl::ClearImage()
{
    ImagingCtrl::ClearImage();
    m_trace.clear();
    m_tracked.reset();
}

// ---- the raw-data B-scan ----------------------------------------------------------------------

void DrosselCtrl::StartRawScan(float X)
{
    log(QStringLiteral("StartRawScan ") + num(X));
    if (m_capture)
        return;
    int16_t count = 0, display = 0;
    float xValue = 0;
    emit RawScanStart(count, display, xValue);
    BScan b;
    b.position = X;
    b.xValue = xValue;
    b.display = display;
    b.points = int16_t(std::clamp<int>(count > 0 ? count : int(m_points), 0, volumeimaging::kMaxTrace));
    if (b.points == 0)
        b.points = int16_t(kTrackingPoints);
    // A handler that leaves the points as they are keeps the curve of the last capture.
    int16_t curveMode = m_rawCurveMode;
    emit DacRequest(curveMode, std::span<int16_t>(m_rawDac));
    m_rawCurveMode = curveMode;
    b.curveMode = curveMode;
    if (curveMode != 0)
        b.dac = m_rawDac;
    m_capture = std::move(b);
    redrawAll();
}

void DrosselCtrl::endCapture()
{
    m_capture.reset();
    redrawAll();
    emit RawScanEnd();
}

void DrosselCtrl::SendRawData()
{
    log(QStringLiteral("SendRawData"));
    if (!m_capture)
        return;
    if (m_capture->columns() > 0 && m_scan.bscans.size() < size_t(kMaxBScans))
        m_scan.bscans.push_back(*m_capture);
    endCapture();
}

void DrosselCtrl::ClearRawData()
{
    log(QStringLiteral("ClearRawData"));
    if (!m_capture)
        return;
    m_capture->clearColumns();
    InvalidateControl();
}

void DrosselCtrl::StopScan()
{
    log(QStringLiteral("StopScan"));
    if (!m_capture)
        return;
    if (m_capture->columns() > 0) {
        // Columns not sent yet: the window asks whether they are kept.
        int16_t answer = 0;
        emit AskConfirm(0, answer);
        if (answer == kKeepColumns && m_scan.bscans.size() < size_t(kMaxBScans))
            m_scan.bscans.push_back(*m_capture);
    }
    endCapture();
}

// ---- the blocks --------------------------------------------------------------------------------

void DrosselCtrl::SendImageData()
{
    log(QStringLiteral("SendImageData"));
    const QByteArray block = imageBlock(m_scan);
    emit ImageData(int32_t(block.size()),
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size())));
}

void DrosselCtrl::SendDefectData()
{
    log(QStringLiteral("SendDefectData"));
    const QByteArray block = defectBlock(m_scan);
    emit DefectData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size())),
                    int32_t(block.size()));
}

void DrosselCtrl::LoadImageData(int32_t& Size, std::span<const uint8_t> Data)
{
    log(QStringLiteral("LoadImageData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    m_capture.reset();
    closeAScanWindow();
    m_shownBScan.reset();
    m_zoom.reset();
    startInWorkMode(kStoredScan);
    // A damaged block leaves the set-up, the track and the B-scans empty; the indications are the other block's.
    takeImageBlock(m_scan, bytes ? readImageBlock(*bytes) : std::nullopt);
    lookToChange().noiseCheck = m_scan.noiseCheck != 0;
    lookToChange().swivelLimit = m_scan.geometry.swivelLimit;
    // The A-scan view shows the last trace recorded, as it did when the scan was sent.
    m_trace = m_scan.ticks.empty() ? std::vector<int16_t>{} : m_scan.ticks.back().trace;
}

void DrosselCtrl::LoadDefectData(std::span<const uint8_t> Data, int32_t& Size)
{
    log(QStringLiteral("LoadDefectData %1").arg(Size));
    const auto bytes = blockOf(Data, Size);
    std::vector<uint32_t> ticks;
    auto loaded = bytes ? readDefectBlock(*bytes, &ticks) : std::nullopt;
    takeDefectBlock(std::move(loaded), std::move(ticks));
}

// ---- post-processing ------------------------------------------------------------------------------

int16_t DrosselCtrl::checkedBScan(int16_t index) const
{
    if (index < 0 || index >= StoredBScanCount())
        throw com::Error(9);
    return index;
}

float DrosselCtrl::BScanPosition(int16_t Index)
{
    log(QStringLiteral("BScanPosition %1").arg(Index));
    return m_scan.bscans[size_t(checkedBScan(Index))].position;
}

void DrosselCtrl::setNormalizeToDac(bool on)
{
    m_bscanLook.normalized = on;
    log(QStringLiteral("NormalizeToDac ") + flag(on));
    InvalidateControl();
}

void DrosselCtrl::Redraw()
{
    overlay().measureKind.reset();
    overlay().measurePoints.clear();
    m_bMeasure.reset();
    m_bMarks.clear();
    ImagingCtrl::Redraw();
}

void DrosselCtrl::ZoomView(int32_t View)
{
    log(QStringLiteral("ZoomView ") + num(View));
    m_zoom = std::clamp<int32_t>(View, 0, 3);
    InvalidateControl();
}

const BScan* DrosselCtrl::shown() const
{
    return m_shownBScan && *m_shownBScan < StoredBScanCount() ? &m_scan.bscans[size_t(*m_shownBScan)] : nullptr;
}

QRect DrosselCtrl::bscanRect() const
{
    const QSize size = widget() ? widget()->size() : normalSize();
    const int m = volumeimaging::kMargin;
    return {m, m, std::max(1, size.width() - 2 * m), std::clamp(size.height() - 2 * m, 1, 256)};
}

void DrosselCtrl::SelectBScan(int16_t Index)
{
    log(QStringLiteral("SelectBScan %1").arg(Index));
    checkedBScan(Index);
    if (m_shownBScan != Index)
        closeAScanWindow();
    m_shownBScan = Index;
    m_bColumn = m_bRow = 0;
    m_bMeasure.reset();
    m_bMarks.clear();
    redrawAll();
}

void DrosselCtrl::CloseView()
{
    log(QStringLiteral("CloseView"));
    closeAScanWindow();
    if (m_shownBScan)
        m_shownBScan.reset();
    else
        m_zoom.reset();
    m_bMeasure.reset();
    m_bMarks.clear();
    redrawAll();
}

float DrosselCtrl::GetPointValue(int32_t Axis, int32_t Second)
{
    log(QStringLiteral("GetPointValue %1 %2").arg(Axis).arg(Second));
    if (Axis < 0 || Axis > 2)
        throw com::Error(5);
    return m_measured[size_t(Axis)][Second ? 1 : 0];
}

void DrosselCtrl::BScanColors(int16_t Palette)
{
    log(QStringLiteral("BScanColors %1").arg(Palette));
    m_bscanLook.palette = std::clamp<int16_t>(Palette, Pseudo1, GrayScale);
    InvalidateControl();
}

void DrosselCtrl::BScanMeasure(int16_t Axis)
{
    log(QStringLiteral("BScanMeasure %1").arg(Axis));
    m_bMarks.clear();
    if (Axis == 1 || Axis == 2)
        m_bMeasure = Axis;
    else
        m_bMeasure.reset();
    InvalidateControl();
}

void DrosselCtrl::bscanPointAt(QPoint px)
{
    const BScan* b = shown();
    const QRect r = bscanRect();
    if (!b)
        return;
    m_bColumn = columnAt(*b, px.x() - r.left(), r.width());
    m_bRow = std::clamp(px.y() - r.top(), 0, r.height() - 1);
    InvalidateControl();
    updateAScanWindow();
    if (b->columns() > 0)
        emit ProbePositionReadout(columnAcross(*b, m_bColumn));
}

void DrosselCtrl::takeBScanPoint()
{
    const BScan* b = shown();
    if (!b || !m_bMeasure || b->columns() == 0)
        return;
    const int16_t axis = *m_bMeasure;
    const bool second = m_bMarks.size() == 1;
    if (!second)
        m_bMarks.clear();
    m_bMarks.emplace_back(m_bColumn, m_bRow);
    const float value = axis == 1 ? columnAcross(*b, m_bColumn)
                                  : depthAt(m_scan.geometry, *b, m_bRow, bscanRect().height());
    m_bMeasured[size_t(axis)][second ? 1 : 0] = value;
    if (second)
        m_bMeasure.reset(); // two points make a measurement
    InvalidateControl();
    emit BScanMeasureReadout(axis, second, value);
}

int32_t DrosselCtrl::BScanPixelHeight() const { return shown() ? bscanRect().height() : 0; }

float DrosselCtrl::GetBScanValue(int32_t Axis, int32_t Second)
{
    log(QStringLiteral("GetBScanValue %1 %2").arg(Axis).arg(Second));
    if (Axis < 1 || Axis > 2)
        throw com::Error(5);
    return m_bMeasured[size_t(Axis)][Second ? 1 : 0];
}

void DrosselCtrl::BScanFilterOn()
{
    log(QStringLiteral("BScanFilterOn"));
    m_bscanLook.filtered = true;
    InvalidateControl();
    emit BScanFilterLevel(kFilterOnLevel);
}

void DrosselCtrl::BScanFilterOff()
{
    log(QStringLiteral("BScanFilterOff"));
    m_bscanLook.filtered = false;
    InvalidateControl();
    emit BScanFilterLevel(kFilterOffLevel);
}

std::vector<int16_t> DrosselCtrl::cursorTrace() const
{
    const BScan* b = shown();
    if (!b || b->columns() == 0)
        return {};
    const auto from = b->data.begin() + qsizetype(size_t(m_bColumn) * size_t(b->points));
    return {from, from + b->points};
}

void DrosselCtrl::ShowAScan()
{
    log(QStringLiteral("ShowAScan"));
    if (!shown())
        return;
    if (!m_ascanWindow) {
        // The window names where the A-scan goes: its window and a place in it.
        int32_t wnd = 0, x = 0, y = 0;
        emit AScanWindowOpening(wnd, x, y);
        log(QStringLiteral("AScanWindowOpening answered %1 %2 %3").arg(wnd).arg(x).arg(y));
        QWidget* host = forms::windowFromHWnd(wnd);
        if (!host)
            return;
        m_ascanWindow = new QLabel(host);
        m_ascanWindow->setFixedSize(kAScanWindow);
        m_ascanWindow->move(x, y);
        m_ascanWindow->show();
    }
    updateAScanWindow();
}

void DrosselCtrl::updateAScanWindow()
{
    if (m_ascanWindow)
        m_ascanWindow->setPixmap(QPixmap::fromImage(volumeimaging::traceImage(cursorTrace(), kAScanWindow)));
}

void DrosselCtrl::closeAScanWindow()
{
    if (!m_ascanWindow)
        return;
    delete m_ascanWindow.data();
    emit AScanWindowClosed();
}

void DrosselCtrl::drawInto(int32_t hDC, const QImage& picture)
{
    if (hDC == 0)
        return;
    if (!forms::drawOnDC(hDC, [&](QPainter& p, const QSize&) { p.drawImage(0, 0, picture); }))
        throw com::Error(5);
}

void DrosselCtrl::PrintView(int32_t hDC)
{
    log(QStringLiteral("PrintView %1").arg(hDC));
    drawInto(hDC, imageAt(kPrintSize));
}

void DrosselCtrl::GetBScanSize(int32_t& Width, int32_t& Height)
{
    log(QStringLiteral("GetBScanSize"));
    const QRect r = shown() ? bscanRect() : QRect();
    Width = r.width();
    Height = r.height();
}

void DrosselCtrl::DrawBScan(int32_t hDC)
{
    log(QStringLiteral("DrawBScan %1").arg(hDC));
    if (const BScan* b = shown())
        drawInto(hDC, bscanImage(*b, bscanRect().size(), m_bscanLook));
}

void DrosselCtrl::DrawAScan(int32_t hDC)
{
    log(QStringLiteral("DrawAScan %1").arg(hDC));
    drawInto(hDC, volumeimaging::traceImage(cursorTrace(), kAScanWindow));
}

void DrosselCtrl::SelectPoint(int16_t Index)
{
    log(QStringLiteral("SelectPoint %1").arg(Index));
    if (Index < 0 || Index >= PointCount())
        throw com::Error(9);
    selectRecoveryPoint(Index);
}

QString DrosselCtrl::coordinateText(const volumeimaging::Tick& t) const
{
    return QStringLiteral("L %1  X %2").arg(t.l, 0, 'f', 1).arg(fromMiddle(t.x), 0, 'f', 1);
}

QString DrosselCtrl::PointText() const
{
    const auto p = selectedPoint();
    if (!p)
        return {};
    return QStringLiteral("P = %1, X = %2").arg(p->x(), 0, 'f', 1).arg(fromMiddle(float(p->y())), 0, 'f', 1);
}

QString DrosselCtrl::PointText2() const
{
    const auto p = selectedPoint();
    if (!p)
        return {};
    const volumeimaging::Tick* t = pointTick(selectedRecoveryPoint());
    if (!t || t->trace.empty())
        return QStringLiteral("No A-scan recorded");
    // On the instrument's screen, as the picture draws it: full height is 100 %, 1023 and more above 200 %.
    const int peak = *std::max_element(t->trace.begin(), t->trace.end());
    if (peak > 2 * volumeimaging::kFullHeight)
        return QStringLiteral("Amplitude > 200 %");
    return QStringLiteral("Amplitude %1 %").arg(std::lround(std::max(peak, 0) * 100.0 / volumeimaging::kFullHeight));
}

void DrosselCtrl::setPatternBlack(bool on)
{
    lookToChange().patternBlack = on;
    log(QStringLiteral("PatternBlack ") + flag(on));
    InvalidateControl();
}

void DrosselCtrl::ClearLastPoint()
{
    log(QStringLiteral("ClearLastPoint"));
    if (removeLastRecoveryPoint())
        emit PointsChanged();
}

void DrosselCtrl::ClearAllPoints()
{
    log(QStringLiteral("ClearAllPoints"));
    if (removeRecoveryPoints())
        emit PointsChanged();
}

void DrosselCtrl::AddPoint()
{
    log(QStringLiteral("AddPoint"));
    if (addRecoveryPoint())
        emit PointsChanged();
}

void DrosselCtrl::measureEvent(int32_t kind, int32_t second, float value)
{
    if (kind >= 3)
        return; // a measurement starts: nothing to read out yet
    if (kind == 1)
        value = fromMiddle(value);
    m_measured[size_t(kind)][second ? 1 : 0] = value;
    emit MeasureReadout(kind, second != 0, value);
}

void DrosselCtrl::cursorEvent(int32_t kind, float value1, float value2)
{
    if (kind == 0)
        emit ProfileReadout(0, true, value1, fromMiddle(value2));
    else
        emit ProfileReadout(kind, true, value1, value2);
}

void DrosselCtrl::profilingEnded(int32_t mode) { emit ProfileReadout(mode, false, 0, 0); }

void DrosselCtrl::raisePrintPage(int32_t view)
{
    static constexpr View views[] = {View::Pattern, View::Top, View::Side, View::End};
    view = std::clamp<int32_t>(view, 0, 3);
    const QRect r = geometry().rect(views[view]);
    const QImage picture = r.isEmpty() ? QImage() : viewImage().copy(r);
    const int32_t dc = picture.isNull() ? 0 : m_surface.hold(picture);
    emit PrintPage(view, FiltrationLevel() < volumeimaging::kNoFiltration, picture.width(), picture.height(), dc);
}

void DrosselCtrl::raisePrintPoint()
{
    if (selectedRecoveryPoint() >= 0)
        emit PrintPoint();
}

void DrosselCtrl::OnMousePress(QMouseEvent* e)
{
    if (!shown()) {
        ImagingCtrl::OnMousePress(e);
        return;
    }
    if (!m_active || e->button() != Qt::LeftButton || !bscanRect().contains(e->position().toPoint()))
        return;
    m_bDragging = true;
    bscanPointAt(e->position().toPoint());
}

void DrosselCtrl::OnMouseMove(QMouseEvent* e)
{
    if (!shown()) {
        ImagingCtrl::OnMouseMove(e);
        return;
    }
    if (m_bDragging)
        bscanPointAt(e->position().toPoint());
}

void DrosselCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (!shown() || !m_bDragging) {
        ImagingCtrl::OnMouseRelease(e);
        return;
    }
    m_bDragging = false;
    takeBScanPoint();
}

// ---- the operator's keys ----------------------------------------------------------------------------

bool DrosselCtrl::viewKey(int keyCode, int shift)
{
    const BScan* b = shown();
    if (!b)
        return false;
    // The arrows step the B-scan cursor by a column, or by a fiftieth of the height; Enter takes a point.
    const QRect r = bscanRect();
    const int rowStep = std::max(1, r.height() / 50);
    const auto moveTo = [&](int column, int row) {
        column = std::clamp(column, 0, std::max(0, b->columns() - 1));
        bscanPointAt(r.topLeft() + QPoint(xOfColumn(*b, column, r.width()), row));
    };
    switch (keyCode) {
    case forms::vbKeyLeft: moveTo(m_bColumn - 1, m_bRow); return true;
    case forms::vbKeyRight: moveTo(m_bColumn + 1, m_bRow); return true;
    case forms::vbKeyUp: moveTo(m_bColumn, m_bRow - rowStep); return true;
    case forms::vbKeyDown: moveTo(m_bColumn, m_bRow + rowStep); return true;
    case forms::vbKeyReturn: takeBScanPoint(); return true;
    case forms::vbKeyEscape:
        if (!m_ascanWindow)
            return false;
        closeAScanWindow();
        return true;
    default: return false;
    }
}

bool DrosselCtrl::operatorKey(int keyCode, int shift)
{
    if (!(shift & forms::vbCtrlMask))
        return false;
    switch (keyCode) {
    case 'P':
        if (shift & forms::vbShiftMask)
            raisePrintPoint();
        else
            raisePrintPage(m_zoom.value_or(1));
        return true;
    case 'T': setAScanTracking(!m_tracking); return true;
    case 'M': return true; // the modes are the control's own (noise, tracking), not a key's
    default: return false;
    }
}

} // namespace drossel

#include "moc_drosselctrl.cpp"
