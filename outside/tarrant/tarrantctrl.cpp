/*
 * Runs a map control that takes scan ticks, draws them in several views and reports to its form by
 * events. m_data holds the scan and its settings, and m_view holds how they are shown and what the
 * user has set on them. DrawIndication feeds m_data tick by tick, while askForSettings fills its
 * geometry and settings from the form's answers to request events. The mouse and key handlers go
 * through the same setters as the public calls, so a change raises the same events whichever way
 * it came.
 */
#include "tarrantctrl.h"

#include <outside/mapimaging/printing.h>

#include <forms/handles.h>

#include <com/error.h>
#include <forms/form.h>
#include <forms/vbconst.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tarrant {

namespace {

// A Page key moves the amplitude level one step from this start: Page Up takes 127 to 106, Page
// Down aims at 148, within the limits that setAmplitudeFilterLevel applies.
constexpr int16_t kAmplitudeStart = 127, kAmplitudeStep = 21;
// The amplitude read out and answered where there is no echo: below any scale.
constexpr float kNoAmplitude = -100;
const QSize kShapeSize(200, 150);
const QSize kZoomSize(400, 320);

// The control and its base class each have their own constant for this value, so the build stops
// if the two drift apart.
static_assert(ShapeCentred == mapimaging::MapCtrl::kShapeCentred);

} // namespace

// The zoomed view, in the window and at the place that ViewResized answered.
class ZoomPanel : public QWidget {
public:
    ZoomPanel(QWidget* parent, TarrantCtrl& owner) : QWidget(parent), owner_(owner)
    {
        resize(kZoomSize);
        // The panel needs the keyboard focus for keyPressEvent to see Escape and Ctrl+Z, and this
        // policy lets a click or the Tab key give it.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, owner_.zoomImage());
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape)
            owner_.closeZoom();
        else if (e->key() == Qt::Key_Z && e->modifiers() & Qt::ControlModifier)
            owner_.raisePrintZoomPage();
        else
            QWidget::keyPressEvent(e);
    }

private:
    // A plain reference, so the panel must not outlive the control; the control's destructor sees
    // to that.
    TarrantCtrl& owner_;
};

TarrantCtrl::TarrantCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : MapCtrl(form, name, container, {333, 320}, {620, 460}, kShapeSize), ControlWithObject(*this)
{
    connect(this, &Control::KeyDown, this, &TarrantCtrl::keyDown);
    // Starts the depth window on the default gate: start 0 and width 50 put the section depth at
    // 25.
    useWindow(m_data.geometry.gateStart, m_data.geometry.gateWidth);
}

// The panel is a child of the host window and not of the control, so Qt would not delete it along
// with the control. Without a panel this deletes null, which does nothing.
TarrantCtrl::~TarrantCtrl() { delete m_panel.data(); }

void TarrantCtrl::paintRealShape(QPainter& p, QSize size) const
{
    drawRealShape(p, size, m_data, m_shapeCaption);
}

ViewLayout TarrantCtrl::layout() const { return ViewLayout(pictureSize(), m_data); }

QImage TarrantCtrl::viewImage(bool withCursor) const
{
    const QSize size = pictureSize();
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    // The cursor flag is set on a copy, so making an image for print leaves the state of the view
    // on screen as it is.
    ViewState s = m_view;
    s.cursorShown = withCursor;
    drawViews(p, size, m_data, s);
    return img;
}

QImage TarrantCtrl::zoomImage() const
{
    QImage img(kZoomSize, QImage::Format_RGB32);
    QPainter p(&img);
    // Once the zoom is closed m_zoomView is empty, and the view zoomed last is drawn instead, so
    // it can still be printed.
    drawZoomed(p, kZoomSize, m_zoomView.value_or(m_lastZoomView), m_data, m_view);
    return img;
}

void TarrantCtrl::drawPicture(QPainter& p, QSize size) const { drawViewsPicture(p, size, m_data, m_view); }

void TarrantCtrl::drawOverlay(QPainter& p, QSize size) const { drawViewsMarks(p, size, m_data, m_view); }

// ---- views and captions ----------------------------------------------------------

