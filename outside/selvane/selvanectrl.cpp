/*
 * Turns A-scan traces into a coloured attenuation map and lets the user measure, filter, mark and
 * print it. askForSettings collects geometry and gate settings from event handlers; DrawIndication
 * then reads a trace with those settings, compares it with the reference and stores the dB value
 * in a grid cell. Pictures, region and points are read back from that grid. m_data is what goes to
 * and comes from files, while cursor, filter, region and selection are view state beside it. Mouse
 * and keys act only while the control is active and end in the same methods that move the cursor
 * or take a point.
 */
#include "selvanectrl.h"

#include <outside/mapimaging/printing.h>
#include <outside/corvex2006/interface/probeobject.h>

#include <com/dispatch.h>

#include <com/error.h>
#include <forms/form.h>
#include <forms/vbconst.h>

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace selvane {

namespace {

const QSize kNormalSize(400, 300), kZoomedSize(640, 480), kShapeSize(160, 120), kReportSize(640, 420);
constexpr int kMargin = 4, kStrip = 14;

// Gives at most six significant digits without trailing zeros: 12.50 becomes 12.5, and 1234567
// becomes 1.23457e+06.
QString number(float v) { return QString::number(double(v), 'g', 6); }

} // namespace

SelvaneCtrl::SelvaneCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : MapCtrl(form, name, container, kNormalSize, kZoomedSize, kShapeSize), ControlWithObject(*this)
{
    connect(this, &Control::KeyDown, this, &SelvaneCtrl::keyDown);
}

SelvaneCtrl::~SelvaneCtrl() = default;

// ---- pictures ----------------------------------------------------------------------

mapimaging::GridPlacement SelvaneCtrl::placement(QSize size) const
{
    // Three margins and the strip come off the height: above the map, between map and strip, and
    // below the strip. A 400 by 300 picture leaves a map area of 392 by 274. The floor of 1 keeps
    // the area from being empty in a tiny picture. Drawing and mouse hits both use this placement,
    // so they agree on where a cell lies.
    const QRect area(kMargin, kMargin, std::max(1, size.width() - 2 * kMargin),
                     std::max(1, size.height() - 3 * kMargin - kStrip));
    return {area, m_data.grid};
}

QRgb SelvaneCtrl::colourAt(float db) const
{
    if (m_roi) {
        // The scale spans the readings of the region.
        const auto [low, high] = *m_roi;
        const float span = high - low;
        // The region's highest reading goes to t = 0 and its lowest to t = 1. With a region of -20
        // to -4, a reading of -12 gives t = 0.5 and is coloured as -20. A region with a single
        // value has no span and takes t = 0. Readings outside the region fall beyond the scale's
        // ends, where scaleEntry holds them.
        const float t = span > 0 ? (high - db) / span : 0;
        db = m_data.colouring.mode == ModePositiveDb ? kScaleDb * (1 - t) : -kScaleDb * t;
    }
    return colourOf(m_data.colouring, db);
}

// An empty result means there is no colour for the cell, either because it has no reading or
// because the filter hides it. The filter compares the stored reading, before colourAt stretches
// it to the region.
std::optional<QRgb> SelvaneCtrl::cellColour(int col, int row) const
{
    const auto db = m_data.grid.value(col, row);
    if (!db)
        return std::nullopt;
    // The filter hides what is attenuated beyond its level.
    if (m_filter && (m_data.colouring.mode == ModePositiveDb ? *db > *m_filter : *db < *m_filter))
        return std::nullopt;
    return colourAt(*db);
}

void SelvaneCtrl::drawPicture(QPainter& p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const mapimaging::GridPlacement place = placement(size);
    p.setPen(Qt::black);
    p.drawRect(place.area().adjusted(-1, -1, 0, 0));
    mapimaging::drawCells(p, place, m_data.grid.cols(), m_data.grid.rows(),
                          [this](int c, int r) { return cellColour(c, r); });
    // The scale strip below the map, its start on the left.
    const QRect strip(kMargin, size.height() - kMargin - kStrip, size.width() - 2 * kMargin, kStrip);
    for (int x = 0; x < strip.width(); ++x) {
        const float t = strip.width() > 1 ? float(x) / float(strip.width() - 1) : 0;
        const float db = m_data.colouring.mode == ModePositiveDb ? kScaleDb * t : -kScaleDb * t;
        // The strip asks colourOf directly instead of colourAt, so it keeps showing the full 40 dB
        // scale while a region is on.
        p.setPen(QColor(colourOf(m_data.colouring, db)));
        p.drawLine(strip.left() + x, strip.top(), strip.left() + x, strip.bottom());
    }
}

void SelvaneCtrl::drawMarks(QPainter& p, QSize size, std::optional<int> onlyPoint) const
{
    const mapimaging::GridPlacement place = placement(size);
    std::vector<QPointF> numbered;
    // onlyPoint is a zero-based index into the points; without it they are all passed on.
    for (size_t i = 0; i < m_data.points.size(); ++i)
        if (!onlyPoint || int(i) == *onlyPoint)
            numbered.emplace_back(m_data.points[i].l, m_data.points[i].x);
    mapimaging::drawMarks(p, [&](QPointF lx) { return place.pixelOf(lx); }, m_marks, numbered, !onlyPoint);
}

void SelvaneCtrl::drawOverlay(QPainter& p, QSize size) const { drawMarks(p, size, std::nullopt); }

void SelvaneCtrl::drawMap(QPainter& p, QSize size, std::optional<int> onlyPoint) const
{
    drawPicture(p, size);
    drawMarks(p, size, onlyPoint);
}

// Drawn at the current picture size, whereas mapImage and reportImage use fixed sizes that don't
// follow the view.
QImage SelvaneCtrl::viewImage() const
{
    const QSize size = pictureSize();
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    drawMap(p, size, std::nullopt);
    return img;
}

QImage SelvaneCtrl::mapImage() const
{
    QImage img(kNormalSize, QImage::Format_RGB32);
    QPainter p(&img);
    drawMap(p, kNormalSize, std::nullopt);
    return img;
}

QImage SelvaneCtrl::reportImage() const
{
    QImage img(kReportSize, QImage::Format_RGB32);
    QPainter p(&img);
    drawMap(p, kReportSize, std::nullopt);
    return img;
}


void SelvaneCtrl::paintRealShape(QPainter& p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, m_shapeCaption);
}

