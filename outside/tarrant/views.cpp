/*
 * Paints the map's views from the depth and amplitude grids of a scan and the current view state.
 * ViewLayout splits the window into a top and a small view; cellColour then decides for a grid
 * cell whether it shows and in which colour, and the top view, the depth bars and the point
 * picture all ask it, so a filter acts on them alike. Picture and marks are separate passes, so
 * that after a reading changedByReading can name the stale rectangles and redrawViews can paint
 * those again. drawRealShape reads the grids directly and ignores the view state.
 */
#include "views.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarrant {

using mapimaging::drawCaption;
using mapimaging::drawCross;
using mapimaging::GridPlacement;
using mapimaging::MapGrid;

namespace {

constexpr int kMargin = 4, kCaptionHeight = 14; // the core's captions are as high
// Shared by the first drawing and redrawViews, so a repainted part matches its surroundings.
const QColor kBackground(224, 228, 236);
// The amplitude scale of the colours: +12 dB takes the first, -12 dB the last.
constexpr float kTopDb = 12, kDbSpan = 24;

int colourSteps(const ScanData& d) { return int(d.colouring.table.size()); }

// The bars i0 … i1 of a side (L across) or end (X across) view: each reading
// a short bar at its depth.
void drawDepthBars(QPainter& p, const QRect& area, bool side, const ScanData& d, const ViewState& s, int i0, int i1)
{
    // Bars are coloured by cellColour, so a cell hidden in the top view has no bar here either.
    // With sectionView on, the one line through the last reading is drawn, and nothing when that
    // reading lies in no cell.
    const MapGrid& g = d.depth;
    const int n = side ? g.cols() : g.rows(), across = side ? g.rows() : g.cols();
    const auto last = g.cellOf(float(d.lastReading.x()), float(d.lastReading.y()));
    // Keeps the division below from meeting a zero extent.
    const double extent = std::max(1e-3f, s.windowExtent);
    // Clipped to the grid, so a caller may pass a range that reaches beyond it.
    for (int i = std::max(0, i0); i <= std::min(n - 1, i1); ++i) {
        const QRect strip = mapimaging::stripRect(area, i, n);
        for (int j = 0; j < across; ++j) {
            if (s.sectionView && (!last || j != (side ? last->y() : last->x())))
                continue;
            const int col = side ? i : j, row = side ? j : i;
            const auto depth = g.value(col, row);
            const auto colour = cellColour(col, row, d, s);
            if (!depth || !colour)
                continue;
            // Readings outside the window stay visible at its upper or lower edge. With start 0,
            // extent 50 and an area 102 pixels high, depth 25 gives f = 0.5 and a bar 50 pixels
            // below the top.
            const double f = std::clamp((*depth - s.windowStart) / extent, 0.0, 1.0);
            // The height less 2 leaves room for the two-pixel bar at f = 1.
            const int y = area.top() + int(f * (area.height() - 2));
            p.fillRect(QRect(strip.left(), y, strip.width(), 2), QColor(*colour));
        }
    }
}

// The section's depth across a side or end view while profiling in depth.
void drawProfileLine(QPainter& p, const QRect& area, const ViewState& s)
{
    // An empty profile compares unequal too, so no line appears without one.
    if (s.profile != ProfileY)
        return;
    const double extent = std::max(1e-3f, s.windowExtent);
    p.setPen(QPen(Qt::white, 1, Qt::DashLine));
    const double f = std::clamp((s.sectionDepth - s.windowStart) / extent, 0.0, 1.0);
    const int y = area.top() + int(f * (area.height() - 1));
    p.drawLine(area.left(), y, area.right(), y);
}

// A side view has one strip per L column, an end view one per X row.
int barCount(const ScanData& d, bool side) { return side ? d.depth.cols() : d.depth.rows(); }

void drawDepthView(QPainter& p, const QRect& area, bool side, const ScanData& d, const ViewState& s)
{
    p.fillRect(area, kBackground);
    drawDepthBars(p, area, side, d, s, 0, barCount(d, side) - 1);
    drawProfileLine(p, area, s);
}

void drawTopMarks(QPainter& p, const ViewLayout& layout, const ViewState& s)
{
    std::vector<QPointF> numbered;
    for (const SetPoint& point : s.points)
        numbered.emplace_back(point.l, point.x);
    // An L,X profile shows the cursor as the two lines through it.
    const bool lines = s.profile == ProfileLX;
    // The marks are kept in L and X, and the lambda maps them to pixels. The cursor is left out
    // here while the profile lines below stand for it.
    mapimaging::drawMarks(p, [&](QPointF lx) { return layout.topPixel(float(lx.x()), float(lx.y())); }, s, numbered,
                          s.cursorShown && !lines);
    if (!s.cursorShown || !lines)
        return;
    const QPoint c = layout.topPixel(float(s.cursor.x()), float(s.cursor.y()));
    const QRect top = layout.topView();
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.drawLine(top.left(), c.y(), top.right(), c.y());
    p.drawLine(c.x(), top.top(), c.x(), top.bottom());
}

void drawTop(QPainter& p, const QRect& area, const ScanData& d, const ViewState& s)
{
    p.fillRect(area, kBackground);
    mapimaging::drawCells(p, GridPlacement(area, d.depth), d.depth.cols(), d.depth.rows(),
                          [&](int c, int r) { return cellColour(c, r, d, s); });
}

} // namespace

