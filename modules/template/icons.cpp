#include "icons.h"

#include "module.h"

#include <com/respicture.h>

#include <QPainter>
#include <QPolygonF>

namespace tmpl {

namespace {

// A square transparent canvas, antialiased; paint draws on the 32-unit
// design grid, scaled by its factor.
QImage iconCanvas(int size, const std::function<void(QPainter&, qreal)>& paint)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, size / 32.0);
    p.end();
    return image;
}


// A pipe in section with its circumferential weld seam, large or small.
QImage drawPipeIcon(int resource)
{
    return ModuleIconImage(resource, [](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0, 0, 128), 3 * s));
        p.setBrush(QColor(228, 240, 255));
        p.drawEllipse(QRectF(3 * s, 3 * s, 26 * s, 26 * s));
        p.setPen(QPen(QColor(255, 0, 0), 2 * s, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(9 * s, 9 * s, 14 * s, 14 * s));
    });
}

// The alarm button's two faces: a trumpet, red while the alarm sounds (105),
// grey and crossed out in red while it is off (104).
QImage drawAlarmIcon(int resource)
{
    const bool on = resource == 105;
    return iconCanvas(32, [on](QPainter& p, qreal) {
        const QColor body = on ? QColor(220, 0, 0) : QColor(128, 128, 128);
        p.setPen(QPen(body.darker(140), 1));
        p.setBrush(body);
        // Mouthpiece, tube and bell, pointing right.
        p.drawRect(QRectF(3, 14, 4, 4));
        p.drawRect(QRectF(7, 14.5, 10, 3));
        QPolygonF bell;
        bell << QPointF(17, 14) << QPointF(28, 6) << QPointF(28, 26) << QPointF(17, 18);
        p.drawPolygon(bell);
        if (!on) {
            p.setPen(QPen(QColor(255, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(4, 4), QPointF(28, 28));
            p.drawLine(QPointF(28, 4), QPointF(4, 28));
        }
    });
}

// A weld in section: 102 flush with both surfaces, 103 with cap and root
// standing out of them.
QImage drawWeldIcon(int resource)
{
    return iconCanvas(32, [resource](QPainter& p, qreal) {
        p.fillRect(QRectF(0, 10, 32, 12), QColor(192, 192, 192));
        QPolygonF weld({QPointF(11, 10), QPointF(21, 10), QPointF(18, 22), QPointF(14, 22)});
        if (resource == 103)
            weld = QPolygonF({QPointF(9, 10), QPointF(12, 6), QPointF(20, 6), QPointF(23, 10), QPointF(19, 22),
                              QPointF(18, 26), QPointF(14, 26), QPointF(13, 22)});
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.setBrush(QColor(128, 128, 128));
        p.drawPolygon(weld);
    });
}

} // namespace

QImage ModuleIconImage(int resource, const std::function<void(QPainter&, qreal)>& paint)
{
    return iconCanvas(resource == 106 ? 16 : 32, paint);
}

com::Ref<com::IPicture> LoadIconResource(const ModuleIdentity& module, int resource)
{
    com::ResourcePictures pictures(module.library);
    const std::function<QImage(int)> draw = module.drawIcon ? module.drawIcon : std::function<QImage(int)>(&drawPipeIcon);
    pictures.drawn(com::vbResIcon, 101, 101, draw);
    pictures.drawn(com::vbResIcon, 102, 103, &drawWeldIcon);
    pictures.drawn(com::vbResIcon, 104, 105, &drawAlarmIcon);
    pictures.drawn(com::vbResIcon, 106, 106, draw);
    return pictures.LoadResPicture(resource, com::vbResIcon);
}

} // namespace tmpl