int32_t SelvaneCtrl::ReadingCount() const
{
    const auto& v = m_data.grid.values();
    // NaN stands for a cell without a reading, so such cells aren't counted.
    return int32_t(std::count_if(v.begin(), v.end(), [](float f) { return !std::isnan(f); }));
}

// ---- colourings --------------------------------------------------------------------

void SelvaneCtrl::setColours(const char* member, int16_t mode, int16_t numberOfColors, int16_t originLength,
                             int16_t interval)
{
    // The log gets the arguments as they were passed, before they are clamped.
    m_log.add(QString::fromLatin1(member), numberOfColors, originLength, interval);
    Colouring& c = m_data.colouring;
    c.mode = mode;
    // Out-of-range arguments are corrected rather than refused: 300 colours become 255, and an
    // interval of 0 becomes 1.
    c.numberOfColors = std::clamp<int16_t>(numberOfColors, 2, 255);
    c.origin = std::clamp<int16_t>(originLength, 1, 255);
    c.interval = std::clamp<int16_t>(interval, 1, 255);
    InvalidateControl();
    emit ColorModeChanged();
}

void SelvaneCtrl::SetColorsDefault(int16_t n, int16_t o, int16_t i) { setColours("SetColorsDefault", ModePseudo, n, o, i); }
void SelvaneCtrl::SetColorsDefault2(int16_t n, int16_t o, int16_t i) { setColours("SetColorsDefault2", ModePseudo2, n, o, i); }
void SelvaneCtrl::SetColorsThermal(int16_t n, int16_t o, int16_t i) { setColours("SetColorsThermal", ModeThermal, n, o, i); }
void SelvaneCtrl::SetColorsGray(int16_t n, int16_t o, int16_t i) { setColours("SetColorsGray", ModeGray, n, o, i); }
void SelvaneCtrl::SetColorsDefault3(int16_t n, int16_t o, int16_t i) { setColours("SetColorsDefault3", ModePositiveDb, n, o, i); }
// Going through SetColorsDefault3 means that the log shows that name for both aliases.
void SelvaneCtrl::SetColorsPositive(int16_t n, int16_t o, int16_t i) { SetColorsDefault3(n, o, i); }
void SelvaneCtrl::SetColorsPlain(int16_t n, int16_t o, int16_t i) { SetColorsDefault3(n, o, i); }

// ---- acquisition -------------------------------------------------------------------