// Level 0 gives +12 dB, half of kMaxAmplitudeLevel 0 dB and the full level -12 dB, so a higher
// level lets weaker echoes through.
float amplitudeThreshold(int16_t level) { return float(kTopDb - double(level) / kMaxAmplitudeLevel * kDbSpan); }

// Keeps a reference to the depth grid, so the scan data must outlive the layout.
ViewLayout::ViewLayout(QSize size, const ScanData& data) : grid_(data.depth)
{
    // The minimums keep both views non-empty in a tiny window. A size of 308 x 232 gives w = 300
    // and avail = 200, hence a top view 120 high from y = 14 and a small view 80 high from y =
    // 148, with 4 pixels left below.
    const int w = std::max(10, size.width() - 2 * kMargin);
    const int avail = std::max(20, size.height() - 2 * kCaptionHeight - kMargin);
    const int topH = avail * 3 / 5;
    top_ = QRect(kMargin, kCaptionHeight, w, topH);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    small_ = QRect(kMargin, top_.bottom() + 1 + kCaptionHeight, w, avail - topH);
}

QPoint ViewLayout::topPixel(float l, float x) const { return topPlacement().pixelOf(QPointF(l, x)); }

std::optional<QPointF> ViewLayout::topAt(QPoint px) const { return topPlacement().pointAt(px); }

std::optional<QRgb> cellColour(int col, int row, const ScanData& d, const ViewState& s)
{
    const auto depth = d.depth.value(col, row);
    const auto amplitude = d.amplitude.value(col, row);
    // A cell needs both values, whichever of them gives the colour.
    if (!depth || !amplitude)
        return std::nullopt;
    if (s.depthFilter && *depth > *s.depthFilter)
        return std::nullopt;
    if (s.amplitudeLevel != kNoAmplitudeFilter && *amplitude < amplitudeThreshold(s.amplitudeLevel))
        return std::nullopt;
    // The palette size also sets how thick a section is: with 11 steps and an extent of 50, half a
    // step is 2.5, so a section at 25 keeps depths from 22.5 to 27.5.
    const int steps = colourSteps(d);
    // A Y profile forces the section whatever kind is set, and through cellColour thins out the
    // small view's bars as well.
    const int32_t kind = s.profile == ProfileY ? TopSection : s.topViewKind;
    if (kind == TopDistance)
        return d.colouring.colour(mapimaging::paletteStep(*depth, s.windowStart, s.windowExtent, steps));
    // A section keeps the echoes within half a colour step of its depth.
    if (kind == TopSection && std::abs(*depth - s.sectionDepth) > s.windowExtent / float(2 * (steps - 1)))
        return std::nullopt;
    // The scale runs downwards: +12 dB gives 0, 0 dB gives 12 and -12 dB gives the full span of
    // 24.
    return d.colouring.colour(mapimaging::paletteStep(kTopDb - *amplitude, 0, kDbSpan, steps));
}

// What is painted here must stay in step with redrawViews, which repeats it for a part of the
// picture.
void drawViewsPicture(QPainter& p, QSize size, const ScanData& d, const ViewState& s)
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const ViewLayout layout(size, d);
    drawTop(p, layout.topView(), d, s);
    p.fillRect(layout.smallView(), kBackground);
    const bool side = s.smallView == SideView;
    drawDepthBars(p, layout.smallView(), side, d, s, 0, barCount(d, side) - 1);
}

