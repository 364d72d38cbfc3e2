#include "sketches.h"

#include <gdi/textcapture.h>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace tmpl {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kSteel(200, 200, 200);
const QColor kBeam(255, 0, 0);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The probe: a wedge standing on the plate's surface at y, front edge at x.
void drawProbe(QPainter& p, qreal frontX, qreal y)
{
    p.setPen(QPen(kNavy, 1));
    p.setBrush(QColor(180, 208, 255));
    p.drawPolygon(QPolygonF({QPointF(frontX - 34, y), QPointF(frontX, y), QPointF(frontX - 8, y - 18),
                             QPointF(frontX - 34, y - 18)}));
}

// A sketch designed at one size and drawn at another (the box it is shown
// in): its lines stretched to the size, its lettering kept at its own size
// and standing where the design puts it.
struct Fit {
    Fit(QSize size, QSizeF design) : sx(size.width() / design.width()), sy(size.height() / design.height()) {}
    void stretch(QPainter& p) const { p.scale(sx, sy); }
    QPointF at(qreal x, qreal y) const { return {x * sx, y * sy}; }
    // A box for a line of lettering: as wide as the design's, stretched, and
    // as high.
    QRectF line(const QRectF& r) const { return {r.x() * sx, r.y() * sy, r.width() * sx, r.height()}; }
    double sx, sy;
};

// A white sketch of `size` from a design of `design`: `lines` drawn in the
// design's units stretched to the size, then `lettering` at its own size
// where the fit puts it.
template <class Lines, class Lettering>
QImage fitted(QSize size, QSizeF design, Lines lines, Lettering lettering)
{
    const Fit fit(size, design);
    return gdi::lettered(blank(size.width(), size.height()), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.save();
        fit.stretch(p);
        lines(p);
        p.restore();
        lettering(p, fit);
    });
}

} // namespace

void ShrinkWhole(QPainter& p, QSize size, QSizeF design)
{
    const double scale = std::min({1.0, size.width() / design.width(), size.height() / design.height()});
    p.translate((size.width() - design.width() * scale) / 2, (size.height() - design.height() * scale) / 2);
    p.scale(scale, scale);
}

QFont LetteringFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QImage ProbeAngleSketch(QSize size)
{
    return fitted(
        size, {89, 89},
        [](QPainter& p) {
            p.fillRect(QRectF(0, 40, 89, 49), kSteel);
            drawProbe(p, 50, 40);
            const QPointF index(34, 40);
            p.setPen(QPen(kBeam, 2));
            p.drawLine(index, QPointF(78, 84));
            p.setPen(QPen(kNavy, 1, Qt::DashLine));
            p.drawLine(index, QPointF(34, 86));
            p.setPen(QPen(kNavy, 1));
            p.drawArc(QRectF(index.x() - 22, index.y() - 22, 44, 44), -90 * 16, 45 * 16);
        },
        [](QPainter& p, const Fit& fit) {
            p.setPen(QPen(kNavy, 1));
            p.setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
            p.drawText(fit.at(40, 72), QStringLiteral("A"));
        });
}

QImage ProbeXValueSketch()
{
    QImage image = blank(89, 89);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(0, 50, 89, 39), kSteel);
        drawProbe(p, 66, 50);
        p.setPen(QPen(kBeam, 2));
        p.drawLine(QPointF(50, 44), QPointF(50, 56)); // the index mark
        p.setPen(QPen(kNavy, 1));
        p.drawLine(QPointF(50, 26), QPointF(66, 26));
        p.drawLine(QPointF(50, 22), QPointF(50, 30));
        p.drawLine(QPointF(66, 22), QPointF(66, 30));
        p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
        p.drawText(QPointF(48, 18), QStringLiteral("XV"));
    });
}