void SelvaneCtrl::askForSettings()
{
    // Handlers write into copies by reference. A value that no handler changes keeps its present
    // setting, and m_data stays as it was until the requests have been raised.
    Geometry g = m_data.geometry;
    emit GeometryRequest(g.base, g.width, g.scanIndex, g.inch);
    Settings s = m_data.settings;
    emit SettingsRequest(s.rf, s.displayDelay, s.range, s.count, s.velocity, s.probeDelay, s.aStart, s.aWidth,
                         s.threshold);
    // Handlers fill this buffer through the span during the call. It is kept only if they also set
    // the flag; otherwise the stored curve is empty.
    std::vector<int16_t> points(size_t(kDacPoints), 0);
    int16_t has = 0;
    int16_t curve = 0;
    emit DacRequest(has, curve, std::span<int16_t>(points));
    std::array<int32_t, 3> host{};
    emit HostWindowRequest(host[0], host[1], host[2]);
    m_log.add(QStringLiteral("Requests answered"), g.base, g.width, g.scanIndex, g.inch, int(has));

    // Readings survive a repeated request as long as base, width and scan index are unchanged. A
    // change of the inch flag alone doesn't reset the grid.
    const bool newGrid = g.base != m_data.geometry.base || g.width != m_data.geometry.width
                         || g.scanIndex != m_data.geometry.scanIndex;
    m_data.geometry = g;
    m_data.settings = s;
    m_data.dac = {has, curve, has ? std::move(points) : std::vector<int16_t>{}};
    m_hostWindow = host;
    if (newGrid)
        m_data.resetGrid();
    InvalidateControl();
    tellProbe(false);
}

void SelvaneCtrl::tellProbe(bool offMap)
{
    const Geometry& g = m_data.geometry;
    const QString unit = g.inch ? QStringLiteral("in") : QStringLiteral("mm");
    // With base 300 and width 50 in millimetres the note reads "attenuation map: L 0 … 300, X 0 …
    // 50 mm". offMap is handed on with the text.
    m_note.tell(QStringLiteral("attenuation map: L 0 \u2026 %1, X 0 \u2026 %2 %3").arg(number(g.base), number(g.width), unit),
                offMap);
}

void SelvaneCtrl::ResetImage()
{
    m_log.add(QStringLiteral("ResetImage"));
    m_data.resetGrid();
    // Without a reference, the next valid trace with an echo sets a new one in DrawIndication.
    m_data.reference = 0;
    m_data.points.clear();
    m_selected = -1;
    InvalidateControl();
}

void SelvaneCtrl::ClearImage()
{
    m_log.add(QStringLiteral("ClearImage"));
    // Unlike ResetImage, this keeps the reference, so later readings are compared with the same
    // echo as before.
    m_data.grid.clearAll();
    m_data.points.clear();
    m_selected = -1;
    InvalidateControl();
}

void SelvaneCtrl::DrawIndication(float& X, float& L, bool Valid, std::span<const int16_t> Trace)
{
    // A short trace is refused before anything is logged or changed. A longer one is accepted, but
    // only its first 401 points are read.
    if (Trace.size() < size_t(kTracePoints))
        throw com::Error(9);
    m_log.add(QStringLiteral("DrawIndication"), X, L, Valid);
    // An invalid indication leaves its entry in the log and nothing else: no cell, no reference
    // and no readout.
    if (!Valid)
        return;
    const std::span<const int16_t> trace = Trace.first(size_t(kTracePoints));
    const std::optional<double> echo = echoLevel(trace, m_data.settings);
    // The first echo found becomes the reference and stays so until ResetImage or a load replaces
    // it. Traces without an echo leave it unset.
    if (echo && m_data.reference <= 0)
        m_data.reference = float(*echo);
    // An echo under the threshold is read at its height all the same: the
    // less of the beam lies on sound wall, the weaker the back wall, down to
    // the noise.
    const float db = attenuationDb(echo ? echo : gateLevel(trace, m_data.settings), m_data.reference);
    // The arguments arrive as X, L but the grid is asked for L, X. Off the grid nothing is stored;
    // the probe note is flagged and the readout event is still raised.
    if (const auto cell = m_data.grid.cellOf(L, X)) {
        m_data.grid.set(cell->x(), cell->y(), db);
        // Only the cell is drawn again.
        const mapimaging::GridPlacement place = placement(pictureSize());
        const QRect r = place.cellRect(cell->x(), cell->y());
        updatePicture(r, [&](QPainter& p) {
            mapimaging::redrawCells(p, place, r, Qt::white, [this](int c, int row) { return cellColour(c, row); });
        });
        tellProbe(false);
    } else {
        tellProbe(true);
    }
    emit AmplitudeReadout(L, X, db);
}

