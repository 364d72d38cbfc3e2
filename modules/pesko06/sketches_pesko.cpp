/*
 * Paints the sketch of a plate with its dashed weld, a pair of probes and an arrow for the scan
 * direction, in fixed 626 by 240 coordinates that FitWhole() fits to the size asked for.
 */
#include "sketches_pesko.h"

#include <sketches.h>

#include <QPainter>

namespace pesko06 {

QImage DirectionSketch(bool along, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(228, 240, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    tmpl::FitWhole(p, size, {626, 240});
    p.setPen(QPen(QColor(0, 0, 128), 3));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(40, 60, 546, 150);
    p.setPen(QPen(QColor(255, 0, 0), 4, Qt::DashLine));
    p.drawLine(40, 135, 586, 135); // the weld
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(0, 0, 128));
    const QPointF c(313, 135);
    // Offset of each probe from the centre: 45 above and below the weld for a scan along it, 45
    // left and right for one across, at right angles to the arrow either way.
    const QPointF a = along ? QPointF(0, 45) : QPointF(45, 0);
    p.drawRect(QRectF(c + a - QPointF(14, 10), QSizeF(28, 20)));
    p.drawRect(QRectF(c - a - QPointF(14, 10), QSizeF(28, 20)));
    p.setPen(QPen(QColor(0, 128, 0), 4));
    const QPointF d = along ? QPointF(120, 0) : QPointF(0, 80);
    p.drawLine(c - d, c + d);
    const QPointF tip = c + d;
    const QPointF back = along ? QPointF(-18, 0) : QPointF(0, -18);
    const QPointF side = along ? QPointF(0, 10) : QPointF(10, 0);
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygonF({tip, tip + back + side, tip + back - side}));
    return image;
}

} // namespace pesko06
