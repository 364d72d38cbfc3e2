/*
 * Keeps map values in one flat array, column by column, with NaN for an empty cell, and converts
 * between map points, cells and pixels. A MapGrid settles its cell size and counts when it is
 * made; a GridPlacement copies them and spreads the cells over a rectangle in whole-number
 * arithmetic. Full and partial drawing both take their pixels from cellRect, so a part drawn again
 * lands where the whole drawing put it.
 */
#include "mapgrid.h"

#include <QPainter>
#include <algorithm>

namespace mapimaging {

Palette greySteps()
{
    Palette p{};
    for (int i = 0; i < 13; ++i) {
        // Whole-number division: step 0 gives 0, step 6 gives 127, step 12 gives 255.
        const uint32_t g = uint32_t(i * 255 / 12);
        p[size_t(i)] = g | (g << 8) | (g << 16);
    }
    return p;
}

// With start 10, span 12 and 13 steps the labels are 10, 11, 12 and so on: 12.5 gives step 3, 12
// gives step 2. The small 1e-9 keeps a value that rounding put just above its label from moving to
// the next step.
int paletteStep(float value, float start, float span, int steps)
{
    const int last = steps - 1;
    // Negated so that a NaN span comes here too, as a zero one does, before the division.
    if (!(span > 0))
        return value <= start ? 0 : last;
    // The smallest i with value <= start + span * i / last.
    const double i = std::ceil((double(value) - start) * last / span - 1e-9);
    return int(std::clamp(i, 0.0, double(last)));
}

MapGrid::MapGrid(float lExtent, float xExtent, float cell)
{
    cell_ = cell > 0 ? cell : 1;
    const float longest = std::max(lExtent, xExtent);
    // An extent of 5000 with cells of 1 gets cells of 5. Both axes share the larger cell, so cells
    // stay square.
    if (longest / cell_ > kMaxCells)
        cell_ = longest / kMaxCells;
    // A partly covered cell counts as a whole one: 10.5 over cells of 1 gives 11. The 1e-6 stops a
    // rounding error from adding a column to an extent that divides evenly.
    cols_ = std::max(1, int(std::ceil(std::max(lExtent, 0.0f) / cell_ - 1e-6)));
    rows_ = std::max(1, int(std::ceil(std::max(xExtent, 0.0f) / cell_ - 1e-6)));
    values_.assign(size_t(cols_) * size_t(rows_), std::nanf(""));
}

std::optional<MapGrid> MapGrid::fromValues(float cell, int32_t cols, int32_t rows, std::vector<float> values)
{
    // The counts are checked before they are multiplied, so a negative one is never turned into a
    // huge size_t. Every lookup by index relies on the array having exactly this length.
    if (!(cell > 0) || cols < 1 || rows < 1 || cols > kMaxCells || rows > kMaxCells
        || values.size() != size_t(cols) * size_t(rows))
        return std::nullopt;
    MapGrid g;
    g.cell_ = cell;
    g.cols_ = cols;
    g.rows_ = rows;
    g.values_ = std::move(values);
    return g;
}

std::optional<QPoint> MapGrid::cellOf(float l, float x) const
{
    // Negatives must go before the cast, which would truncate -0.5 to column 0; the negated tests
    // refuse NaN as well.
    if (!(l >= 0) || !(x >= 0))
        return std::nullopt;
    // With cells of 2, L = 5 is in column 2. The far edge is outside: in ten such columns L = 20
    // gives column 10.
    const int c = int(l / cell_), r = int(x / cell_);
    if (c >= cols_ || r >= rows_)
        return std::nullopt;
    return QPoint(c, r);
}

std::optional<float> MapGrid::value(int col, int row) const
{
    // The row needs its own check: one past the end would index into the next column.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return std::nullopt;
    const float v = values_[index(col, row)];
    if (std::isnan(v))
        return std::nullopt;
    return v;
}

void MapGrid::clearAll() { std::fill(values_.begin(), values_.end(), std::nanf("")); }

bool MapGrid::empty() const
{
    // Also true for a default grid, which has no cells.
    return std::all_of(values_.begin(), values_.end(), [](float v) { return std::isnan(v); });
}

std::optional<std::pair<float, float>> MapGrid::range() const
{
    std::optional<std::pair<float, float>> r;
    for (float v : values_) {
        if (std::isnan(v))
            continue;
        if (!r)
            r = std::pair{v, v};
        r->first = std::min(r->first, v);
        r->second = std::max(r->second, v);
    }
    return r;
}

std::optional<std::pair<float, float>> MapGrid::rangeWithin(const QPolygonF& area) const
{
    // Marking::area returns such an empty polygon while none is closed, which gives the range of
    // the whole map.
    if (area.isEmpty())
        return range();
    std::optional<std::pair<float, float>> r;
    for (int c = 0; c < cols_; ++c)
        for (int row = 0; row < rows_; ++row) {
            // The centre decides: with cells of 2, column 3 is tested at L = 7. Under the odd-even
            // rule, a part that a self-crossing outline encloses twice is outside.
            const auto v = value(c, row);
            if (!v || !area.containsPoint(QPointF((c + 0.5) * cell_, (row + 0.5) * cell_), Qt::OddEvenFill))
                continue;
            if (!r)
                r = std::pair{*v, *v};
            r->first = std::min(r->first, *v);
            r->second = std::max(r->second, *v);
        }
    return r;
}

bool MapGrid::operator==(const MapGrid& o) const
{
    if (cell_ != o.cell_ || cols_ != o.cols_ || rows_ != o.rows_)
        return false;
    // NaN never equals itself, so two empty cells need the isnan test to match. Equal counts,
    // checked above, make both arrays the same length.
    for (size_t i = 0; i < values_.size(); ++i)
        if (!(values_[i] == o.values_[i] || (std::isnan(values_[i]) && std::isnan(o.values_[i]))))
            return false;
    return true;
}

QRect GridPlacement::cellRect(int col, int row) const
{
    // Each cell ends where the next begins, leaving no gaps: 10 pixels over 3 columns start at 0,
    // 3 and 6, with widths 3, 3 and 4. With more cells than pixels, each still gets one pixel and
    // later cells cover earlier ones.
    const int x0 = area_.left() + col * area_.width() / cols_, x1 = area_.left() + (col + 1) * area_.width() / cols_;
    const int y0 = area_.top() + row * area_.height() / rows_, y1 = area_.top() + (row + 1) * area_.height() / rows_;
    return QRect(QPoint(x0, y0), QPoint(std::max(x0, x1 - 1), std::max(y0, y1 - 1)));
}

std::optional<QPoint> GridPlacement::cellAt(QPoint px) const
{
    // A rectangle without width or height contains no pixel, so the divisions below are never by
    // zero.
    if (!area_.contains(px) || cols_ < 1 || rows_ < 1)
        return std::nullopt;
    const int c = std::min(cols_ - 1, (px.x() - area_.left()) * cols_ / area_.width());
    const int r = std::min(rows_ - 1, (px.y() - area_.top()) * rows_ / area_.height());
    return QPoint(c, r);
}

QPoint GridPlacement::pixelOf(QPointF lx) const
{
    // Points off the grid are held at its edge. Scaling by width - 1 puts the far end on the last
    // pixel: halfway across 101 pixels is offset 50.
    const double fx = std::clamp(lx.x() / (double(cell_) * cols_), 0.0, 1.0);
    const double fy = std::clamp(lx.y() / (double(cell_) * rows_), 0.0, 1.0);
    return QPoint(area_.left() + int(fx * (area_.width() - 1)), area_.top() + int(fy * (area_.height() - 1)));
}

std::optional<QPointF> GridPlacement::pointAt(QPoint px) const
{
    if (!area_.contains(px))
        return std::nullopt;
    // The inverse of pixelOf, to within a pixel; an area one pixel wide gives L = 0 instead of
    // dividing by zero.
    return QPointF(double(px.x() - area_.left()) / std::max(1, area_.width() - 1) * cell_ * cols_,
                   double(px.y() - area_.top()) / std::max(1, area_.height() - 1) * cell_ * rows_);
}

void drawCells(QPainter& p, const GridPlacement& place, int cols, int rows,
               const std::function<std::optional<QRgb>(int col, int row)>& colourOf)
{
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            if (const auto colour = colourOf(c, r))
                p.fillRect(place.cellRect(c, r), QColor(*colour));
}

GridPlacement::Span GridPlacement::cellsMeeting(const QRect& px) const
{
    const QRect r = px.intersected(area_);
    if (r.isEmpty() || cols_ < 1 || rows_ < 1)
        return {0, -1, 0, -1};
    // A cell's pixels start at left + c * width / cols; a neighbour each side
    // covers the cells a rounding puts on the edge.
    const int w = area_.width(), h = area_.height();
    // With 10 pixels over 3 columns, pixel 3 computes as column 0 although cellRect starts column
    // 1 there; the extra neighbour catches such cases.
    const int c0 = std::max(0, (r.left() - area_.left()) * cols_ / w - 1);
    const int c1 = std::min(cols_ - 1, (r.right() - area_.left() + 1) * cols_ / w + 1);
    const int r0 = std::max(0, (r.top() - area_.top()) * rows_ / h - 1);
    const int r1 = std::min(rows_ - 1, (r.bottom() - area_.top() + 1) * rows_ / h + 1);
    return {c0, c1, r0, r1};
}

void redrawCells(QPainter& p, const GridPlacement& place, const QRect& within, const QColor& background,
                 const std::function<std::optional<QRgb>(int col, int row)>& colourOf)
{
    const QRect r = within.intersected(place.area());
    if (r.isEmpty())
        return;
    p.save();
    p.setClipRect(r);
    // The background goes first, so a cell that has lost its value disappears.
    p.fillRect(r, background);
    const GridPlacement::Span s = place.cellsMeeting(r);
    for (int c = s.col0; c <= s.col1; ++c)
        for (int row = s.row0; row <= s.row1; ++row)
            if (const auto colour = colourOf(c, row)) {
                const QRect cell = place.cellRect(c, row);
                if (cell.intersects(r))
                    p.fillRect(cell, QColor(*colour));
            }
    p.restore();
}

QRect stripRect(const QRect& area, int i, int n)
{
    // Shares edges as cellRect does; n must not be zero.
    const int x0 = area.left() + i * area.width() / n, x1 = area.left() + (i + 1) * area.width() / n;
    return QRect(x0, area.top(), std::max(1, x1 - x0), area.height());
}

void redrawStrips(QPainter& p, const QRect& area, const QRect& within, const QColor& background, int n,
                  const std::function<void(int first, int last)>& drawStrips)
{
    const QRect r = within.intersected(area);
    if (r.isEmpty() || n < 1)
        return;
    p.save();
    p.setClipRect(r);
    p.fillRect(r, background);
    // The range can include a neighbour that misses the rectangle; the clip hides what it draws.
    drawStrips(std::max(0, (r.left() - area.left()) * n / area.width() - 1),
               std::min(n - 1, (r.right() - area.left() + 1) * n / area.width() + 1));
    p.restore();
}

void drawGrid(QPainter& p, const GridPlacement& place, const MapGrid& grid,
              const std::function<std::optional<QRgb>(float)>& colourOf)
{
    // An empty cell never reaches colourOf, which therefore needs no NaN case.
    drawCells(p, place, grid.cols(), grid.rows(), [&](int c, int r) -> std::optional<QRgb> {
        const auto v = grid.value(c, r);
        return v ? colourOf(*v) : std::nullopt;
    });
}

} // namespace mapimaging