vb::Bool SelvaneCtrl::AppendDataToFile(QString& Path)
{
    // Only the payload of m_data is written, so filter, region, cursor and selection don't go into
    // the file. A failed append is returned as False, not raised as an error.
    const bool ok = mapimaging::appendBlock(Path, kBlockKind, m_data.payload());
    m_log.add(QStringLiteral("AppendDataToFile"), Path, ok);
    return vb::Bool(ok);
}

void SelvaneCtrl::emptyControl()
{
    m_data = ShadowMap{};
    m_marks = mapimaging::Marking{};
    m_filter.reset();
    m_roi.reset();
    m_selected = -1;
}

vb::Bool SelvaneCtrl::LoadFromFile(QString& FileName, int32_t& Offset)
{
    const auto payload = mapimaging::readBlock(FileName, Offset, kBlockKind);
    std::optional<ShadowMap> loaded = payload ? ShadowMap::fromPayload(*payload) : std::nullopt;
    m_log.add(QStringLiteral("LoadFromFile"), FileName, Offset, loaded.has_value());
    // The file has been read and parsed by now, and the old map is dropped whether or not that
    // worked. A failed load therefore leaves an empty control and returns False.
    emptyControl();
    if (loaded)
        m_data = std::move(*loaded);
    InvalidateControl();
    return vb::Bool(loaded.has_value());
}

// ---- post-processing ---------------------------------------------------------------

float SelvaneCtrl::dbAt(QPointF lx) const
{
    // The point carries L in x() and X in y(). A place off the grid and a cell without a reading
    // both give -40.
    const auto cell = m_data.grid.cellOf(float(lx.x()), float(lx.y()));
    const auto v = cell ? m_data.grid.value(cell->x(), cell->y()) : std::nullopt;
    return v.value_or(-kScaleDb);
}

void SelvaneCtrl::moveCursor(float l, float x)
{
    m_marks.moveCursor(l, x, m_data.grid);
    InvalidateControl();
}

void SelvaneCtrl::takeCursor()
{
    // The earlier points are copied first because take() may change the list, and the second
    // reading needs the first point.
    const std::vector<QPointF> before = m_marks.measurePoints;
    const auto point = m_marks.take();
    InvalidateControl();
    if (!point)
        return;
    const auto along = [&](QPointF p) { return float(point->kind == MeasureLength ? p.x() : p.y()); };
    // The first point reads its place, the second the distance between the two.
    const float value = point->second && !before.empty() ? std::abs(along(point->at) - along(before.front()))
                                                         : along(point->at);
    emit MeasureReadout(point->kind, point->second, value);
}

void SelvaneCtrl::Measure(int32_t Kind)
{
    m_log.add(QStringLiteral("Measure"), Kind);
    // The call is logged even when its kind is refused with error 5; a measurement already running
    // is then left as it is.
    if (Kind != MeasureLength && Kind != MeasureWidth)
        throw com::Error(5);
    m_marks.startMeasure(Kind);
    InvalidateControl();
    emit ReadoutCleared();
}

void SelvaneCtrl::EndProcessing()
{
    m_log.add(QStringLiteral("EndProcessing"));
    m_marks.measureKind.reset();
    m_marks.measurePoints.clear();
    // Only a polygon still being drawn is thrown away. With polygon mode off, the polygon stays as
    // it is, and filter and region aren't touched.
    if (m_marks.polygonMode) {
        m_marks.polygonMode = false;
        m_marks.polygon.clear();
    }
    InvalidateControl();
    emit ReadoutCleared();
}

void SelvaneCtrl::CustomFilter()
{
    m_log.add(QStringLiteral("CustomFilter"));
    // Starts half way along the scale; Page Up and Page Down move it.
    setFiltrationLevel(m_data.colouring.mode == ModePositiveDb ? kScaleDb / 2 : -kScaleDb / 2);
}

void SelvaneCtrl::setFiltrationLevel(float db)
{
    // The level is held to -40…0, or to 0…40 on the positive scale. At an end, a further step
    // leaves it unchanged but still raises FiltrationChanged.
    m_filter = std::clamp(db, m_data.colouring.mode == ModePositiveDb ? 0 : -kScaleDb,
                          m_data.colouring.mode == ModePositiveDb ? kScaleDb : 0);
    InvalidateControl();
    emit FiltrationChanged();
}

