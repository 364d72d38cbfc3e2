/*
 * Joins late-bound calls, mouse and keys to one map model (m_data) and one view state (m_view). An
 * operation typically logs itself, changes one of the two and asks for a repaint, which draws from
 * those same objects; a new reading instead redraws just the rectangles it touched. askForSettings
 * pulls geometry and settings from event handlers, and the grid it leaves decides where later
 * readings land. The tools build on the cursor: moveCursor sets it, takeCursor hands it to the
 * running measurement or polygon, and AddPoint copies it into the points for printing.
 */
#include "kilvanectrl.h"

#include <outside/mapimaging/printing.h>

#include <forms/handles.h>

#include <com/error.h>
#include <forms/form.h>
#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kilvane {

namespace {

const QSize kShapeSize(160, 140);

static_assert(ShapeCentred == mapimaging::MapCtrl::kShapeCentred);

} // namespace

// The thickness profile beside the map while profiling, in the window that
// PanelPlacement names.
class ProfilePanel : public QWidget {
public:
    // The panel keeps a reference to the control and no copy of the map, so it must be deleted
    // before the control goes.
    ProfilePanel(QWidget* parent, const KilvaneCtrl& owner) : QWidget(parent), owner_(owner) { resize(150, 200); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        drawProfile(p, size(), owner_.data(), owner_.viewState());
    }

private:
    const KilvaneCtrl& owner_;
};

// The colour range starts as the default geometry's range, so the map has a valid scale before any
// settings are asked for or a file is loaded.
KilvaneCtrl::KilvaneCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : MapCtrl(form, name, container, {333, 320}, {600, 540}, kShapeSize), ControlWithObject(*this)
{
    connect(this, &Control::KeyDown, this, &KilvaneCtrl::keyDown);
    m_view.mapDepth = m_data.geometry.depth;
    m_view.mapThick = m_data.geometry.thick;
}

// The panel is a child of the host's window, not of this control, so Qt would not delete it here
// and its owner_ would dangle. If the host has already destroyed it, the QPointer is null and the
// delete does nothing.
KilvaneCtrl::~KilvaneCtrl() { delete m_panel.data(); }

void KilvaneCtrl::paintRealShape(QPainter& p, QSize size) const
{
    drawRealShape(p, size, m_data, m_shapeCaption);
}

// Worked out afresh on each call, so hit tests and partial redraws follow the present picture
// size, grid and zoom.
ViewLayout KilvaneCtrl::layout() const { return ViewLayout(pictureSize(), m_data, m_view.zoomedTop); }

QImage KilvaneCtrl::viewImage() const { return drawnImage(); }

void KilvaneCtrl::drawPicture(QPainter& p, QSize size) const { drawViewsPicture(p, size, m_data, m_view); }

void KilvaneCtrl::drawOverlay(QPainter& p, QSize size) const { drawViewsMarks(p, size, m_data, m_view); }

QImage KilvaneCtrl::zoomImage() const
{
    // The size comes from the map data, not from the control's window. A new QImage has undefined
    // pixels, so drawZoom must fill all of it.
    const QSize size = zoomSize(m_data);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    drawZoom(p, size, m_data, m_view);
    return img;
}


int32_t KilvaneCtrl::ReadingCount() const
{
    // A cell without a reading holds NaN, so the count is of the cells that are not NaN.
    const auto& v = m_data.grid.values();
    return int32_t(std::count_if(v.begin(), v.end(), [](float f) { return !std::isnan(f); }));
}

// ---- views and captions ----------------------------------------------------------

void KilvaneCtrl::setSmallView(int32_t view)
{
    // Any value but EndView falls back to SideView: 7 is stored as 0, while the log keeps the 7.
    m_view.smallView = view == EndView ? EndView : SideView;
    m_log.add(QStringLiteral("SmallView"), view);
    InvalidateControl();
}

void KilvaneCtrl::setSectionView(bool on)
{
    m_view.sectionView = on;
    m_log.add(QStringLiteral("SectionView"), on);
    InvalidateControl();
}

void KilvaneCtrl::setCaption(int i, const QString& text)
{
    // i runs from 0 to 4 and also makes the logged name: 2 gives CaptionC.
    m_view.captions[size_t(i)] = text;
    m_log.add(QStringLiteral("Caption") + QChar(u'A' + i), text);
    InvalidateControl();
}