void TarrantCtrl::setSmallView(int32_t view)
{
    m_log.add(QStringLiteral("SmallView"), view);
    // A value other than EndView falls back to SideView; no error is raised.
    m_view.smallView = view == EndView ? EndView : SideView;
    InvalidateControl();
}

void TarrantCtrl::setTopViewKind(int32_t kind)
{
    m_log.add(QStringLiteral("TopViewKind"), kind);
    // A kind out of range is moved to the nearest valid one, unlike ZoomView or Measure, which
    // raise an error.
    m_view.topViewKind = std::clamp(kind, int32_t(TopDistance), int32_t(TopSection));
    InvalidateControl();
}

void TarrantCtrl::setSectionView(bool on)
{
    m_log.add(QStringLiteral("SectionView"), on);
    m_view.sectionView = on;
    InvalidateControl();
}

void TarrantCtrl::setCaption(int i, const QString& text)
{
    // The index gives both the logged name and the slot: 0 is CaptionA and 2 is CaptionC. It must
    // lie within the captions, as nothing here checks it.
    m_log.add(QStringLiteral("Caption") + QChar(u'A' + i), text);
    m_view.captions[size_t(i)] = text;
    InvalidateControl();
}

// The four SetColors calls share this and differ only in the scheme and the name logged. Both
// checks come before the first change, so a refused call leaves the old colouring whole. The count
// is checked first, which also keeps a negative one out of the cast to size_t. Entries past the
// count are ignored: 20 entries with a count of 13 leave 13 in the table.
void TarrantCtrl::setColours(const char* method, Scheme scheme, int16_t colours, int16_t origin, int16_t interval,
                             std::span<const int32_t> table)
{
    m_log.add(QString::fromLatin1(method), colours, origin, interval);
    if (colours < 2 || colours > 255)
        throw com::Error(5);
    if (table.size() < size_t(colours))
        throw com::Error(9);
    Colouring& c = m_data.colouring;
    c.scheme = scheme;
    c.colours = colours;
    c.origin = origin;
    c.interval = interval;
    c.table.resize(size_t(colours));
    // The mask drops the top byte and keeps the 24 colour bits, so 0x01ABCDEF is stored as
    // 0x00ABCDEF.
    for (size_t i = 0; i < c.table.size(); ++i)
        c.table[i] = uint32_t(table[i]) & 0x00FFFFFF;
    InvalidateControl();
}

void TarrantCtrl::SetColorsDefault(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                   std::span<const int32_t> ColorTable)
{
    setColours("SetColorsDefault", Scheme::Default, NumberOfColors, OriginLength, Interval, ColorTable);
}

void TarrantCtrl::SetColorsDefault2(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                    std::span<const int32_t> ColorTable)
{
    setColours("SetColorsDefault2", Scheme::Default2, NumberOfColors, OriginLength, Interval, ColorTable);
}

void TarrantCtrl::SetColorsGray(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                std::span<const int32_t> ColorTable)
{
    setColours("SetColorsGray", Scheme::Gray, NumberOfColors, OriginLength, Interval, ColorTable);
}

void TarrantCtrl::SetColorsThermal(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                   std::span<const int32_t> ColorTable)
{
    setColours("SetColorsThermal", Scheme::Thermal, NumberOfColors, OriginLength, Interval, ColorTable);
}

// ---- acquisition -------------------------------------------------------------------

void TarrantCtrl::setNoiseCheck(bool on)
{
    m_log.add(QStringLiteral("NoiseCheck"), on);
    // The switch shows the coordinate line, which DrawIndication then repaints whenever a tick has
    // an echo.
    m_view.showCoordinate = on;
    InvalidateControl();
}

// Sets the depth window and puts the section in its middle: start 10 and extent 40 give a section
// depth of 30. A section depth chosen earlier is lost.
void TarrantCtrl::useWindow(float start, float extent)
{
    m_view.windowStart = start;
    m_view.windowExtent = extent;
    m_view.sectionDepth = start + extent / 2;
    InvalidateControl();
}

