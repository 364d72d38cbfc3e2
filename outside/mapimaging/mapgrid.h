#pragma once
// The map of a map imaging control: a grid of square cells over L (across)
// and X (down), each holding one value (a thickness, an amplitude) or none,
// and the drawing of that grid into a rectangle of the control, each cell in
// the colour its value takes. Colours at the interface are the system's RGB
// values (red + 256 × green + 65536 × blue).
#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace mapimaging {

using Palette = std::array<uint32_t, 13>;

inline QRgb toQRgb(uint32_t rgb) { return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }
// The grey steps a control shows until it is given its colours.
Palette greySteps();

// The palette step of a value on a scale of `steps` colours whose labels read
// "<= start + span × i / (steps − 1)": the first step whose label the value
// does not exceed, the last one above them all, 0 below the start.
int paletteStep(float value, float start, float span, int steps = 13);
// The colour a value of label step `step` takes: the colour-scale strip draws
// its colours from the lowest (0, at the bottom) up and its labels from the
// top down, so label i stands beside colour steps − 1 − i.
inline int colourOfStep(int step, int steps = 13) { return steps - 1 - step; }

class MapGrid {
public:
    // The largest number of cells along either axis; a finer grid takes larger cells.
    static constexpr int kMaxCells = 1000;

    MapGrid() = default;
    // A grid over 0 … lExtent and 0 … xExtent with cells of `cell` (at least
    // one cell each way), every cell empty.
    MapGrid(float lExtent, float xExtent, float cell);
    // A grid of those sizes with the values given (cols × rows, column by column).
    static std::optional<MapGrid> fromValues(float cell, int32_t cols, int32_t rows, std::vector<float> values);

    float cell() const { return cell_; }
    int32_t cols() const { return cols_; }
    int32_t rows() const { return rows_; }
    // The cell that holds a point, or nothing outside the grid.
    std::optional<QPoint> cellOf(float l, float x) const;
    std::optional<float> value(int col, int row) const;
    void set(int col, int row, float v) { values_[index(col, row)] = v; }
    void clear(int col, int row) { values_[index(col, row)] = std::nanf(""); }
    void clearAll();
    bool empty() const;
    const std::vector<float>& values() const { return values_; }
    // The smallest and largest value held, or nothing for an empty grid.
    std::optional<std::pair<float, float>> range() const;
    // The same over the cells whose centre lies inside an area of (L, X)
    // points; an empty area stands for the whole grid.
    std::optional<std::pair<float, float>> rangeWithin(const QPolygonF& area) const;

    bool operator==(const MapGrid& o) const;

private:
    size_t index(int col, int row) const { return size_t(col) * size_t(rows_) + size_t(row); }
    float cell_ = 1;
    int32_t cols_ = 0, rows_ = 0;
    std::vector<float> values_; // NaN: no value
};

// Where a grid's cells stand in a rectangle: L runs across, X down, the
// cells share the rectangle evenly (a cell's pixels may differ by one).
class GridPlacement {
public:
    GridPlacement(const QRect& area, const MapGrid& grid)
        : area_(area), cols_(grid.cols()), rows_(grid.rows()), cell_(grid.cell())
    {
    }
    GridPlacement(const QRect& area, int cols, int rows, float cell) : area_(area), cols_(cols), rows_(rows), cell_(cell)
    {
    }
    QRect cellRect(int col, int row) const;
    QPoint cellCentre(int col, int row) const { return cellRect(col, row).center(); }
    // The cell under a pixel of the area, or nothing.
    std::optional<QPoint> cellAt(QPoint px) const;
    // The pixel of a map point (L, X), the grid's ends on the area's edges,
    // and the map point under a pixel of the area.
    QPoint pixelOf(QPointF lx) const;
    std::optional<QPointF> pointAt(QPoint px) const;
    const QRect& area() const { return area_; }
    // The first and last column and row whose cells meet a rectangle of
    // pixels (an empty span, first after last, when none does).
    struct Span {
        int col0, col1, row0, row1;
        bool empty() const { return col0 > col1 || row0 > row1; }
    };
    Span cellsMeeting(const QRect& px) const;

private:
    QRect area_;
    int cols_, rows_;
    float cell_;
};

// Fills each cell that holds a value with the colour `colourOf` gives it
// (none: the cell stays as it is); empty cells are left to the background.
void drawGrid(QPainter& p, const GridPlacement& place, const MapGrid& grid,
              const std::function<std::optional<QRgb>(float)>& colourOf);
// The same for a colour that needs more than the cell's own value (a control
// with two maps over the same cells): `colourOf` is asked for each cell of
// the placement by its column and row.
void drawCells(QPainter& p, const GridPlacement& place, int cols, int rows,
               const std::function<std::optional<QRgb>(int col, int row)>& colourOf);
// Draws a rectangle of a picture that drawCells drew over `background` again,
// pixel for pixel as the whole drawing has it: the rectangle filled with the
// background, then the cells that meet it, in drawCells' order, clipped to it.
// What a tick changed costs its own cells, not the whole grid.
void redrawCells(QPainter& p, const GridPlacement& place, const QRect& within, const QColor& background,
                 const std::function<std::optional<QRgb>(int col, int row)>& colourOf);

// Strip i of n across an area (a side or end view's column of bars): its
// share of the width, at least one pixel, over the whole height.
QRect stripRect(const QRect& area, int i, int n);
// Draws the strips of an area that meet `within` again, as a whole drawing
// has them: that part filled with the background, then drawStrips(first,
// last) over the strips that may reach it, clipped to it.
void redrawStrips(QPainter& p, const QRect& area, const QRect& within, const QColor& background, int n,
                  const std::function<void(int first, int last)>& drawStrips);

} // namespace mapimaging
