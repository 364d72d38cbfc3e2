#pragma once
// An open polyline through whole-pixel points written straight into an RGB32
// picture, pixel for pixel as Qt's raster painter strokes it with a solid
// opaque cosmetic pen (width 0, square caps, no antialiasing), without the
// painter's cost for every segment: through the painter a trace of 400
// points took most of an imaging control's tick.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <span>
#include <utility>
#include <vector>

namespace volumeimaging {

// Draws `points` in the opaque `colour`, only inside `clip`, and answers
// true; answers false and draws nothing where the painter's rules for the
// line are not these (fewer than two points, a closed line, a point outside
// the picture, another pixel format, a colour that is not opaque), so that
// the caller draws it with a painter. `columns`, if given, holds a span of
// rows for each column of the picture (first above last for none); each is
// widened to take every pixel set in its column.
bool strokePolyline(QImage& image, std::span<const QPoint> points, QRgb colour, const QRect& clip,
                    std::vector<std::pair<int, int>>* columns = nullptr);

} // namespace volumeimaging