// Each request carries local variables for the form to overwrite, and m_data changes only after
// the last request has returned. The geometry, settings and curvature start from the present
// values, so what a handler leaves alone stays as it was. The DAC answer starts as off with a
// curve of zeros each time.
void TarrantCtrl::askForSettings()
{
    Geometry g = m_data.geometry;
    emit GeometryRequest(g.units, g.arcBase, g.regionWidth, g.gateStart, g.gateWidth, g.scanIndex);
    Settings s = m_data.settings;
    emit SettingsRequest(s.rf, s.displayDelay, s.range, s.pointCount, s.velocity, s.probeDelay, s.gateStart,
                         s.gateWidth, s.threshold);
    Curvature c = m_data.curvature;
    emit CurvatureRequest(c.curved, c.radius, c.gateEnd);
    std::vector<int16_t> curve(size_t(kDacPoints), 0);
    int16_t on = 0, mode = 0;
    emit DacRequest(on, mode, std::span<int16_t>(curve));
    m_log.add(QStringLiteral("Requests answered"), g.arcBase, g.regionWidth, g.gateStart, g.gateWidth, g.scanIndex,
              int(on));

    // This must be worked out before m_data.geometry is overwritten. Only these three values shape
    // the grids, so a change of gate alone does not call for new maps here.
    const bool newMaps = g.arcBase != m_data.geometry.arcBase || g.regionWidth != m_data.geometry.regionWidth
                         || g.scanIndex != m_data.geometry.scanIndex;
    m_data.geometry = g;
    m_data.settings = s;
    m_data.curvature = c;
    // The curve is kept only when the DAC is on, which holds to the rule that it is empty or
    // complete.
    m_data.dac = {on, mode, on ? std::move(curve) : std::vector<int16_t>{}};
    if (newMaps)
        m_data.resetMaps();
    // A window set by RoiOn stays in place until the region is switched off.
    if (!m_roiActive)
        useWindow(g.gateStart, g.gateWidth);
}

void TarrantCtrl::ResetImage()
{
    m_log.add(QStringLiteral("ResetImage"));
    askForSettings();
    // askForSettings renews the maps only when their shape has changed, so this call drops the
    // readings in the other case. It has to come second, to build on the geometry just answered.
    m_data.resetMaps();
    readingsGone();
}

void TarrantCtrl::ClearImage()
{
    m_log.add(QStringLiteral("ClearImage"));
    // Unlike ResetImage, this asks the form nothing and keeps the geometry and settings.
    m_data.clearReadings();
    readingsGone();
}

// The points set on the readings go with them, and the scan starts afresh.
void TarrantCtrl::readingsGone()
{
    m_view.points.clear();
    m_view.measurePoints.clear();
    m_selected = -1;
    m_positionOk = true;
    // With no last L, the next tick cannot count as a step back.
    m_lastL.reset();
    InvalidateControl();
}

void TarrantCtrl::raiseReadout(float depth, float amplitude)
{
    emit CurrentReadout(depth, amplitude);
    emit ThicknessReadout(depth, amplitude);
    emit DepthAmplitudeReadout(depth, amplitude);
}

void TarrantCtrl::raiseAlarm()
{
    emit AlarmCheck();
    emit AlarmUpdate();
}

