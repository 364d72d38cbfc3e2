/*
 * Writes and reads the curve and shape fields of a block, each reader taking them in the order its
 * writer put them.
 */
#include "blockfields.h"

namespace mapimaging {

void putCurve(BlockWriter& w, std::span<const int16_t> points)
{
    w.put(int16_t(points.size()));
    w.putAll(points);
}

bool getCurve(BlockReader& r, std::vector<int16_t>& points, int16_t full)
{
    int16_t count = -1;
    r.get(count);
    return r.ok() && (count == 0 || count == full) && r.getAll(points, count);
}

void putShape(BlockWriter& w, const MapGrid& grid)
{
    w.put(grid.cell());
    w.put(grid.cols());
    w.put(grid.rows());
}

bool getShape(BlockReader& r, float& cell, int32_t& cols, int32_t& rows)
{
    // A failed get makes the later ones fail too, so one ok() covers all three.
    r.get(cell);
    r.get(cols);
    r.get(rows);
    return r.ok() && cols >= 1 && rows >= 1 && cols <= MapGrid::kMaxCells && rows <= MapGrid::kMaxCells;
}

} // namespace mapimaging
