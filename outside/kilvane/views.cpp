/*
 * Paints a thickness map as coloured cells with bars for one axis beneath, and a few smaller
 * pictures of the same data. ViewLayout splits the area, and colourOf gives cells and bars their
 * colour or hides them under the depth filter. drawViews paints cells and bars first, captions and
 * marks over them. After a reading, changedByReading names the stale rectangles and redrawViews
 * repaints one such area; both paths share drawBars, so a partial repaint shows the same bars as a
 * full one.
 */
#include "views.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kilvane {

using mapimaging::drawCaption;
using mapimaging::drawCross;
using mapimaging::GridPlacement;
using mapimaging::MapGrid;

namespace {

constexpr int kMargin = 4, kCaption = 14;
const QColor kBackground(236, 236, 236);

// The thickness of one L column (side) or X row (end) of the small view:
// the thinnest of it, or the one on the section through the last reading.
std::optional<float> profileAt(const MapData& d, int32_t view, bool section, int i)
{
    const MapGrid& g = d.grid;
    const bool side = view == 0;
    const int across = side ? g.rows() : g.cols();
    if (section) {
        // Without a reading yet the section is the whole column.
        if (const auto last = g.cellOf(float(d.lastReading.x()), float(d.lastReading.y())))
            return side ? g.value(i, last->y()) : g.value(last->x(), i);
    }
    // Empty cells are passed over, so the result is nothing only when the whole line holds no
    // reading; of 7, empty and 5 it is 5.
    std::optional<float> out;
    for (int j = 0; j < across; ++j) {
        const auto v = side ? g.value(i, j) : g.value(j, i);
        if (v && (!out || *v < *out))
            out = v;
    }
    return out;
}

int profileCount(const MapData& d, int32_t view) { return view == 0 ? d.grid.cols() : d.grid.rows(); }

// The bars i0 … i1 of the small view. Thickness runs down from the surface to
// the bottom of the colour range.
void drawBars(QPainter& p, const QRect& small, const MapData& d, const ViewState& s, int i0, int i1)
{
    // The floor keeps the division below defined when the colour range is zero. With mapDepth 0,
    // mapThick 20 and a view 100 pixels high, a thickness of 5 gives a bar of 25 pixels.
    const double full = std::max(1e-3, double(s.mapDepth) + s.mapThick);
    const int n = profileCount(d, s.smallView);
    for (int i = std::max(0, i0); i <= std::min(n - 1, i1); ++i) {
        const auto t = profileAt(d, s.smallView, s.sectionView, i);
        if (!t)
            continue;
        const auto colour = colourOf(*t, d, s);
        if (!colour)
            continue;
        const QRect strip = mapimaging::stripRect(small, i, n);
        const int h = int(std::clamp(*t / full, 0.0, 1.0) * small.height());
        p.fillRect(QRect(strip.left(), small.top(), strip.width(), std::max(1, h)), QColor(*colour));
    }
}

void drawMarks(QPainter& p, const ViewLayout& layout, const ViewState& s, const MapData& d)
{
    p.setPen(QPen(Qt::black, 1));
    for (const QPointF& sp : d.scanPoints)
        drawCross(p, layout.topPixel(float(sp.y()), float(sp.x())), 3);
    std::vector<QPointF> numbered;
    for (const MeasuringPoint& m : s.points)
        numbered.emplace_back(m.l, m.x);
    mapimaging::drawMarks(p, [&](QPointF lx) { return layout.topPixel(float(lx.x()), float(lx.y())); }, s, numbered);
}

} // namespace

// Keeps a reference to the grid, so the MapData must outlive the layout.
ViewLayout::ViewLayout(QSize size, const MapData& data, bool zoomedTop) : grid_(data.grid)
{
    const int w = std::max(10, size.width() - 2 * kMargin);
    if (zoomedTop) {
        top_ = QRect(kMargin, kCaption, w, std::max(10, size.height() - kCaption - kMargin));
        // small_ stays a default, empty QRect, which the drawing functions test to leave the small
        // view out.
        return;
    }
    // The top view takes three fifths of what the two captions and the bottom margin leave. A
    // height of 200 leaves 168: the top view gets rows 14 to 113, the small view 68 rows from 128
    // on.
    const int avail = std::max(20, size.height() - 2 * kCaption - kMargin);
    const int topH = avail * 3 / 5;
    top_ = QRect(kMargin, kCaption, w, topH);
    small_ = QRect(kMargin, top_.bottom() + 1 + kCaption, w, avail - topH);
}

