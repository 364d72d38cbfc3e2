#pragma once
// The drawing bits the planar pages' sketches share: their colours, a
// butt-welded plate seen from the side, an angle probe and the label font.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace golith06::drawing {

inline const QColor kSteel(192, 200, 214);
inline const QColor kWeld(150, 150, 150);
inline const QColor kNavy(0, 0, 128);
inline const QColor kBeam(255, 0, 0);

// A plate seen from the side with its butt weld at weldX.
void drawPlate(QPainter& p, const QRectF& plate, qreal weldX);
// An angle probe standing on a surface at (x, y), its index point at x.
void drawProbe(QPainter& p, qreal x, qreal y);
// A dimension line from a to b with end ticks and its text above its middle.
void drawDimension(QPainter& p, QPointF a, QPointF b, const QString& text);
QFont labelFont();
// A sketch's white ground, w x h pixels.
QImage whiteSketch(int w, int h);
// The microphone bar: the yellow bar with a black microphone inset from
// each end.
void drawMicrophoneBar(QPainter& p, const QRectF& bar, qreal inset, qreal radius);

} // namespace golith06::drawing
