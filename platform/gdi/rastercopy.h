#pragma once
// Opaque true-colour pixels copied straight into the picture a painter
// writes into, where that gives what drawImage would put there: a window's
// paint of many small rectangles otherwise pays the painter's clip and
// image drawing for each.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <optional>

class QPainter;

namespace gdi {

// The picture a painter writes its pixels into and the shift from the
// painter's coordinates to the picture's.
struct DirectTarget {
    QImage* image;
    QPoint shift;
};

// Where a copy of an opaque RGB32 picture's pixels straight into the
// painter's picture is what drawImage puts there: a raster painter on an
// RGB32 picture of its own, no scale, a whole-pixel shift, no clip of the
// caller's, plain source-over at full opacity. The system clip (a paint's
// region) is the caller's to keep to.
std::optional<DirectTarget> directTarget(QPainter& p);

// Whether all of `part` (painter's coordinates) lies within the painter's
// system clip (a paint's region; none: the whole picture), where pixels
// written straight in are the paint's own.
bool withinSystemClip(QPainter& p, const DirectTarget& to, const QRegion& part);

// `r` (painter's coordinates) from the RGB32 picture `from` at `source`,
// row by row; false, nothing copied, where either rectangle is not wholly in
// its picture.
bool copyInto(const DirectTarget& to, const QRect& r, const QImage& from, QPoint source);

} // namespace gdi