QPoint ViewLayout::topPixel(float l, float x) const { return topPlacement().pixelOf(QPointF(l, x)); }

std::optional<QPointF> ViewLayout::topAt(QPoint px) const { return topPlacement().pointAt(px); }

std::optional<QRgb> colourOf(float thickness, const MapData& data, const ViewState& s)
{
    if (s.depthFilter && thickness > *s.depthFilter)
        return std::nullopt;
    return mapimaging::toQRgb(data.palette[size_t(mapimaging::colourOfStep(mapimaging::paletteStep(thickness, s.mapDepth, s.mapThick)))]);
}

void drawViewsPicture(QPainter& p, QSize size, const MapData& d, const ViewState& s)
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const ViewLayout layout(size, d, s.zoomedTop);
    p.fillRect(layout.topView(), kBackground);
    mapimaging::drawGrid(p, layout.topPlacement(), d.grid, [&](float v) { return colourOf(v, d, s); });
    const QRect small = layout.smallView();
    if (small.isEmpty())
        return;
    p.fillRect(small, kBackground);
    drawBars(p, small, d, s, 0, profileCount(d, s.smallView) - 1);
}

void drawViewsMarks(QPainter& p, QSize size, const MapData& d, const ViewState& s)
{
    const ViewLayout layout(size, d, s.zoomedTop);
    drawCaption(p, layout.topView(), s.captions[0], s.captions[1] + QStringLiteral(" / ") + s.captions[2]);
    drawMarks(p, layout, s, d);
    if (!layout.smallView().isEmpty())
        drawCaption(p, layout.smallView(), s.smallView == 0 ? s.captions[3] : s.captions[4]);
}

void drawViews(QPainter& p, QSize size, const MapData& d, const ViewState& s)
{
    drawViewsPicture(p, size, d, s);
    drawViewsMarks(p, size, d, s);
}

std::vector<QRect> changedByReading(const ViewLayout& layout, const MapData& d, const ViewState& s, QPoint cell,
                                    bool sectionMoved)
{
    std::vector<QRect> out{layout.topPlacement().cellRect(cell.x(), cell.y())};
    const QRect small = layout.smallView();
    if (small.isEmpty())
        return out;
    // Each bar takes its value on the section's line, so a move of that line can change all bars,
    // not just the one at the cell.
    if (s.sectionView && sectionMoved) {
        out.push_back(small);
        return out;
    }
    // Otherwise the reading can alter just the bar of its own column or row. The strip comes from
    // the same stripRect and count as in drawBars, so it covers that bar exactly.
    out.push_back(mapimaging::stripRect(small, s.smallView == 0 ? cell.x() : cell.y(), profileCount(d, s.smallView)));
    return out;
}

void redrawViews(QPainter& p, const ViewLayout& layout, const QRect& area, const MapData& d, const ViewState& s)
{
    const GridPlacement place = layout.topPlacement();
    mapimaging::redrawCells(p, place, area, kBackground, [&](int c, int r) -> std::optional<QRgb> {
        const auto v = d.grid.value(c, r);
        return v ? colourOf(*v, d, s) : std::nullopt;
    });
    const QRect small = layout.smallView();
    if (small.isEmpty())
        return;
    mapimaging::redrawStrips(p, small, area, kBackground, profileCount(d, s.smallView),
                             [&](int first, int last) { drawBars(p, small, d, s, first, last); });
}

QSize zoomSize(const MapData& d)
{
    const int w = 400;
    // The height follows the map's proportions within 40 … 800: 100 columns by 50 rows give 400 x
    // 200, while 200 by 10 would give 20 and is raised to 40.
    return {w, std::clamp(int(std::lround(double(w) * d.grid.rows() / d.grid.cols())), 40, 800)};
}