void KilvaneCtrl::SetColors(std::span<const int32_t> Colors)
{
    // Checked before the palette is touched, so a short array changes nothing. Colours past the
    // thirteenth are ignored.
    if (Colors.size() < size_t(kColours))
        throw com::Error(9);
    // The mask drops the top byte and keeps the three colour bytes: -1 is stored as 0x00FFFFFF.
    for (int i = 0; i < kColours; ++i)
        m_data.palette[size_t(i)] = uint32_t(Colors[size_t(i)]) & 0x00FFFFFF;
    m_log.add(QStringLiteral("SetColors"), kColours);
    InvalidateControl();
}

void KilvaneCtrl::setGainChange(float db)
{
    m_gainChange = db;
    m_log.add(QStringLiteral("GainChange"), db);
}

// ---- acquisition -------------------------------------------------------------------

void KilvaneCtrl::setNoiseCheck(bool on)
{
    m_noiseCheck = on;
    m_log.add(QStringLiteral("NoiseCheck"), on);
}

// Handlers write into copies of the present values, so a request nobody answers leaves its values
// as they were. m_data changes only after the last request has returned; a handler that reads the
// control meanwhile sees the old state.
void KilvaneCtrl::askForSettings()
{
    Geometry g = m_data.geometry;
    emit GeometryRequest(g.unit, g.base, g.width, g.depth, g.thick, g.scanIndex);
    Settings s = m_data.settings;
    emit SettingsRequest(s.rf, s.displayDelay, s.range, s.count, s.velocity, s.probeDelay, s.aStart, s.aWidth,
                         s.threshold);
    Curvature c = m_data.curvature;
    emit CurvatureRequest(c.curved, c.radius, c.thick);
    std::vector<int16_t> points(size_t(kDacPoints), 0);
    int16_t has = 0, value = 0;
    emit DacRequest(has, value, std::span<int16_t>(points));
    m_log.add(QStringLiteral("Requests answered"), g.base, g.width, g.depth, g.thick, g.scanIndex, int(has));

    // Compared while m_data still holds the old geometry. Only base, width and scan index call for
    // a new grid; a change of depth or thickness alone keeps the readings.
    const bool newGrid = g.base != m_data.geometry.base || g.width != m_data.geometry.width
                         || g.scanIndex != m_data.geometry.scanIndex;
    m_data.geometry = g;
    m_data.settings = s;
    m_data.curvature = c;
    // The 400 points are kept only when the handler set the flag; otherwise the curve is stored
    // empty.
    m_data.dac = {has, value, has ? std::move(points) : std::vector<int16_t>{}};
    if (newGrid)
        m_data.resetGrid();
    // An active region has its own colour range, which new settings must not overwrite; RoiOff
    // later brings in the new geometry's range.
    if (!m_roiActive) {
        m_view.mapDepth = g.depth;
        m_view.mapThick = g.thick;
    }
    InvalidateControl();
}

// Drops the readings and the points taken on them. Geometry, settings, colours, polygon and depth
// filter stay, unlike in emptyControl.
void KilvaneCtrl::ClearImage()
{
    m_log.add(QStringLiteral("ClearImage"));
    m_data.grid.clearAll();
    m_data.scanPoints.clear();
    m_view.points.clear();
    m_view.measurePoints.clear();
    m_selected = -1;
    InvalidateControl();
}