QRect placeCaptionLine(const ViewLayout& layout)
{
    const QRect top = layout.topView();
    return QRect(top.left(), top.top() - kCaptionHeight, top.width(), kCaptionHeight);
}

void drawViewsMarks(QPainter& p, QSize size, const ScanData& d, const ViewState& s)
{
    const ViewLayout layout(size, d);
    QString place;
    // A negative L in the last reading leaves the place blank.
    if (s.showCoordinate && d.lastReading.x() >= 0)
        place = QStringLiteral("L %1  X %2").arg(d.lastReading.x(), 0, 'f', 1).arg(d.lastReading.y(), 0, 'f', 1);
    drawCaption(p, layout.topView(), s.captions[0], place);
    drawTopMarks(p, layout, s);
    drawProfileLine(p, layout.smallView(), s);
    drawCaption(p, layout.smallView(), s.captions[1]);
}

void drawViews(QPainter& p, QSize size, const ScanData& d, const ViewState& s)
{
    // The picture comes first, as it fills the whole size and would wipe out the marks.
    drawViewsPicture(p, size, d, s);
    drawViewsMarks(p, size, d, s);
}

std::vector<QRect> changedByReading(const ViewLayout& layout, const ScanData& d, const ViewState& s, QPoint cell,
                                    bool sectionMoved)
{
    std::vector<QRect> out{layout.topPlacement().cellRect(cell.x(), cell.y())};
    const QRect small = layout.smallView();
    // A section on another line can alter any bar, so the whole small view is stale; otherwise the
    // strip of the cell's column or row is enough.
    if (s.sectionView && sectionMoved) {
        out.push_back(small);
        return out;
    }
    const bool side = s.smallView == SideView;
    out.push_back(mapimaging::stripRect(small, side ? cell.x() : cell.y(), barCount(d, side)));
    return out;
}

void redrawViews(QPainter& p, const ViewLayout& layout, const QRect& area, const ScanData& d, const ViewState& s)
{
    mapimaging::redrawCells(p, layout.topPlacement(), area, kBackground,
                            [&](int c, int r) { return cellColour(c, r, d, s); });
    const QRect small = layout.smallView();
    const bool side = s.smallView == SideView;
    // The bars get the whole small view, not the stale area, so that depths and strips scale as in
    // the full drawing.
    mapimaging::redrawStrips(p, small, area, kBackground, barCount(d, side),
                             [&](int first, int last) { drawDepthBars(p, small, side, d, s, first, last); });
}

void drawZoomed(QPainter& p, QSize size, int32_t view, const ScanData& d, const ViewState& s)
{
    const QRect all(QPoint(0, 0), size);
    // Any value other than ViewTop and ViewSide draws the end view.
    if (view == ViewTop)
        drawTop(p, all, d, s);
    else
        drawDepthView(p, all, view == ViewSide, d, s);
}

