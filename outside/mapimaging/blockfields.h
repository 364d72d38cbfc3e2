#pragma once
// Fields that the data blocks of the map controls hold alike: the DAC curve
// of the requests' answers and the shape of a map.
#include "appendedblock.h"
#include "mapgrid.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mapimaging {

// A 16-bit count, then that many 16-bit points; a count other than 0 or
// `full` is refused.
void putCurve(BlockWriter& w, std::span<const int16_t> points);
bool getCurve(BlockReader& r, std::vector<int16_t>& points, int16_t full);
// The cell size, then 32-bit columns and rows; refused unless both lie within
// 1 … MapGrid::kMaxCells.
void putShape(BlockWriter& w, const MapGrid& grid);
bool getShape(BlockReader& r, float& cell, int32_t& cols, int32_t& rows);

} // namespace mapimaging