// Takes one tick of the scan. The order is: check the arrays, note a step back, count the tick,
// look for an echo if the tick is valid, store it and repaint, then raise the readout and the
// alarm events. A tick without an echo still counts and raises those events, with -1 and
// kNoAmplitude as its values, but it leaves the maps and the last reading alone.
void TarrantCtrl::DrawIndication(float& X, float& L, bool& Valid, std::span<const int16_t> Trace,
                                 std::span<const int16_t> A, std::span<const int16_t> B)
{
    // Short arrays are refused before the tick is logged or counted, so the call then changes
    // nothing.
    if (Trace.size() < size_t(kTracePoints) || A.size() < size_t(kSideValues) || B.size() < size_t(kSideValues))
        throw com::Error(9);
    m_log.add(QStringLiteral("DrawIndication"), X, L, Valid);
    // A step back of more than one scan index leaves a gap in the map.
    m_positionOk = !(m_lastL && L < *m_lastL - m_data.geometry.scanIndex);
    m_lastL = L;
    ++m_data.ticks;
    std::optional<Echo> echo;
    if (Valid)
        echo = echoOf(Trace.first(size_t(kTracePoints)), m_data.settings);
    if (echo) {
        // This has to be looked up before record, which overwrites lastReading. It is empty when
        // there was no earlier reading on the map.
        const auto before = m_data.depth.cellOf(float(m_data.lastReading.x()), float(m_data.lastReading.y()));
        const bool recorded = m_data.record(L, X, *echo);
        const ViewLayout at = layout();
        if (recorded) {
            // Only the cell and its column of the small view are drawn again.
            const auto cell = m_data.depth.cellOf(L, X);
            // The side view depends on the row of the last reading and the end view on its column,
            // so a move along the other axis does not count. Without an earlier cell the section
            // counts as moved. The new cell is there because record has just answered true.
            const bool sectionMoved = !before || (m_view.smallView == SideView ? before->y() != cell->y()
                                                                                : before->x() != cell->x());
            for (const QRect& r : changedByReading(at, m_data, m_view, *cell, sectionMoved))
                updatePicture(r, [&](QPainter& p) { redrawViews(p, at, r, m_data, m_view); });
        } else if (m_view.sectionView && before) {
            // The section went with the reading off the map.
            updatePicture(at.smallView(), [&](QPainter& p) { redrawViews(p, at, at.smallView(), m_data, m_view); });
        }
        // This stands after both branches, so the line also follows a reading that fell off the
        // map.
        if (m_view.showCoordinate)
            updateArea(placeCaptionLine(at));
    }
    raiseReadout(echo ? echo->depth : -1.0f, echo ? echo->amplitude : kNoAmplitude);
    raiseAlarm();
}

vb::Bool TarrantCtrl::AppendDataToFile(QString& Path)
{
    // The block is written under the same kind that LoadFromFile asks for, so the two must keep
    // sharing kBlockKind.
    const bool ok = mapimaging::appendBlock(Path, kBlockKind, m_data.payload());
    m_log.add(QStringLiteral("AppendDataToFile"), Path, ok);
    return vb::Bool(ok);
}

// Puts the scan, its settings and the post-processing back to their starting state. The captions,
// the choice of views and the coordinate line stay as the form set them. An open zoom is closed
// first, which raises ViewChanged while the old data is still in place.
void TarrantCtrl::emptyControl()
{
    closeZoom();
    m_data = ScanData{};
    m_view.points.clear();
    m_view.measurePoints.clear();
    m_view.polygon.clear();
    m_view.polygonClosed = false;
    m_view.depthFilter.reset();
    m_view.amplitudeLevel = kNoAmplitudeFilter;
    m_view.profile.reset();
    m_roiActive = false;
    m_view.polygonMode = false;
    m_view.measureKind.reset();
    m_selected = -1;
    m_positionOk = true;
    m_lastL.reset();
    // The window must be set after m_data is replaced, since it is taken from the fresh geometry.
    useWindow(m_data.geometry.gateStart, m_data.geometry.gateWidth);
}

vb::Bool TarrantCtrl::LoadFromFile(QString& FileName, int32_t& Offset)
{
    const auto payload = mapimaging::readBlock(FileName, Offset, kBlockKind);
    std::optional<ScanData> loaded = payload ? ScanData::fromPayload(*payload) : std::nullopt;
    m_log.add(QStringLiteral("LoadFromFile"), FileName, Offset, loaded.has_value());
    // The control is emptied whether or not the block could be read, so a failed load leaves a
    // blank map and not the earlier scan.
    emptyControl();
    if (loaded) {
        m_data = std::move(*loaded);
        // emptyControl has set the window from the default gate, so it is set again from the
        // loaded one.
        useWindow(m_data.geometry.gateStart, m_data.geometry.gateWidth);
    }
    InvalidateControl();
    return vb::Bool(loaded.has_value());
}

// ---- post-processing ---------------------------------------------------------------