void KilvaneCtrl::DrawIndication(float& X, float& L, bool& Valid, std::span<const int16_t> A,
                                 std::span<const int16_t> B, std::span<const int16_t> C)
{
    // All three lengths are checked before the alarm or the map can change.
    if (A.size() < size_t(kTracePoints) || B.size() < size_t(kSideTracePoints) || C.size() < size_t(kSideTracePoints))
        throw com::Error(9);
    m_log.add(QStringLiteral("DrawIndication"), X, L, Valid);
    // m_noiseDetected holds the last Valid seen with the check on, so the event marks a change,
    // not a tick. From its start value true, the run true, false, false raises it once.
    if (m_noiseCheck && Valid != m_noiseDetected) {
        m_noiseDetected = Valid;
        emit AlarmUpdate();
    }
    // An invalid tick may raise the alarm but leaves the map alone and gives no ThicknessReadout.
    if (!Valid)
        return;
    const std::optional<float> t = thicknessOf(A.first(size_t(kTracePoints)), m_data.settings);
    if (t) {
        // The old cell must be taken before lastReading is overwritten, since it tells whether the
        // section line moves. lastReading holds L as its x and X as its y.
        const auto before = m_data.grid.cellOf(float(m_data.lastReading.x()), float(m_data.lastReading.y()));
        m_data.lastReading = QPointF(L, X);
        if (const auto cell = m_data.grid.cellOf(L, X)) {
            m_data.grid.set(cell->x(), cell->y(), *t);
            // Only the cell and its bar are drawn again.
            const ViewLayout at = layout();
            // The side view follows the reading's row and the end view its column. In the side
            // view a step from cell (4, 2) to (5, 2) keeps the section, while (5, 3) moves it.
            // With no earlier cell on the map it counts as moved.
            const bool sectionMoved = !before || (m_view.smallView == SideView ? before->y() != cell->y()
                                                                                : before->x() != cell->x());
            for (const QRect& r : changedByReading(at, m_data, m_view, *cell, sectionMoved))
                updatePicture(r, [&](QPainter& p) { redrawViews(p, at, r, m_data, m_view); });
        } else if (m_view.sectionView && before) {
            // The section went with the reading off the map.
            const ViewLayout at = layout();
            updatePicture(at.smallView(), [&](QPainter& p) { redrawViews(p, at, at.smallView(), m_data, m_view); });
        }
    }
    // Also sent for a reading off the map; -1 says that no thickness could be found in the trace.
    emit ThicknessReadout(t.value_or(-1.0f));
}

void KilvaneCtrl::GetScanPoint(float& X, float& L)
{
    m_log.add(QStringLiteral("GetScanPoint"), X, L);
    m_data.scanPoints.emplace_back(X, L);
    InvalidateControl();
}

vb::Bool KilvaneCtrl::AppendDataToFile(QString& Path)
{
    // Written under the same block kind that LoadFromFile asks for, so the two must change
    // together.
    const bool ok = mapimaging::appendBlock(Path, kBlockKind, m_data.payload());
    m_log.add(QStringLiteral("AppendDataToFile"), Path, ok);
    return vb::Bool(ok);
}

// Replacing m_data whole also resets settings, colours and the DAC curve. Captions, the choice of
// small view and the zoom are kept. The colour range is set last because it comes from the fresh
// geometry.
void KilvaneCtrl::emptyControl()
{
    m_data = MapData{};
    m_view.points.clear();
    m_view.measurePoints.clear();
    m_view.polygon.clear();
    m_view.polygonClosed = false;
    m_view.depthFilter.reset();
    m_roiActive = false;
    m_selected = -1;
    m_view.mapDepth = m_data.geometry.depth;
    m_view.mapThick = m_data.geometry.thick;
}

vb::Bool KilvaneCtrl::LoadFromFile(QString& FileName, int32_t& Offset)
{
    const auto payload = mapimaging::readBlock(FileName, Offset, kBlockKind);
    // A block that cannot be read and a payload that cannot be decoded both end as an empty
    // optional.
    std::optional<MapData> loaded = payload ? MapData::fromPayload(*payload) : std::nullopt;
    m_log.add(QStringLiteral("LoadFromFile"), FileName, Offset, loaded.has_value());
    // Runs on failure too, so a failed load leaves a default map rather than the previous one.
    emptyControl();
    if (loaded) {
        m_data = std::move(*loaded);
        m_view.mapDepth = m_data.geometry.depth;
        m_view.mapThick = m_data.geometry.thick;
    }
    InvalidateControl();
    // Moving the map out does not empty the optional, so has_value still tells whether the load
    // worked.
    return vb::Bool(loaded.has_value());
}

// ---- post-processing ---------------------------------------------------------------

void KilvaneCtrl::moveCursor(float l, float x)
{
    // The panel is a separate widget in another window, so repainting the control would not
    // refresh its profile.
    m_view.moveCursor(l, x, m_data.grid);
    if (m_panel)
        m_panel->update();
    InvalidateControl();
}

// Points hold L in x and X in y. An axis other than AxisL or AxisX gives the thickness of the cell
// under the point, and nothing when the point is off the map; callers turn that into -1.
std::optional<float> KilvaneCtrl::valueOnAxis(int32_t axis, QPointF lx) const
{
    if (axis == AxisL)
        return float(lx.x());
    if (axis == AxisX)
        return float(lx.y());
    const auto cell = m_data.grid.cellOf(float(lx.x()), float(lx.y()));
    return cell ? m_data.grid.value(cell->x(), cell->y()) : std::nullopt;
}

