#pragma once
// The fixed pictures of the set-up pages, part of their design: the probe
// sketches of the probe page (the beam angle A, the X-value XV), the skip
// sketch and the weld geometry sketch of the scan set-up page, the swivel
// sketch of the swivel monitor. Those given a size are drawn for a box of
// that size: their lines stretched to it, their lettering at its size.
#include <QFont>
#include <QImage>

class QPainter;

namespace tmpl {

// The bold lettering of the sketches, of a pixel size.
QFont LetteringFont(const QString& family = QStringLiteral("Liberation Sans"), int pixels = 11);
// Sets p to draw a picture designed at design size in a box of that size:
// smaller as a whole (its circles round) where the box is, in its middle.
void FitWhole(QPainter& p, QSize box, QSizeF design);

// 89 × 89 px: an angle probe on a plate, its beam and the angle A.
QImage ProbeAngleSketch(QSize size = {89, 89});
// 89 × 89 px: the probe with the distance XV from its front edge to the index mark.
QImage ProbeXValueSketch();
// 148 × 99 px: a plate with the weld and the zig-zag sound path, its turning
// points marked 0.5, 1, 1.5 and an ellipsis.
QImage SkipSketch(QSize size = {148, 99});
// 370 × 290 px: a pipe wall with the circumferential weld as a grey band,
// a blue and a yellow zig-zag scanning area beside it, a bar with three round
// sensors, dimension lines, and a small pipe symbol at the upper right.
QImage GeometrySketch(QSize size = {370, 290});
// 200 × 200 px: the probe seen from above beside the weld, turned away from
// the straight line across it by the swivel angle.
QImage SwivelSketch(QSize size = {200, 200});

} // namespace tmpl