void SelvaneCtrl::AmplitudeFilterOff()
{
    m_log.add(QStringLiteral("AmplitudeFilterOff"));
    // An empty level, unlike a level of 0, hides nothing. It also makes Page Up and Page Down do
    // nothing until CustomFilter sets a level again.
    m_filter.reset();
    InvalidateControl();
    emit FiltrationChanged();
}

void SelvaneCtrl::PolygonOn()
{
    m_log.add(QStringLiteral("PolygonOn"));
    m_marks.startPolygon();
    InvalidateControl();
}

void SelvaneCtrl::closePolygon()
{
    const auto closed = m_marks.closePolygon();
    InvalidateControl();
    if (closed == false)
        emit Warning();
}

// The event carries Visual Basic's True, which is -1, and 0 for False.
void SelvaneCtrl::setBusy(bool busy) { emit ModeChanged(busy ? -1 : 0); }

void SelvaneCtrl::RoiOn()
{
    m_log.add(QStringLiteral("RoiOn"));
    setBusy(true);
    // The range is taken once, here. Readings drawn later don't widen it until RoiOn is called
    // again.
    const auto range = m_data.grid.rangeWithin(m_marks.area());
    // Without readings in the area the region becomes -40 to 0, which leaves colours on the
    // attenuation scales as they were: -10 gives t = 0.25 and maps back to -10.
    m_roi = range ? range : std::optional<std::pair<float, float>>(std::pair{-kScaleDb, 0.0f});
    InvalidateControl();
    setBusy(false);
    emit RoiChanged();
}

void SelvaneCtrl::RoiOff()
{
    m_log.add(QStringLiteral("RoiOff"));
    setBusy(true);
    m_roi.reset();
    InvalidateControl();
    setBusy(false);
    emit RoiChanged();
}

void SelvaneCtrl::SetTofPoint()
{
    m_log.add(QStringLiteral("SetTofPoint"));
    // An eleventh point is ignored without an error, and no change event is raised.
    if (m_data.points.size() >= size_t(kMaxTofPoints))
        return; // at most ten
    // The dB value is copied with the place, so later readings in that cell don't alter the point.
    m_data.points.push_back({float(m_marks.cursor.x()), float(m_marks.cursor.y()), dbAt(m_marks.cursor)});
    InvalidateControl();
    emit TofPointsChanged();
}

void SelvaneCtrl::ClearLastTofPoint()
{
    m_log.add(QStringLiteral("ClearLastTofPoint"));
    if (m_data.points.empty())
        return;
    m_data.points.pop_back();
    // With three points and index 2 selected, removing the last leaves two, and 2 no longer names
    // a point. A lower selection is kept.
    if (m_selected >= int(m_data.points.size()))
        m_selected = -1;
    InvalidateControl();
    emit TofPointsChanged();
}

void SelvaneCtrl::ClearAllTofPoints()
{
    m_log.add(QStringLiteral("ClearAllTofPoints"));
    m_data.points.clear();
    m_selected = -1;
    InvalidateControl();
    emit TofPointsChanged();
}

const TofPoint& SelvaneCtrl::pointAt(int16_t index) const
{
    // Indexes start at 0. GetTofPoint, SelectPoint and raisePrintPointPage rely on this check and
    // pass error 9 on to their caller.
    if (index < 0 || index >= int16_t(m_data.points.size()))
        throw com::Error(9);
    return m_data.points[size_t(index)];
}

void SelvaneCtrl::GetTofPoint(int16_t Index, float& L, float& X, float& A) const
{
    const TofPoint& p = pointAt(Index);
    L = p.l;
    X = p.x;
    A = p.db;
}

void SelvaneCtrl::SelectPoint(int16_t Index)
{
    m_log.add(QStringLiteral("SelectPoint"), Index);
    // Called for its check alone: if it throws, the earlier selection stays.
    pointAt(Index);
    m_selected = Index;
}

com::Ref<com::IPicture> SelvaneCtrl::PointPicture() const
{
    // Without a valid selection the caller gets an empty reference, not an error.
    if (m_selected < 0 || m_selected >= int(m_data.points.size()))
        return {};
    QImage img(kNormalSize, QImage::Format_RGB32);
    QPainter p(&img);
    drawMap(p, kNormalSize, m_selected);
    // Painting has to be finished before the image is made into a picture, since the painter would
    // otherwise still be active on it.
    p.end();
    return com::makePicture(img);
}