QImage SkipSketch(QSize size)
{
    return fitted(
        size, {148, 99},
        [](QPainter& p) {
            const QRectF plate(4, 22, 140, 50);
            p.fillRect(plate, kSteel);
            p.fillRect(QRectF(118, 22, 14, 50), QColor(150, 150, 150)); // the weld
            p.setPen(QPen(kNavy, 1));
            p.drawRect(plate);
            // The sound path from the probe at the left, reflected at both surfaces.
            const QPointF path[] = {{10, 22}, {36, 72}, {62, 22}, {88, 72}, {114, 22}};
            p.setPen(QPen(kBeam, 1.5));
            for (size_t i = 0; i + 1 < std::size(path); ++i)
                p.drawLine(path[i], path[i + 1]);
        },
        [](QPainter& p, const Fit& fit) {
            p.setPen(kNavy);
            p.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
            p.drawText(fit.at(28, 88), QStringLiteral("0.5"));
            p.drawText(fit.at(58, 16), QStringLiteral("1"));
            p.drawText(fit.at(80, 88), QStringLiteral("1.5"));
            p.drawText(fit.at(110, 16), QStringLiteral("..."));
        });
}

QImage GeometrySketch(QSize size)
{
    return gdi::lettered(blank(size.width(), size.height()), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        ShrinkWhole(p, size, {370, 290});
        const QColor blue(0, 0, 255), yellow(255, 255, 0), grey(160, 160, 160);
        const QRectF wall(20, 60, 300, 170);
        p.fillRect(wall, kSteel);
        const QRectF weld(150, 60, 40, 170);
        p.fillRect(weld, grey);
        // A zig-zag scanning area on each side of the weld.
        auto zigzag = [&p](qreal left, qreal right, const QColor& colour) {
            p.setPen(QPen(colour, 2));
            QPainterPath path(QPointF(left, 80));
            bool atLeft = true;
            for (qreal y = 80; y <= 210; y += 13) {
                path.lineTo(atLeft ? right : left, y);
                atLeft = !atLeft;
            }
            p.drawPath(path);
        };
        zigzag(40, 140, blue);
        zigzag(200, 300, yellow);
        // The bar along the lower edge with its three sensors.
        p.setPen(QPen(kNavy, 1));
        p.setBrush(QColor(90, 90, 90));
        p.drawRect(QRectF(20, 240, 300, 12));
        p.setBrush(Qt::white);
        for (qreal x : {60.0, 170.0, 280.0})
            p.drawEllipse(QPointF(x, 246), 9, 9);
        // Dimension lines: weld width above, wall thickness at the right.
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(150, 50), QPointF(190, 50));
        p.drawLine(QPointF(150, 44), QPointF(150, 56));
        p.drawLine(QPointF(190, 44), QPointF(190, 56));
        p.drawLine(QPointF(330, 60), QPointF(330, 230));
        p.drawLine(QPointF(324, 60), QPointF(336, 60));
        p.drawLine(QPointF(324, 230), QPointF(336, 230));
        // The pipe symbol at the upper right.
        p.setPen(QPen(blue, 3));
        p.drawEllipse(QRectF(318, 8, 40, 40));
        p.setPen(QPen(yellow, 3));
        p.drawArc(QRectF(318, 8, 40, 40), 0, 180 * 16);
    });
}

QImage SwivelSketch(QSize size)
{
    return fitted(
        size, {200, 200},
        [](QPainter& p) {
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(QColor(120, 120, 120));
            p.drawRect(QRectF(140, 10, 24, 180));
            // The straight line across the weld and the probe's beam, turned.
            p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DashLine));
            p.drawLine(QPointF(40, 100), QPointF(180, 100));
            p.setPen(QPen(QColor(255, 160, 0), 2));
            p.drawLine(QPointF(60, 100), QPointF(160, 70));
            p.save();
            p.translate(60, 100);
            p.rotate(-16.7);
            p.setPen(QPen(QColor(0, 0, 0), 1));
            p.setBrush(QColor(0, 0, 128));
            p.drawRect(QRectF(-30, -14, 36, 28));
            p.restore();
            p.setPen(QPen(QColor(200, 0, 0), 1));
            p.drawArc(QRectF(20, 60, 80, 80), 0, 16 * 17);
        },
        [](QPainter& p, const Fit& fit) {
            p.setPen(QColor(0, 0, 0));
            p.setFont(LetteringFont());
            p.drawText(fit.line(QRectF(60, 110, 80, 16)), Qt::AlignCenter, QStringLiteral("swivel"));
            p.drawText(fit.line(QRectF(120, 170, 64, 16)), Qt::AlignCenter, QStringLiteral("Weld"));
        });
}

} // namespace tmpl
