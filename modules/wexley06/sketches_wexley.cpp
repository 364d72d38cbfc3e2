/*
 * Draws the three explanatory pictures in code, each on a white image of fixed pixel size handed
 * to gdi::lettered with a painting function. All coordinates are pixels in that image, and the
 * dimension arrows repeat the coordinates of the shapes they measure, so a shape and its arrow
 * have to be moved together.
 */
#include "sketches_wexley.h"

#include <gdi/textcapture.h>

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace wexley06 {

namespace {

const QColor kNavy(0, 0, 128);

QImage blankSketch(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Width and height arrows with their letters.
void dimension(QPainter& p, QPointF a, QPointF b, const QString& text, QPointF at)
{
    p.setPen(QPen(kNavy, 1));
    p.drawLine(a, b);
    // Unit vector along the line; the divisor is at least 1, so two equal points do not divide by
    // zero. From (50, 18) to (140, 18) it is (1, 0), and the first head has the corners (50, 18),
    // (55, 21) and (55, 15).
    const QPointF d = (b - a) / std::max(1.0, std::hypot((b - a).x(), (b - a).y()));
    const QPointF n(-d.y(), d.x());
    for (auto [tip, dir] : {std::pair{a, d}, std::pair{b, -d}}) {
        QPolygonF head{tip, tip + 5 * dir + 3 * n, tip + 5 * dir - 3 * n};
        p.setBrush(kNavy);
        p.drawPolygon(head);
    }
    p.drawText(at, text);
}

} // namespace

QImage RegionSketch()
{
    QImage image = blankSketch(190, 132);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
        p.fillRect(QRectF(10, 30, 170, 70), QColor(192, 192, 192));
        p.fillRect(QRectF(50, 55, 90, 30), QColor(255, 128, 0));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRectF(10, 30, 170, 70));
        dimension(p, {50, 18}, {140, 18}, QStringLiteral("RW"), {85, 14});
        dimension(p, {150, 30}, {150, 55}, QStringLiteral("RD"), {155, 46});
        dimension(p, {150, 55}, {150, 85}, QStringLiteral("RT"), {155, 74});
        // Dashed lines carry the ends of the RW arrow down to the top corners of the coloured
        // block, at x 50 and 140.
        p.setPen(QPen(kNavy, 1, Qt::DashLine));
        p.drawLine(QPointF(50, 18), QPointF(50, 55));
        p.drawLine(QPointF(140, 18), QPointF(140, 55));
    });
}

QImage BaseSketch()
{
    QImage image = blankSketch(189, 71);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
        p.fillRect(QRectF(20, 30, 150, 8), QColor(128, 128, 128));
        p.setBrush(QColor(0, 0, 0));
        // The ellipses are 6 px wide, so their centres lie at x 23 and 167, where the B arrow
        // ends.
        for (double x : {20.0, 164.0})
            p.drawEllipse(QRectF(x, 26, 6, 16));
        p.fillRect(QRectF(82, 38, 26, 18), QColor(0, 0, 255));
        dimension(p, {23, 16}, {167, 16}, QStringLiteral("B"), {91, 12});
    });
}

QImage DiameterSketch()
{
    QImage image = blankSketch(132, 130);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
        // Two ellipses in one path: Qt's default odd-even rule leaves the inner one unfilled,
        // which makes a wall 12 px thick.
        QPainterPath ring;
        ring.addEllipse(QRectF(16, 16, 100, 100));
        ring.addEllipse(QRectF(28, 28, 76, 76));
        p.fillPath(ring, QColor(192, 192, 192));
        p.setPen(QPen(Qt::black, 1));
        p.drawPath(ring);
        dimension(p, {16, 66}, {116, 66}, QStringLiteral("D"), {62, 62});
    });
}

} // namespace wexley06
