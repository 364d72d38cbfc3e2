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

// One thickness per L column (side) or X row (end): the thinnest of the
// column, or the one on the section through the last reading.
std::vector<std::optional<float>> profileOf(const MapData& d, int32_t view, bool section)
{
    const MapGrid& g = d.grid;
    const bool side = view == 0;
    const int n = side ? g.cols() : g.rows(), across = side ? g.rows() : g.cols();
    const auto last = g.cellOf(float(d.lastReading.x()), float(d.lastReading.y()));
    std::vector<std::optional<float>> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < across; ++j) {
            if (section && last && j != (side ? last->y() : last->x()))
                continue;
            const auto v = side ? g.value(i, j) : g.value(j, i);
            if (v && (!out[size_t(i)] || *v < *out[size_t(i)]))
                out[size_t(i)] = v;
        }
    }
    return out;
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

ViewLayout::ViewLayout(QSize size, const MapData& data, bool zoomedTop) : grid_(data.grid)
{
    const int w = std::max(10, size.width() - 2 * kMargin);
    if (zoomedTop) {
        top_ = QRect(kMargin, kCaption, w, std::max(10, size.height() - kCaption - kMargin));
        return;
    }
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

void drawViews(QPainter& p, QSize size, const MapData& d, const ViewState& s)
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const ViewLayout layout(size, d, s.zoomedTop);
    const QRect top = layout.topView();
    p.fillRect(top, kBackground);
    mapimaging::drawGrid(p, layout.topPlacement(), d.grid, [&](float v) { return colourOf(v, d, s); });
    drawCaption(p, top, s.captions[0], s.captions[1] + QStringLiteral(" / ") + s.captions[2]);
    drawMarks(p, layout, s, d);
    const QRect small = layout.smallView();
    if (small.isEmpty())
        return;
    p.fillRect(small, kBackground);
    drawCaption(p, small, s.smallView == 0 ? s.captions[3] : s.captions[4]);
    // Thickness runs down from the surface to the bottom of the colour range.
    const auto profile = profileOf(d, s.smallView, s.sectionView);
    const double full = std::max(1e-3, double(s.mapDepth) + s.mapThick);
    const int n = int(profile.size());
    for (int i = 0; i < n; ++i) {
        if (!profile[size_t(i)])
            continue;
        const auto colour = colourOf(*profile[size_t(i)], d, s);
        if (!colour)
            continue;
        const int x0 = small.left() + i * small.width() / n, x1 = small.left() + (i + 1) * small.width() / n;
        const int h = int(std::clamp(*profile[size_t(i)] / full, 0.0, 1.0) * small.height());
        p.fillRect(QRect(x0, small.top(), std::max(1, x1 - x0), std::max(1, h)), QColor(*colour));
    }
}

QSize zoomSize(const MapData& d)
{
    const int w = 400;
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
    constexpr int kAround = 5, kPx = 200 / (2 * kAround + 1);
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
    const double thinnest = range ? range->first : nominal;
    if (d.curvature.curved && d.curvature.radius > 0) {
        // The pipe's outline and, inside it, the thinnest wall found.
        const int r = std::min(area.width(), area.height()) / 2;
        p.drawEllipse(area.center(), r, r);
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