void KilvaneCtrl::takeCursor()
{
    // take() changes the view state even when it has no point to report, so the repaint comes
    // first and the readout only follows a point.
    const auto point = m_view.take();
    InvalidateControl();
    if (point)
        emit MeasureReadout(point->kind, point->second, valueOnAxis(point->kind, point->at).value_or(-1.0f));
}

void KilvaneCtrl::closePolygon()
{
    const auto closed = m_view.closePolygon();
    InvalidateControl();
    if (closed == false)
        emit PolygonNotice();
}

void KilvaneCtrl::AddPoint()
{
    m_log.add(QStringLiteral("AddPoint"));
    // With ten points present, a further call is logged but adds nothing and raises no event.
    if (m_view.points.size() >= size_t(kMaxPoints))
        return;
    // The thickness is copied now, so later readings in the same cell do not change the point; off
    // the map it stays empty.
    m_view.points.push_back({float(m_view.cursor.x()), float(m_view.cursor.y()), valueOnAxis(AxisY, m_view.cursor)});
    emit PointsChanged();
    InvalidateControl();
}

void KilvaneCtrl::ClearLastPoint()
{
    m_log.add(QStringLiteral("ClearLastPoint"));
    if (m_view.points.empty())
        return;
    m_view.points.pop_back();
    // With three points and index 2 selected, removing the last leaves two and drops the
    // selection; index 1 would stay selected.
    if (m_selected >= int(m_view.points.size()))
        m_selected = -1;
    emit PointsChanged();
    InvalidateControl();
}

void KilvaneCtrl::ClearAllPoints()
{
    m_log.add(QStringLiteral("ClearAllPoints"));
    m_view.points.clear();
    m_selected = -1;
    emit PointsChanged();
    InvalidateControl();
}

void KilvaneCtrl::Measure(int32_t Axis)
{
    m_log.add(QStringLiteral("Measure"), Axis);
    // Axis must be 0 to 2; any other value raises error 5 and leaves a running measurement as it
    // was.
    if (Axis < AxisL || Axis > AxisY)
        throw com::Error(5);
    m_view.startMeasure(Axis);
    InvalidateControl();
}

float KilvaneCtrl::GetPointValue(int32_t Axis, int32_t Index) const
{
    // A bad index is answered with -1, not an error. Thickness is read from the grid at this
    // moment, so it may differ from the value reported when the point was taken.
    if (Index < 0 || Index >= int32_t(m_view.measurePoints.size()))
        return -1;
    return valueOnAxis(Axis, m_view.measurePoints[size_t(Index)]).value_or(-1.0f);
}

// With a colour range of 2 to 14 the filter starts at 2 + 12 / 2 = 8.
void KilvaneCtrl::DepthFilterOn()
{
    m_log.add(QStringLiteral("DepthFilterOn"));
    // Starts half way down the colour range; the keys move it.
    m_view.depthFilter = m_view.mapDepth + m_view.mapThick / 2;
    InvalidateControl();
    emit DepthFilterChanged();
}

void KilvaneCtrl::DepthFilterOff()
{
    m_log.add(QStringLiteral("DepthFilterOff"));
    m_view.depthFilter.reset();
    InvalidateControl();
    emit DepthFilterChanged();
}

void KilvaneCtrl::setDepthFilterLevel(float level)
{
    // A level only counts while the filter is on; without this test Page Up would switch it on.
    if (!m_view.depthFilter)
        return;
    // Held at 0 from below, with no upper limit here.
    m_view.depthFilter = std::max(0.0f, level);
    InvalidateControl();
    emit DepthFilterChanged();
}

void KilvaneCtrl::ProfilingOn()
{
    m_log.add(QStringLiteral("ProfilingOn"));
    // When profiling is already on, no second panel is asked for; only ProfilingChanged is sent
    // again.
    if (!m_profiling) {
        int32_t wnd = 0;
        int16_t left = 0, top = 0;
        emit PanelPlacement(wnd, left, top);
        m_log.add(QStringLiteral("PanelPlacement answered"), wnd, left, top);
        // If the answer names no known window there is no panel, yet profiling still counts as on.
        if (QWidget* host = forms::windowFromHWnd(wnd)) {
            m_panel = new ProfilePanel(host, *this);
            m_panel->move(left, top);
            m_panel->show();
        }
        m_profiling = true;
    }
    emit ProfilingChanged(true);
}