com::Ref<com::IPicture> SelvaneCtrl::MapPicture() const { return com::makePicture(mapImage()); }

// The depth region the map images: where and how wide the gate is that it
// takes the back-wall echo from (the start and width it was given with the
// settings, in the file's unit), kept with the scan.
float SelvaneCtrl::ReportValueF() const { return m_data.settings.aStart; }

float SelvaneCtrl::ReportValueG() const { return m_data.settings.aWidth; }

// ---- printing ----------------------------------------------------------------------

void SelvaneCtrl::PrintView(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintView"), hDC);
    mapimaging::printImage(hDC, viewImage());
}

void SelvaneCtrl::GetPrintSize(int16_t& Width, int16_t& Height)
{
    // This is the size reportImage draws at, so a caller can lay out its page before PrintReport.
    Width = int16_t(kReportSize.width());
    Height = int16_t(kReportSize.height());
    m_log.add(QStringLiteral("GetPrintSize"), Width, Height);
}

void SelvaneCtrl::PrintReport(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintReport"), hDC);
    mapimaging::printImage(hDC, reportImage(), false);
}

void SelvaneCtrl::raisePrintPage() { emit PrintPage(); }

void SelvaneCtrl::raisePrintPointPage(int16_t index)
{
    const TofPoint& p = pointAt(index);
    // The values are L, X and dB separated by semicolons, for example "12.5;3;-6".
    const QString values = number(p.l) + u';' + number(p.x) + u';' + number(p.db);
    emit PrintPointPage(index, values);
    emit PrintPoint(index, values);
}

// ---- mouse and keys ----------------------------------------------------------------

void SelvaneCtrl::OnMousePress(QMouseEvent* e)
{
    if (!m_active || e->button() != Qt::LeftButton)
        return;
    const mapimaging::GridPlacement place = placement(pictureSize());
    // A press in the margins or on the strip gives no map position and leaves the cursor where it
    // was.
    if (const auto at = place.pointAt(e->position().toPoint()))
        moveCursor(float(at->x()), float(at->y()));
}

void SelvaneCtrl::OnMouseRelease(QMouseEvent* e)
{
    // The point taken is the cursor's, not the place of the release, which only has to lie inside
    // the map area.
    if (m_active && e->button() == Qt::LeftButton && placement(pictureSize()).area().contains(e->position().toPoint()))
        takeCursor();
}

void SelvaneCtrl::keyDown(int& keyCode, int shift)
{
    if (!m_active)
        return;
    const bool ctrl = shift & forms::vbCtrlMask;
    // The sign makes Page Up hide more on both kinds of scale: -20 goes to -19 on an attenuation
    // scale, and 20 goes to 19 on the positive one.
    const float step = m_data.colouring.mode == ModePositiveDb ? -1.0f : 1.0f;
    switch (keyCode) {
    case forms::vbKeyLeft:
    case forms::vbKeyRight:
    case forms::vbKeyUp:
    case forms::vbKeyDown: {
        // The result is dereferenced without a check because stepped is asked here only for the
        // four arrow keys.
        const QPointF to = *m_marks.stepped(keyCode, m_data.grid);
        moveCursor(float(to.x()), float(to.y()));
        break;
    }
    case forms::vbKeyReturn: takeCursor(); break;
    case forms::vbKeyEscape:
        // Outside polygon mode Escape is left alone, so its key code passes on unchanged.
        if (!m_marks.polygonMode)
            return;
        closePolygon();
        break;
    case forms::vbKeyPageUp:
        if (!m_filter)
            return;
        setFiltrationLevel(*m_filter + step);
        break;
    case forms::vbKeyPageDown:
        if (!m_filter)
            return;
        setFiltrationLevel(*m_filter - step);
        break;
    default:
        // Ctrl+T prints the selected point or, with none selected, the last one added. Without
        // points it counts as an unused key.
        if (ctrl && keyCode == 'P')
            raisePrintPage();
        else if (ctrl && keyCode == 'T' && !m_data.points.empty())
            raisePrintPointPage(int16_t(m_selected >= 0 ? m_selected : int(m_data.points.size()) - 1));
        else
            return;
    }
    // Reached only when the key was used. Zero is the form convention for a consumed key; the
    // early returns above keep the code for other handling.
    keyCode = 0;
}

} // namespace selvane

#include "moc_selvanectrl.cpp"
