/*
 * Paints the operator's pictures onto fresh white images of fixed size. Each public function
 * creates its image and hands gdi::lettered a callback, which draws the plate, weld band and
 * microphone bar first and the probe last. That order matters because later fills cover earlier
 * ones. The flag passed in moves the probe, and on the weld-edge picture it also turns the beam
 * and changes the caption.
 */
#include "sketches_halvern.h"

#include <gdi/textcapture.h>

#include <QPainter>

namespace halvern06 {

namespace {

QFont sketchFont()
{
    return tmpl::LetteringFont();
}

// The plate, the weld band at weldLeft..weldRight and the microphone bar
// with its two microphones along the top.
void drawScene(QPainter& p, const QRectF& plate, qreal weldLeft, qreal weldRight)
{
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(205, 205, 205));
    p.drawRect(plate);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(weldLeft, plate.top(), weldRight - weldLeft, plate.height()));
    // The bar needs room above the plate: with the plate's top at 50 it starts at 28, and the
    // microphones reach up to 24.
    const qreal barY = plate.top() - 22;
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(plate.left(), barY, plate.width(), 8));
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QRectF(plate.left() - 4, barY - 4, 16, 16));
    p.drawEllipse(QRectF(plate.right() - 12, barY - 4, 16, 16));
}

void drawProbe(QPainter& p, const QRectF& body, bool beamRight)
{
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(body);
    p.setPen(QPen(QColor(255, 200, 0), 2));
    const qreal y = body.center().y();
    if (beamRight)
        p.drawLine(QPointF(body.right(), y), QPointF(body.right() + 18, y));
    else
        p.drawLine(QPointF(body.left(), y), QPointF(body.left() - 18, y));
}

} // namespace

QImage drawWeldEdgeSketch(bool secondEdge)
{
    QImage image(408, 228, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(sketchFont());
        drawScene(p, QRectF(20, 50, 368, 150), 190, 218);
        // Both bodies stand 18 pixels off the weld band, the length of the beam. The first ends at
        // 172 and its beam reaches 190; the second starts at 236 and its beam reaches 218.
        const QRectF body = secondEdge ? QRectF(236, 110, 24, 30) : QRectF(148, 110, 24, 30);
        drawProbe(p, body, !secondEdge);
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(20, 204, 368, 18), Qt::AlignCenter,
                   secondEdge ? QStringLiteral("X2: the probe against the second edge of the weld")
                              : QStringLiteral("X1: the probe against the first edge of the weld"));
    });
}

QImage drawProbeWidthSketch(bool secondPosition)
{
    QImage image(405, 238, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawScene(p, QRectF(20, 60, 365, 170), 120, 150);
        // The reference line the probe's side is set against, and the probe on
        // one side of it or the other.
        p.setPen(QPen(QColor(0, 128, 0), 2, Qt::DashLine));
        p.drawLine(QPointF(240, 60), QPointF(240, 230));
        // Only the side touching the line at 240 changes: the first body spans 200 to 240, the
        // second 240 to 280.
        const QRectF body = secondPosition ? QRectF(240, 150, 40, 34) : QRectF(200, 150, 40, 34);
        drawProbe(p, body, false);
    });
}

} // namespace halvern06