void TarrantCtrl::ZoomView(int32_t View)
{
    m_log.add(QStringLiteral("ZoomView"), View);
    if (View < ViewTop || View > ViewEnd)
        throw com::Error(5);
    // A panel left from an earlier zoom goes at once, without a ViewChanged event, because another
    // view takes its place.
    delete m_panel.data();
    // Both are set before the event, so a handler that prints the zoom already gets the new view.
    // m_lastZoomView also survives closeZoom.
    m_zoomView = m_lastZoomView = View;
    int32_t wnd = 0, x = 0, y = 0;
    emit ViewResized(wnd, x, y);
    m_log.add(QStringLiteral("ViewResized answered"), wnd, x, y);
    // If the answered handle gives no window, no panel is made. The view still counts as zoomed,
    // and closeZoom will raise ViewChanged for it.
    if (QWidget* host = forms::windowFromHWnd(wnd)) {
        m_panel = new ZoomPanel(host, *this);
        m_panel->move(x, y);
        m_panel->show();
        m_panel->setFocus();
    }
}

void TarrantCtrl::closeZoom()
{
    // emptyControl and EndProcessing call this without knowing whether a view is zoomed, so
    // ViewChanged is raised only when there was one to close.
    if (!m_zoomView)
        return;
    m_zoomView.reset();
    if (m_panel) {
        m_panel->hide();
        // Escape reaches this from the panel's own key handler. Deleting the panel at once would
        // destroy the object whose method is still running.
        m_panel->deleteLater();
    }
    emit ViewChanged();
}

void TarrantCtrl::moveCursor(float l, float x)
{
    m_view.moveCursor(l, x, m_data.depth);
    // Only the LX profile reports the cursor's place. The Y profile reports the section depth,
    // which a cursor move does not change.
    if (m_view.profile == ProfileLX)
        readCursor();
    InvalidateControl();
}

// The point carries L in x() and X in y(), so length and width come straight from it. Other kinds
// read the depth map, and the answer is empty off the map or in a cell without a reading.
std::optional<float> TarrantCtrl::valueOf(int32_t kind, QPointF lx) const
{
    if (kind == MeasureLength)
        return float(lx.x());
    if (kind == MeasureWidth)
        return float(lx.y());
    const auto cell = m_data.depth.cellOf(float(lx.x()), float(lx.y()));
    return cell ? m_data.depth.value(cell->x(), cell->y()) : std::nullopt;
}

void TarrantCtrl::takeCursor()
{
    const auto point = m_view.take();
    InvalidateControl();
    // The second argument is 1 for the second point of a measure and 0 otherwise. A value that
    // could not be read goes out as -1.
    if (point)
        emit MeasureReadout(point->kind, point->second ? 1 : 0, valueOf(point->kind, point->at).value_or(-1.0f));
}

void TarrantCtrl::closePolygon()
{
    const auto closed = m_view.closePolygon();
    InvalidateControl();
    if (closed == false)
        emit PolygonWarning();
}

void TarrantCtrl::Measure(int32_t Kind)
{
    m_log.add(QStringLiteral("Measure"), Kind);
    if (Kind < MeasureLength || Kind > MeasureDepth)
        throw com::Error(5);
    m_view.startMeasure(Kind);
    InvalidateControl();
}

void TarrantCtrl::readCursor()
{
    // The LX profile sends the cursor's L and X; the Y profile sends the section depth and a fixed
    // 0. With no profile on, nothing is raised.
    if (m_view.profile == ProfileLX)
        emit CursorReadout(ProfileLX, float(m_view.cursor.x()), float(m_view.cursor.y()));
    else if (m_view.profile == ProfileY)
        emit CursorReadout(ProfileY, m_view.sectionDepth, 0);
}

void TarrantCtrl::Profile(int32_t Kind)
{
    m_log.add(QStringLiteral("Profile"), Kind);
    if (Kind != ProfileLX && Kind != ProfileY)
        throw com::Error(5);
    m_view.profile = Kind;
    InvalidateControl();
    // The first readout goes out at once, so the form has values before the cursor or the section
    // is moved.
    readCursor();
}

void TarrantCtrl::setProfileDepth(float depth)
{
    if (m_view.profile != ProfileY)
        return;
    // In a window from 10 to 50, a depth of 55 becomes 50. The clamp needs an extent that is not
    // negative.
    m_view.sectionDepth = std::clamp(depth, m_view.windowStart, m_view.windowStart + m_view.windowExtent);
    InvalidateControl();
    readCursor();
}