void KilvaneCtrl::ProfilingOff()
{
    m_log.add(QStringLiteral("ProfilingOff"));
    if (m_profiling) {
        // Cleared before PanelClosed goes out, so a handler that calls ProfilingOff again does not
        // close twice.
        m_profiling = false;
        delete m_panel.data();
        emit PanelClosed();
    }
    emit ProfilingChanged(false);
}

void KilvaneCtrl::ZoomOn()
{
    m_log.add(QStringLiteral("ZoomOn"));
    // The flag feeds layout(), so it changes where mouse clicks land as well as what is drawn.
    m_view.zoomedTop = true;
    InvalidateControl();
}

void KilvaneCtrl::ZoomOff()
{
    m_log.add(QStringLiteral("ZoomOff"));
    m_view.zoomedTop = false;
    InvalidateControl();
}

void KilvaneCtrl::PolygonOn()
{
    m_log.add(QStringLiteral("PolygonOn"));
    m_view.startPolygon();
    InvalidateControl();
}

// Handlers of ModeChanged(1) still see the old colour range with MapReady false. By ModeChanged(0)
// and RoiChanged the new range is in place and MapReady is true again.
void KilvaneCtrl::rebuild(float depth, float thick, bool roi)
{
    m_busy = true;
    emit ModeChanged(1);
    m_view.mapDepth = depth;
    m_view.mapThick = thick;
    m_roiActive = roi;
    InvalidateControl();
    m_busy = false;
    emit ModeChanged(0);
    emit RoiChanged();
}

void KilvaneCtrl::RoiOn()
{
    m_log.add(QStringLiteral("RoiOn"));
    // The colour range becomes the readings' range, inside the closed polygon when there is one.
    std::optional<std::pair<float, float>> range = m_data.grid.rangeWithin(m_view.area());
    // With no range to be had from the grid, the present one is kept: depth 2 and thickness 12
    // make the pair 2, 14, which goes to rebuild as 2 and 12 again.
    if (!range)
        range = std::pair{m_view.mapDepth, m_view.mapDepth + m_view.mapThick};
    rebuild(range->first, range->second - range->first, true);
}

void KilvaneCtrl::RoiOff()
{
    m_log.add(QStringLiteral("RoiOff"));
    rebuild(m_data.geometry.depth, m_data.geometry.thick, false);
}

// ---- printing ---------------------------------------------------------------------

void KilvaneCtrl::GetPrintSize(int32_t& Width, int32_t& Height)
{
    // Measured on the very image PrintView would print, so size and print agree.
    const QImage v = viewImage();
    Width = v.width();
    Height = v.height();
    m_log.add(QStringLiteral("GetPrintSize"), Width, Height);
}

void KilvaneCtrl::GetZoomSize(int32_t& Width, int32_t& Height)
{
    const QSize s = zoomSize(m_data);
    Width = s.width();
    Height = s.height();
    m_log.add(QStringLiteral("GetZoomSize"), Width, Height);
}

void KilvaneCtrl::PrintView(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintView"), hDC);
    mapimaging::printImage(hDC, viewImage());
}

void KilvaneCtrl::PrintZoom(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintZoom"), hDC);
    mapimaging::printImage(hDC, zoomImage());
}

// Valid indices run from 0 to the point count less one; others raise error 9. The reference holds
// only until the points change.
const MeasuringPoint& KilvaneCtrl::pointAt(int16_t index) const
{
    if (index < 0 || index >= int16_t(m_view.points.size()))
        throw com::Error(9);
    return m_view.points[size_t(index)];
}

void KilvaneCtrl::SelectPrintPage(int16_t Index)
{
    m_log.add(QStringLiteral("SelectPrintPage"), Index);
    // Called for its range check alone: a bad index throws before the old selection is lost.
    pointAt(Index);
    m_selected = Index;
}

com::Ref<com::IPicture> KilvaneCtrl::PointPicture() const
{
    // Without a selected point the picture is an empty reference, not an error.
    if (m_selected < 0 || m_selected >= int(m_view.points.size()))
        return {};
    return com::makePicture(pointImage(m_data, m_view, m_view.points[size_t(m_selected)]));
}

