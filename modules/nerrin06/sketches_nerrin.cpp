/*
 * Paints the pages' pictures with QPainter into images of fixed size. Each function fills a QImage
 * with its ground and passes it to gdi::lettered with a lambda that does the drawing. The
 * microphone and probe helpers serve the two microphone sketches, while the swivel sketch turns a
 * rectangle of its own. Coordinates are pixels from the top left with y growing downwards, and
 * shapes that touch depend on each other's numbers.
 */
#include "sketches_nerrin.h"

#include <gdi/textcapture.h>
#include <sketches.h>

#include <QPainter>

namespace nerrin06 {

namespace {

const QColor kGround(228, 240, 255), kNavy(0, 0, 128), kSteel(160, 160, 160), kRed(255, 0, 0);

// The painter keeps this pen and red brush afterwards, so a following shape is painted with them
// unless it sets its own.
void microphone(QPainter& p, QPointF centre)
{
    p.setPen(QPen(kNavy, 2));
    p.setBrush(kRed);
    p.drawEllipse(centre, 9, 9);
}

// The point is the middle of the lower edge: the 24 by 18 box reaches 12 to either side and stands
// on it, so {260, 150} rests the probe on the surface at y 150.
void probe(QPainter& p, QPointF at)
{
    p.setPen(QPen(kNavy, 2));
    p.setBrush(kNavy);
    p.drawRect(QRectF(at - QPointF(12, 18), QSizeF(24, 18)));
}

} // namespace

QImage MicrophoneBarSketch()
{
    QImage image(521, 175, QImage::Format_RGB888);
    image.fill(kGround);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kNavy, 2));
        p.setBrush(kSteel);
        p.drawRect(QRectF(10, 150, 501, 18)); // the surface
        p.drawRect(QRectF(60, 52, 401, 10));  // the bar
        microphone(p, {90, 57});
        microphone(p, {431, 57});
        probe(p, {260, 150});
        // The base between the microphones' centres.
        p.setPen(QPen(kNavy, 1, Qt::DashLine));
        // The dashes start at y 66, the lower edge of a microphone of radius 9 centred at 57, and
        // cross the dimension line at y 100.
        p.drawLine(QPointF(90, 66), QPointF(90, 110));
        p.drawLine(QPointF(431, 66), QPointF(431, 110));
        p.setPen(QPen(kNavy, 2));
        p.drawLine(QPointF(90, 100), QPointF(431, 100));
        p.setBrush(kNavy);
        p.drawPolygon(QPolygonF({QPointF(90, 100), QPointF(102, 95), QPointF(102, 105)}));
        p.drawPolygon(QPolygonF({QPointF(431, 100), QPointF(419, 95), QPointF(419, 105)}));
        p.setFont(tmpl::LetteringFont(QStringLiteral("Arial"), 14));
        p.drawText(QRectF(90, 104, 341, 22), Qt::AlignCenter, QStringLiteral("Base"));
        // The same limits are kept as numbers in kMm and kIn of setupform_nerrin.cpp; a change
        // there needs this text changed as well.
        p.drawText(QRectF(90, 10, 341, 22), Qt::AlignCenter, QStringLiteral("220 - 480 mm (9 - 19 in)"));
    });
}

QImage MicrophonePositionSketch(int resource)
{
    QImage image(533, 175, QImage::Format_RGB888);
    image.fill(kGround);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kNavy, 2));
        p.setBrush(kSteel);
        p.drawRect(QRectF(10, 150, 513, 18));  // the floor
        p.drawRect(QRectF(470, 20, 18, 130));  // the shell rising from it
        probe(p, {250, 150});
        if (resource == 102) {
            // The bar held on the shell.
            p.setBrush(kSteel);
            p.drawRect(QRectF(458, 40, 10, 90));
            microphone(p, {463, 50});
            microphone(p, {463, 120});
        } else {
            // The microphones behind the probe, away from the shell.
            p.setBrush(kSteel);
            p.drawRect(QRectF(40, 70, 10, 80));
            microphone(p, {45, 60});
            microphone(p, {120, 60});
            p.drawRect(QRectF(45, 56, 75, 8));
        }
    });
}

QImage SwivelSketch()
{
    QImage image(349, 230, QImage::Format_RGB888);
    image.fill(kGround);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(174, 170);
        // Straight ahead (gamma = 0) and the probe turned to the left (gamma > 0).
        p.setPen(QPen(kNavy, 1, Qt::DashLine));
        p.drawLine(centre, centre + QPointF(0, -140));
        p.setPen(QPen(kRed, 2));
        // A line of about 140 at 30 degrees to the left of straight up, since 140 sin 30 is 70 and
        // 140 cos 30 is about 121.
        p.drawLine(centre, centre + QPointF(-70, -121));
        p.save();
        p.translate(centre);
        // Turning after the move to centre makes the box spin about its own middle. Qt turns
        // clockwise for positive angles, so -30 leans it left along the red line.
        p.rotate(-30);
        p.setPen(QPen(kNavy, 2));
        p.setBrush(kNavy);
        p.drawRect(QRectF(-16, -24, 32, 48));
        p.restore();
        p.setPen(QPen(kNavy, 1));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: this one
        // starts at the top and runs 30 degrees to the left.
        p.drawArc(QRectF(centre - QPointF(80, 80), QSizeF(160, 160)), 90 * 16, 30 * 16);
        p.setFont(tmpl::LetteringFont(QStringLiteral("Arial"), 14));
        p.drawText(QRectF(60, 40, 100, 20), Qt::AlignCenter, QStringLiteral("\u03B3 > 0"));
        p.drawText(QRectF(190, 40, 100, 20), Qt::AlignCenter, QStringLiteral("\u03B3 < 0"));
        p.drawText(QRectF(124, 4, 100, 20), Qt::AlignCenter, QStringLiteral("\u03B3 = 0"));
    });
}

QImage SaveButtonPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setPen(QPen(kNavy, 1));
        p.setBrush(kNavy);
        p.drawRect(QRectF(3, 3, 26, 26));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(QRectF(8, 4, 16, 10)); // the label
        p.setBrush(kSteel);
        p.drawRect(QRectF(10, 19, 12, 9)); // the shutter
    });
}

QImage ClearButtonPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setPen(QPen(kNavy, 1));
        p.setBrush(QColor(255, 255, 255));
        p.drawRect(QRectF(3, 3, 26, 26));
        // The 26 wide square is cut into four both ways, with lines at 9.5, 16 and 22.5.
        for (int i = 1; i < 4; ++i) {
            p.drawLine(QPointF(3 + 6.5 * i, 3), QPointF(3 + 6.5 * i, 29));
            p.drawLine(QPointF(3, 3 + 6.5 * i), QPointF(29, 3 + 6.5 * i));
        }
        p.setPen(QPen(kRed, 3));
        p.drawLine(QPointF(6, 6), QPointF(26, 26));
        p.drawLine(QPointF(26, 6), QPointF(6, 26));
    });
}

} // namespace nerrin06