void TarrantCtrl::ProfilingOff()
{
    m_log.add(QStringLiteral("ProfilingOff"));
    if (!m_view.profile)
        return;
    // The kind is saved before the reset so that the closing readout can still name it. That
    // readout has -1 for both values.
    const int32_t kind = *m_view.profile;
    m_view.profile.reset();
    InvalidateControl();
    emit CursorReadout(kind, -1, -1);
}

void TarrantCtrl::AmplitudeFilterOn()
{
    m_log.add(QStringLiteral("AmplitudeFilterOn"));
    m_view.topViewKind = TopAmplitude;
    // Gives the Page keys to the amplitude level; DepthFilterOn takes them back for the depth.
    m_amplitudeKeys = true;
    setAmplitudeFilterLevel(kAmplitudeStart);
}

void TarrantCtrl::AmplitudeFilterOff()
{
    m_log.add(QStringLiteral("AmplitudeFilterOff"));
    // The top view stays on the kind that AmplitudeFilterOn chose.
    m_view.amplitudeLevel = kNoAmplitudeFilter;
    InvalidateControl();
    emit AmplitudeFilterChanged(kNoAmplitudeFilter);
}

void TarrantCtrl::setAmplitudeFilterLevel(int16_t level)
{
    // Six Page Ups from 127 reach 1, and the seventh aims at -20 and is held at 0. The event
    // carries the level after the clamp.
    m_view.amplitudeLevel = std::clamp(level, int16_t(0), kMaxAmplitudeLevel);
    InvalidateControl();
    emit AmplitudeFilterChanged(m_view.amplitudeLevel);
}

// Only the top view and the Page keys change over. An amplitude filter that is already on stays
// on, so both filters can hold at once.
void TarrantCtrl::DepthFilterOn()
{
    m_log.add(QStringLiteral("DepthFilterOn"));
    m_view.topViewKind = TopDistance;
    m_amplitudeKeys = false;
    // Starts half way down the depth window; the keys move it.
    m_view.depthFilter = m_view.windowStart + m_view.windowExtent / 2;
    InvalidateControl();
    emit DepthFilterChanged(*m_view.depthFilter);
}

void TarrantCtrl::DepthFilterOff()
{
    m_log.add(QStringLiteral("DepthFilterOff"));
    m_view.depthFilter.reset();
    InvalidateControl();
    // Here -1 stands for no filter; levels set by the keys do not go below 0.
    emit DepthFilterChanged(-1);
}

void TarrantCtrl::setDepthFilterLevel(float level)
{
    // Keeps a Page key from switching on a filter that is off.
    if (!m_view.depthFilter)
        return;
    m_view.depthFilter = std::max(0.0f, level);
    InvalidateControl();
    emit DepthFilterChanged(*m_view.depthFilter);
}

void TarrantCtrl::SetTofPoint()
{
    m_log.add(QStringLiteral("SetTofPoint"));
    // When the list is full the call is ignored, without an error or an event.
    if (m_view.points.size() >= size_t(kMaxPoints))
        return;
    SetPoint point{float(m_view.cursor.x()), float(m_view.cursor.y()), {}, {}};
    // The values are copied into the point, so later ticks in the same cell do not change it. Off
    // the map or in an empty cell they stay empty, and GetPointValues then answers -1 and -100.
    if (const auto cell = m_data.depth.cellOf(point.l, point.x)) {
        point.depth = m_data.depth.value(cell->x(), cell->y());
        point.amplitude = m_data.amplitude.value(cell->x(), cell->y());
    }
    m_view.points.push_back(point);
    InvalidateControl();
    emit PointsChanged();
}

void TarrantCtrl::ClearLastTofPoint()
{
    m_log.add(QStringLiteral("ClearLastTofPoint"));
    if (m_view.points.empty())
        return;
    m_view.points.pop_back();
    // The selection goes only if its point was the one removed: with three points and index 2
    // selected, two are left and the selection is cleared.
    if (m_selected >= int(m_view.points.size()))
        m_selected = -1;
    InvalidateControl();
    emit PointsChanged();
}

void TarrantCtrl::ClearAllTofPoints()
{
    m_log.add(QStringLiteral("ClearAllTofPoints"));
    m_view.points.clear();
    m_selected = -1;
    InvalidateControl();
    emit PointsChanged();
}