void KilvaneCtrl::GetPrintArea(int16_t Index, float& A, float& B, float& C, int32_t Flag)
{
    const MeasuringPoint& p = pointAt(Index);
    A = p.l;
    B = p.x;
    C = p.thickness.value_or(-1.0f);
    m_log.add(QStringLiteral("GetPrintArea"), Index, Flag);
}

void KilvaneCtrl::GetPrintAreaEx(int16_t Index, float& A, int16_t& H, float& C, bool& D, float& E)
{
    const MeasuringPoint& p = pointAt(Index);
    A = p.l;
    C = p.thickness.value_or(-1.0f);
    D = p.thickness.has_value();
    E = p.x;
    // The remaining wall against the nominal one, the bottom of the file's colour range.
    const double nominal = double(m_data.geometry.depth) + m_data.geometry.thick;
    // A percentage: depth 2 and thickness 8 make a nominal 10, so a reading of 7.5 gives 75. A
    // point without a reading, or a nominal of 0 or less, gives 0, which also avoids dividing by
    // zero.
    H = p.thickness && nominal > 0 ? int16_t(std::lround(100.0 * *p.thickness / nominal)) : int16_t(0);
    m_log.add(QStringLiteral("GetPrintAreaEx"), Index);
}

void KilvaneCtrl::raisePrintPointPage(int16_t index) { emit PrintPointPage(index); }
void KilvaneCtrl::raisePrintZoomPage() { emit PrintZoomPage(m_view.depthFilter.has_value()); }
void KilvaneCtrl::raisePrintMapPage() { emit PrintMapPage(); }

// ---- mouse and keys ----------------------------------------------------------------

void KilvaneCtrl::OnMousePress(QMouseEvent* e)
{
    // The press places the cursor and the release takes it, so a drag inside the top view still
    // takes the point pressed.
    if (!m_active || e->button() != Qt::LeftButton)
        return;
    if (const auto at = layout().topAt(e->position().toPoint()))
        moveCursor(float(at->x()), float(at->y()));
}

void KilvaneCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (m_active && e->button() == Qt::LeftButton && layout().topView().contains(e->position().toPoint()))
        takeCursor();
}

// A key that is used ends at the bottom, where its code is zeroed; one that is not returns early
// and keeps its code for others.
void KilvaneCtrl::keyDown(int& keyCode, int shift)
{
    if (!m_active)
        return;
    const bool ctrl = shift & forms::vbCtrlMask;
    switch (keyCode) {
    case forms::vbKeyLeft:
    case forms::vbKeyRight:
    case forms::vbKeyUp:
    case forms::vbKeyDown: {
        const QPointF to = *m_view.stepped(keyCode, m_data.grid);
        moveCursor(float(to.x()), float(to.y()));
        break;
    }
    case forms::vbKeyReturn: takeCursor(); break;
    // An open polygon is closed first, so leaving both polygon and profiling needs two presses.
    case forms::vbKeyEscape:
        if (m_view.polygonMode)
            closePolygon();
        else if (m_profiling)
            ProfilingOff();
        else
            return;
        break;
    // One step is a twelfth of the colour range: with thickness 12, level 8 goes to 9. With the
    // filter off the level reads -1, but setDepthFilterLevel ignores the call.
    case forms::vbKeyPageUp: setDepthFilterLevel(DepthFilterLevel() + m_view.mapThick / 12); break;
    case forms::vbKeyPageDown: setDepthFilterLevel(DepthFilterLevel() - m_view.mapThick / 12); break;
    default:
        // The print keys need Ctrl. T also needs a point: the selected one, or else the last, so
        // three points with none selected give index 2.
        if (ctrl && keyCode == 'P')
            raisePrintMapPage();
        else if (ctrl && keyCode == 'Z')
            raisePrintZoomPage();
        else if (ctrl && keyCode == 'T' && !m_view.points.empty())
            raisePrintPointPage(int16_t(m_selected >= 0 ? m_selected : int(m_view.points.size()) - 1));
        else
            return;
    }
    // The code is passed by reference, and zero tells the sender that the key is spent.
    keyCode = 0;
}

} // namespace kilvane

#include "moc_kilvanectrl.cpp"