QImage reportImage(const ScanData& d, const ViewState& s)
{
    QImage img(320, 180, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawTop(p, QRect(4, 4, 200, 172), d, s);
    p.setPen(Qt::black);
    // An empty range means there is nothing to show, and the text falls back to a dash.
    const auto depths = d.depth.range();
    const auto amplitudes = d.amplitude.range();
    const QStringList lines{
        QStringLiteral("Ticks %1").arg(d.ticks),
        QStringLiteral("Readings %1").arg(d.readingCount()),
        depths ? QStringLiteral("Depth %1 - %2").arg(depths->first, 0, 'f', 2).arg(depths->second, 0, 'f', 2)
               : QStringLiteral("Depth -"),
        amplitudes ? QStringLiteral("Peak %1 dB").arg(amplitudes->second, 0, 'f', 1) : QStringLiteral("Peak -"),
    };
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(210, 8 + 18 * i, 108, 16), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    return img;
}

QImage pointImage(const ScanData& d, const ViewState& s, const SetPoint& point)
{
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(kBackground);
    QPainter p(&img);
    // Nine cells across 160 pixels make 17 pixels each; at that size the height of 120 holds about
    // seven rows, and the rest is cut off by the image edge.
    constexpr int kAround = 4, kPx = 160 / (2 * kAround + 1);
    // A point off the grid leaves the background with the cross and text.
    if (const auto at = d.depth.cellOf(point.l, point.x)) {
        for (int dc = -kAround; dc <= kAround; ++dc)
            for (int dr = -kAround; dr <= kAround; ++dr)
                if (const auto colour = cellColour(at->x() + dc, at->y() + dr, d, s))
                    p.fillRect(QRect((dc + kAround) * kPx, 60 - kPx / 2 + dr * kPx, kPx, kPx), QColor(*colour));
    }
    p.setPen(QPen(Qt::black, 1));
    drawCross(p, QPoint(80, 60), 8);
    // The test looks at the depth alone, so a point with a depth must carry an amplitude too.
    p.drawText(QRect(2, 2, 156, 14), Qt::AlignLeft,
               point.depth ? QStringLiteral("%1 / %2 dB").arg(*point.depth, 0, 'f', 2).arg(*point.amplitude, 0, 'f', 1)
                           : QStringLiteral("-"));
    return img;
}

void drawRealShape(QPainter& p, QSize size, const ScanData& d, const QString& caption)
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(2, 2, size.width() - 4, 16), Qt::AlignHCenter, caption);
    const QRect area(10, 22, size.width() - 20, size.height() - 30);
    const MapGrid& g = d.depth;
    // The gate's end serves as wall thickness, kept above zero because the flat drawing divides by
    // it.
    const double wall = std::max(1e-3f, d.curvature.gateEnd);
    const double length = double(g.cell()) * g.cols();
    // The strongest echo of each L column, to place in the wall.
    auto echoOfColumn = [&](int c) {
        // The comparison is strict, so the lowest row wins among equal amplitudes. Depth is read
        // without a test, which relies on each cell with an amplitude holding a depth.
        std::optional<std::pair<float, float>> best; // amplitude, depth
        for (int r = 0; r < g.rows(); ++r)
            if (const auto a = d.amplitude.value(c, r); a && (!best || *a > best->first))
                best = std::pair{*a, *d.depth.value(c, r)};
        return best;
    };
    const int steps = colourSteps(d);
    // The scan length becomes an angle, at most a full turn: a length of 100 on a radius of 100
    // spans 1 radian.
    if (d.curvature.curved && d.curvature.radius > 0) {
        // The arc of the base on the object's surface, and the wall below it down to the gate's end.
        const double radius = d.curvature.radius, angle = std::min(length / radius, 2 * std::numbers::pi);
        // A wall thicker than the radius ends at the centre.
        const double inner = std::max(0.0, radius - wall);
        // Fits the full diameter into the width and 1.1 radii into the height. Radius 100 in an
        // area of 400 x 220 gives a scale of 2 either way.
        const double scale = std::min(area.width() / (2 * radius), double(area.height()) / (radius * 1.1));
        // One scaled radius below the top edge, so the crown of the arc touches that edge.
        const QPointF centre(area.center().x(), area.top() + radius * scale);
        // Turned back by half the angle, so the middle of the scan points straight up.
        auto at = [&](double a, double r) {
            return centre + QPointF(std::sin(a - angle / 2) * r * scale, -std::cos(a - angle / 2) * r * scale);
        };
        QPolygonF outer, wallLine;
        for (int i = 0; i <= 48; ++i) {
            outer << at(angle * i / 48, radius);
            wallLine << at(angle * i / 48, inner);
        }
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(outer);
        p.setPen(QPen(Qt::darkGray, 1));
        p.drawPolyline(wallLine);
        // An echo sits at the middle of its column's share of the angle, its depth measured
        // inwards from the surface.
        for (int c = 0; c < g.cols(); ++c)
            if (const auto e = echoOfColumn(c))
                p.fillRect(QRectF(at(angle * (c + 0.5) / g.cols(), radius - e->second) - QPointF(1.5, 1.5),
                                  QSizeF(3, 3)),
                           QColor(d.colouring.colour(mapimaging::paletteStep(kTopDb - e->first, 0, kDbSpan, steps))));
        return;
    }
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(area.topLeft(), area.topRight());
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    for (int c = 0; c < g.cols(); ++c)
        if (const auto e = echoOfColumn(c)) {
            // The half puts the echo in the middle of its column: with 10 columns on 300 pixels
            // the first lies 15 from the left. Depths beyond the wall are held at its lower line.
            const QPointF at(area.left() + area.width() * (c + 0.5) / g.cols(),
                             area.top() + area.height() * std::clamp(e->second / wall, 0.0, 1.0));
            p.fillRect(QRectF(at - QPointF(1.5, 1.5), QSizeF(3, 3)),
                       QColor(d.colouring.colour(mapimaging::paletteStep(kTopDb - e->first, 0, kDbSpan, steps))));
        }
}

} // namespace tarrant
