/*
 * Paints the pieces that the sketches share straight onto the caller's painter. The drawing
 * functions set the pen, brush or font they need and do not restore the old ones, so a caller has
 * to set its own again afterwards.
 */
#include "drawing_golith.h"

#include <sketches.h>

#include <QLineF>
#include <QPolygonF>

namespace golith06::drawing {

void drawPlate(QPainter& p, const QRectF& plate, qreal weldX)
{
    p.fillRect(plate, kSteel);
    p.setPen(Qt::NoPen);
    p.setBrush(kWeld);
    const qreal h = plate.height();
    // The weld is as wide at the top as the plate is high and 6 wide at the bottom: a height of 40
    // gives 40 over 6.
    p.drawPolygon(QPolygonF{QPointF(weldX - h / 2, plate.top()), QPointF(weldX + h / 2, plate.top()),
                            QPointF(weldX + 3, plate.bottom()), QPointF(weldX - 3, plate.bottom())});
    p.setPen(QPen(kNavy, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plate);
}

void drawProbe(QPainter& p, qreal x, qreal y)
{
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(kNavy);
    p.drawPolygon(QPolygonF{QPointF(x - 6, y), QPointF(x + 18, y), QPointF(x + 18, y - 14), QPointF(x + 2, y - 14)});
}

void drawDimension(QPainter& p, QPointF a, QPointF b, const QString& text)
{
    p.setPen(QPen(kNavy, 1));
    p.drawLine(a, b);
    const QLineF normal = QLineF(a, b).normalVector().unitVector();
    // The unit normal times 4, laid off to both sides, makes each end tick 8 long and square to
    // the line.
    const QPointF tick(normal.dx() * 4, normal.dy() * 4);
    p.drawLine(a - tick, a + tick);
    p.drawLine(b - tick, b + tick);
    p.setFont(labelFont());
    const QPointF mid = (a + b) / 2;
    p.drawText(QRectF(mid.x() - 30, mid.y() - 16, 60, 14), Qt::AlignCenter, text);
}

QFont labelFont()
{
    return tmpl::LetteringFont(QStringLiteral("Liberation Sans"), 10);
}

QImage whiteSketch(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return image;
}

void drawMicrophoneBar(QPainter& p, const QRectF& bar, qreal inset, qreal radius)
{
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(bar);
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(QPointF(bar.left() + inset, bar.center().y()), radius, radius);
    p.drawEllipse(QPointF(bar.right() - inset, bar.center().y()), radius, radius);
}

} // namespace golith06::drawing
