#pragma once
// The region a line drawn over columns of a picture changes, given as bands
// of columns side by side, each with the rows it reaches. A repaint of a live
// line asks for it at every new trace; a union of one rectangle a band makes
// and merges a region each time, so the region is built here in one pass, in
// the form a union would leave it in.
#include <QRect>
#include <QRegion>
#include <span>

namespace gdi {

struct ColumnBand {
    int left, right; // first and last column
    int top, bottom; // first and last row; none when top > bottom
};

// The union of the bands' rectangles within `clip`. The bands lie left to
// right and do not overlap.
QRegion bandRegion(std::span<const ColumnBand> bands, const QRect& clip);

// The union of a few rectangles (an indication's dot in each view): where
// each lies in rows of its own, each is a band of the region as it stands,
// else they are united one by one.
QRegion rectsRegion(std::span<const QRect> rects);

} // namespace gdi