void drawZoom(QPainter& p, QSize size, const MapData& d, const ViewState& s)
{
    p.fillRect(QRect(QPoint(0, 0), size), kBackground);
    const GridPlacement place(QRect(QPoint(0, 0), size), d.grid);
    mapimaging::drawGrid(p, place, d.grid, [&](float v) { return colourOf(v, d, s); });
    if (!s.depthFilter)
        return;
    p.setPen(QPen(Qt::black, 1));
    // These are the very cells colourOf left visible; the frames come after the grid so that cells
    // do not cover them.
    for (int c = 0; c < d.grid.cols(); ++c)
        for (int r = 0; r < d.grid.rows(); ++r)
            if (const auto v = d.grid.value(c, r); v && *v <= *s.depthFilter)
                p.drawRect(place.cellRect(c, r));
}

QImage pointImage(const MapData& d, const ViewState& s, const MeasuringPoint& point)
{
    QImage img(200, 160, QImage::Format_RGB32);
    img.fill(kBackground);
    QPainter p(&img);
    const auto at = d.grid.cellOf(point.l, point.x);
    // Eleven cells of 200 / 11 = 18 pixels fill 198 of the 200 columns. The middle row starts at
    // 80 - 9 = 71, so rows five away fall outside the 160 pixels of height.
    constexpr int kAround = 5, kPx = 200 / (2 * kAround + 1);
    // A point outside the map still yields an image, with the cross and the text alone. Near an
    // edge the loops ask for indices beyond the grid, which value must answer with nothing.
    if (at) {
        for (int dc = -kAround; dc <= kAround; ++dc)
            for (int dr = -kAround; dr <= kAround; ++dr)
                if (const auto v = d.grid.value(at->x() + dc, at->y() + dr))
                    if (const auto colour = colourOf(*v, d, s))
                        p.fillRect(QRect((dc + kAround) * kPx, 80 - kPx / 2 + dr * kPx, kPx, kPx), QColor(*colour));
    }
    p.setPen(QPen(Qt::black, 1));
    drawCross(p, QPoint(100, 80), 8);
    p.drawText(QRect(2, 2, 196, 14), Qt::AlignLeft,
               point.thickness ? QString::number(double(*point.thickness), 'f', 2) : QStringLiteral("-"));
    return img;
}

void drawProfile(QPainter& p, QSize size, const MapData& d, const ViewState& s)
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    const auto row = d.grid.cellOf(0, float(s.cursor.y()));
    if (!row)
        return;
    const double full = std::max(1e-3, double(s.mapDepth) + s.mapThick);
    // Empty cells add no point, so the line runs straight across a gap. With 101 columns and a
    // width of 201 the columns stand 2 pixels apart; the max keeps a single column from dividing
    // by zero.
    QPolygonF line;
    for (int c = 0; c < d.grid.cols(); ++c)
        if (const auto v = d.grid.value(c, row->y()))
            line << QPointF(double(c) * (size.width() - 1) / std::max(1, d.grid.cols() - 1),
                            std::clamp(*v / full, 0.0, 1.0) * (size.height() - 1));
    p.setPen(QPen(Qt::blue, 1));
    p.drawPolyline(line);
}

void drawRealShape(QPainter& p, QSize size, const MapData& d, const QString& caption)
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(QPen(Qt::black, 2));
    const QRect area(10, 20, size.width() - 20, size.height() - 30);
    const auto range = d.grid.range();
    const double nominal = std::max(1e-3, double(d.geometry.depth) + d.geometry.thick);
    // Without a reading the nominal wall is drawn, taken from the geometry and not from the colour
    // range.
    const double thinnest = range ? range->first : nominal;
    if (d.curvature.curved && d.curvature.radius > 0) {
        // The pipe's outline and, inside it, the thinnest wall found.
        const int r = std::min(area.width(), area.height()) / 2;
        p.drawEllipse(area.center(), r, r);
        // The gap between the circles is the wall to scale: radius 100, thinnest 20 and r 50 give
        // inner 40. A wall as thick as the radius or thicker closes the inner circle to a point.
        const int inner = int(r * std::clamp(1 - thinnest / d.curvature.radius, 0.0, 1.0));
        p.setPen(QPen(Qt::red, 1));
        p.drawEllipse(area.center(), inner, inner);
    } else {
        const int h = int(area.height() * std::clamp(thinnest / nominal, 0.0, 1.0));
        p.drawRect(QRect(area.left(), area.top(), area.width(), std::max(1, h)));
    }
    p.setPen(Qt::black);
    p.drawText(QRect(2, 2, size.width() - 4, 16), Qt::AlignHCenter, caption);
}

} // namespace kilvane
