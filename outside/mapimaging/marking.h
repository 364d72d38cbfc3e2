#pragma once
// What the operator marks on a map control's top view after the scan: the
// cursor (moved by the mouse or the arrows, taken by a click or Enter), the
// two points of a measurement, the corners of a polygon; and how the marks
// are drawn. Places are map points (L, X); a control's layout turns them
// into pixels.
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace mapimaging {

class MapGrid;

struct Marking {
    static constexpr int kMinCorners = 3;

    QPointF cursor;
    std::vector<QPointF> measurePoints; // of the measurement under way
    std::vector<QPointF> polygon;
    bool polygonClosed = false;
    bool polygonMode = false;           // the cursor taken adds a corner
    std::optional<int32_t> measureKind; // the cursor taken is a point of this measurement

    // The cursor to a point, kept on the grid.
    void moveCursor(float l, float x, const MapGrid& grid);
    // A measurement of a kind starts; a polygon being drawn is left.
    void startMeasure(int32_t kind);
    // A polygon starts afresh; a measurement under way is left.
    void startPolygon();

    struct MeasurePoint {
        int32_t kind;
        bool second; // the second point ends the measurement
        QPointF at;
    };
    // The cursor taken: a corner while drawing a polygon, else the next point
    // of the measurement (nothing when neither is under way or for a corner).
    std::optional<MeasurePoint> take();
    // Ends the polygon being drawn: closed with enough corners, else it goes
    // and the answer is false. Nothing while no polygon is being drawn.
    std::optional<bool> closePolygon();
    // The closed polygon, or an empty area.
    QPolygonF area() const;
    // Where an arrow key (forms::vbKeyLeft …) moves the cursor: one cell of
    // the grid; nothing for another key.
    std::optional<QPointF> stepped(int keyCode, const MapGrid& grid) const;
};

// Caption text over the left (and right) of a view's rectangle.
void drawCaption(QPainter& p, const QRect& over, const QString& left, const QString& right = {});
void drawCross(QPainter& p, QPoint at, int r);
// The numbered points, the points of the measurement, the polygon and, when
// asked, the cursor, at the pixels `pixelOf` gives.
void drawMarks(QPainter& p, const std::function<QPoint(QPointF)>& pixelOf, const Marking& m,
               std::span<const QPointF> numbered, bool withCursor = true);

} // namespace mapimaging
