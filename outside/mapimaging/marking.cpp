/*
 * Keeps the cursor, one measurement and one polygon in map points, and draws them through a
 * function that turns points into pixels. Starting a measurement ends polygon mode and the
 * reverse, so take, which records the cursor as moveCursor last left it, has one meaning at a
 * time. Finished points and corners stay stored, and so drawn, until the next start of their kind.
 */
#include "marking.h"

#include "mapgrid.h"

#include <forms/vbconst.h>

#include <QPainter>
#include <algorithm>

namespace mapimaging {

namespace {
constexpr int kCaptionHeight = 14;
}

void Marking::moveCursor(float l, float x, const MapGrid& grid)
{
    const float c = grid.cell();
    // With ten columns of 2, L is held to 0 … 20. The far edge is allowed here, though
    // MapGrid::cellOf counts it as outside.
    cursor = QPointF(std::clamp(l, 0.0f, c * float(grid.cols())), std::clamp(x, 0.0f, c * float(grid.rows())));
}

void Marking::startMeasure(int32_t kind)
{
    // The corners are left alone: a closed polygon still gives its area during a measurement.
    polygonMode = false;
    measureKind = kind;
    measurePoints.clear();
}

void Marking::startPolygon()
{
    measureKind.reset();
    polygonMode = true;
    polygon.clear();
    polygonClosed = false;
}

std::optional<Marking::MeasurePoint> Marking::take()
{
    if (polygonMode) {
        polygon.push_back(cursor);
        return std::nullopt;
    }
    if (!measureKind)
        return std::nullopt;
    // One stored point means this one completes the pair.
    const bool second = measurePoints.size() == 1;
    if (!second)
        measurePoints.clear();
    measurePoints.push_back(cursor);
    // Copied because the reset below empties measureKind before the answer is built.
    const int32_t kind = *measureKind;
    if (second)
        measureKind.reset(); // two points make a measurement
    return MeasurePoint{kind, second, cursor};
}

std::optional<bool> Marking::closePolygon()
{
    if (!polygonMode)
        return std::nullopt;
    polygonMode = false;
    // Two corners are dropped with the answer false; three are kept with true.
    polygonClosed = int(polygon.size()) >= kMinCorners;
    if (!polygonClosed)
        polygon.clear();
    return polygonClosed;
}

QPolygonF Marking::area() const
{
    return polygonClosed ? QPolygonF(QList<QPointF>(polygon.begin(), polygon.end())) : QPolygonF();
}

std::optional<QPointF> Marking::stepped(int keyCode, const MapGrid& grid) const
{
    // Only computes the place, which may lie off the grid; moveCursor is what clamps it.
    const double step = grid.cell();
    switch (keyCode) {
    case forms::vbKeyLeft: return cursor - QPointF(step, 0);
    case forms::vbKeyRight: return cursor + QPointF(step, 0);
    case forms::vbKeyUp: return cursor - QPointF(0, step);
    case forms::vbKeyDown: return cursor + QPointF(0, step);
    default: return std::nullopt;
    }
}

void drawCaption(QPainter& p, const QRect& over, const QString& left, const QString& right)
{
    p.setPen(Qt::black);
    const QRect line(over.left(), over.top() - kCaptionHeight, over.width(), kCaptionHeight);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, left);
    if (!right.isEmpty())
        p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
}

void drawCross(QPainter& p, QPoint at, int r)
{
    p.drawLine(at - QPoint(r, 0), at + QPoint(r, 0));
    p.drawLine(at - QPoint(0, r), at + QPoint(0, r));
}

void drawMarks(QPainter& p, const std::function<QPoint(QPointF)>& pixelOf, const Marking& m,
               std::span<const QPointF> numbered, bool withCursor)
{
    // The pen is changed without being restored, and shapes are filled with whatever brush the
    // caller has set.
    p.setPen(QPen(Qt::black, 1));
    for (size_t i = 0; i < numbered.size(); ++i) {
        const QPoint at = pixelOf(numbered[i]);
        p.drawEllipse(at, 3, 3);
        p.drawText(at + QPoint(4, -2), QString::number(i + 1));
    }
    p.setPen(QPen(Qt::darkRed, 1));
    for (const QPointF& point : m.measurePoints)
        drawCross(p, pixelOf(point), 4);
    if (!m.polygon.empty()) {
        QPolygon poly;
        for (const QPointF& c : m.polygon)
            poly << pixelOf(c);
        p.setPen(QPen(Qt::magenta, 1));
        // Only a closed polygon gets the line from its last corner back to the first.
        if (m.polygonClosed)
            p.drawPolygon(poly);
        else
            p.drawPolyline(poly);
    }
    if (!withCursor)
        return;
    // Drawn last, so the cursor lies over the other marks.
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    drawCross(p, pixelOf(m.cursor), 5);
}

} // namespace mapimaging