void TarrantCtrl::PolygonOn()
{
    m_log.add(QStringLiteral("PolygonOn"));
    m_view.startPolygon();
    InvalidateControl();
}

void TarrantCtrl::RoiOn()
{
    m_log.add(QStringLiteral("RoiOn"));
    // The depth window becomes the readings' depths, inside the closed polygon when there is one.
    const auto range = m_data.depth.rangeWithin(m_view.area());
    // The window changes between ModeChanged(1) and ModeChanged(0), and RoiChanged follows once it
    // is in place. RoiOff keeps the same order.
    emit ModeChanged(1);
    // Depths from 12 to 20 give a window with start 12 and extent 8. Without a range the window
    // stays as it is, but the region still counts as on.
    if (range)
        useWindow(range->first, range->second - range->first);
    m_roiActive = true;
    emit ModeChanged(0);
    emit RoiChanged();
}

void TarrantCtrl::RoiOff()
{
    m_log.add(QStringLiteral("RoiOff"));
    emit ModeChanged(1);
    // Goes back to the whole gate, the window that askForSettings uses while no region is on.
    useWindow(m_data.geometry.gateStart, m_data.geometry.gateWidth);
    m_roiActive = false;
    emit ModeChanged(0);
    emit RoiChanged();
}

bool TarrantCtrl::ReportValueD() const
{
    return m_view.amplitudeLevel != kNoAmplitudeFilter || m_view.depthFilter.has_value();
}

void TarrantCtrl::EndProcessing()
{
    m_log.add(QStringLiteral("EndProcessing"));
    m_view.measureKind.reset();
    m_view.measurePoints.clear();
    // A polygon is dropped only while polygon mode is on. Filters, the profile, the region of
    // interest and the set points all outlast this call.
    if (m_view.polygonMode) {
        m_view.polygonMode = false;
        m_view.polygon.clear();
    }
    closeZoom();
    InvalidateControl();
}

// ---- printing and points ------------------------------------------------------------

void TarrantCtrl::PrintView(int32_t hDC, int32_t Mode)
{
    m_log.add(QStringLiteral("PrintView"), hDC, Mode);
    if (Mode != PrintPointMode && Mode != PrintViewMode)
        throw com::Error(5);
    // The pages other than the view page go without the cursor.
    mapimaging::printImage(hDC, viewImage(Mode == PrintViewMode));
}

void TarrantCtrl::GetPrintSize(int16_t& Width, int16_t& Height)
{
    // Draws the same picture that PrintReport prints, so the size answered is that of the page to
    // come.
    const QImage r = reportPicture();
    Width = int16_t(r.width());
    Height = int16_t(r.height());
    m_log.add(QStringLiteral("GetPrintSize"), Width, Height);
}

void TarrantCtrl::PrintReport(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintReport"), hDC);
    mapimaging::printImage(hDC, reportPicture(), false);
}

void TarrantCtrl::PrintZoom(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintZoom"), hDC);
    mapimaging::printImage(hDC, zoomImage());
}

const SetPoint& TarrantCtrl::pointAt(int16_t index) const
{
    // The index counts from 0, so three points allow 0 to 2. The reference returned points into
    // the list and holds only until the list changes.
    if (index < 0 || index >= int16_t(m_view.points.size()))
        throw com::Error(9);
    return m_view.points[size_t(index)];
}

void TarrantCtrl::GetPointValues(int16_t& Index, float& L, float& X, float& Distance, float& Amplitude)
{
    m_log.add(QStringLiteral("GetPointValues"), Index);
    const SetPoint& p = pointAt(Index);
    L = p.l;
    X = p.x;
    // A point without a reading answers -1 for the distance and kNoAmplitude for the amplitude.
    Distance = p.depth.value_or(-1.0f);
    Amplitude = p.amplitude.value_or(kNoAmplitude);
}

void TarrantCtrl::GetPoint(int16_t& Index, float& L, float& X, float& Distance, float& Amplitude)
{
    GetPointValues(Index, L, X, Distance, Amplitude);
}

void TarrantCtrl::SelectPoint(int16_t& Index)
{
    m_log.add(QStringLiteral("SelectPoint"), Index);
    // Called only for its range check: a bad index raises error 9 before the selection changes.
    pointAt(Index);
    m_selected = Index;
}

com::Ref<com::IPicture> TarrantCtrl::PointPicture() const
{
    // Without a valid selection the answer is an empty picture reference, not an error.
    if (m_selected < 0 || m_selected >= int(m_view.points.size()))
        return {};
    return com::makePicture(pointImage(m_data, m_view, m_view.points[size_t(m_selected)]));
}

void TarrantCtrl::raisePrintPage() { emit PrintPage(); }

void TarrantCtrl::raisePrintPointPage()
{
    if (m_view.points.empty())
        return;
    // Takes the selected point or, with none selected, the one set last: index 3 of four points.
    // The check for an empty list above keeps this from becoming -1.
    int16_t index = int16_t(m_selected >= 0 ? m_selected : int(m_view.points.size()) - 1);
    emit PrintPointPage(index);
}

void TarrantCtrl::raisePrintZoomPage() { emit PrintZoomPage(m_zoomView.value_or(m_lastZoomView)); }

// ---- mouse and keys ----------------------------------------------------------------

void TarrantCtrl::OnMousePress(QMouseEvent* e)
{
    if (!m_active || e->button() != Qt::LeftButton)
        return;
    if (const auto at = layout().topAt(e->position().toPoint()))
        moveCursor(float(at->x()), float(at->y()));
}

void TarrantCtrl::OnMouseRelease(QMouseEvent* e)
{
    // The point taken is the cursor's, which the press has moved. The place of the release only
    // has to lie inside the top view.
    if (m_active && e->button() == Qt::LeftButton && layout().topView().contains(e->position().toPoint()))
        takeCursor();
}

void TarrantCtrl::keyDown(int& keyCode, int shift)
{
    if (!m_active)
        return;
    // A window with an extent of 60 moves 5 for each Page key.
    const float depthStep = m_view.windowExtent / 12;
    const bool ctrl = shift & forms::vbCtrlMask;
    // One Page key serves three settings, in this order: the section depth of a Y profile, the
    // amplitude level while its filter has the keys, and otherwise the depth filter. The sign is
    // turned round for the amplitude, so Page Up raises a depth but lowers the level.
    auto page = [&](int sign) {
        if (m_view.profile == ProfileY)
            setProfileDepth(m_view.sectionDepth + float(sign) * depthStep);
        else if (m_amplitudeKeys && m_view.amplitudeLevel != kNoAmplitudeFilter)
            setAmplitudeFilterLevel(int16_t(m_view.amplitudeLevel - sign * kAmplitudeStep));
        else
            setDepthFilterLevel(m_view.depthFilter.value_or(0) + float(sign) * depthStep);
    };
    switch (keyCode) {
    case forms::vbKeyLeft:
    case forms::vbKeyRight:
    case forms::vbKeyUp:
    case forms::vbKeyDown: {
        // stepped works out the new place, and moveCursor goes there so that the LX readout is
        // raised as it is for a mouse press.
        const QPointF to = *m_view.stepped(keyCode, m_data.depth);
        moveCursor(float(to.x()), float(to.y()));
        break;
    }
    case forms::vbKeyReturn: takeCursor(); break;
    case forms::vbKeyEscape:
        // Each press of Escape ends one thing: the open polygon first, then the zoom, then the
        // profile. With none of them on, the key is left for others.
        if (m_view.polygonMode)
            closePolygon();
        else if (m_zoomView)
            closeZoom();
        else if (m_view.profile)
            ProfilingOff();
        else
            return;
        break;
    case forms::vbKeyPageUp: page(1); break;
    case forms::vbKeyPageDown: page(-1); break;
    default:
        if (ctrl && keyCode == 'P')
            raisePrintPage();
        else if (ctrl && keyCode == 'T')
            raisePrintPointPage();
        else if (ctrl && keyCode == 'Z')
            raisePrintZoomPage();
        else
            return;
    }
    // Only a key that was used gets here. Setting it to 0 tells the sender of KeyDown that it has
    // been dealt with, while the early returns leave it unchanged.
    keyCode = 0;
}

} // namespace tarrant

#include "moc_tarrantctrl.cpp"
