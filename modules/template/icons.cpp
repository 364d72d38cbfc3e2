#include "icons.h"

#include <com/respicture.h>

#include <QPainter>
#include <QPolygonF>

namespace tmpl {

namespace {

// A pipe in section with its circumferential weld seam, large or small.
QImage drawPipeIcon(int resource)
{
    const int size = resource == 106 ? 16 : 32;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.setPen(QPen(QColor(0, 0, 128), 3 * s));
    p.setBrush(QColor(228, 240, 255));
    p.drawEllipse(QRectF(3 * s, 3 * s, 26 * s, 26 * s));
    p.setPen(QPen(QColor(255, 0, 0), 2 * s, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(9 * s, 9 * s, 14 * s, 14 * s));
    p.end();
    return image;
}

// A weld in section: 102 flush with both surfaces, 103 with cap and root
// standing out of them.
QImage drawWeldIcon(int resource)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(0, 10, 32, 12), QColor(192, 192, 192));
    QPolygonF weld({QPointF(11, 10), QPointF(21, 10), QPointF(18, 22), QPointF(14, 22)});
    if (resource == 103)
        weld = QPolygonF({QPointF(9, 10), QPointF(12, 6), QPointF(20, 6), QPointF(23, 10), QPointF(19, 22),
                          QPointF(18, 26), QPointF(14, 26), QPointF(13, 22)});
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(128, 128, 128));
    p.drawPolygon(weld);
    p.end();
    return image;
}

const com::ResourcePictures& pictures()
{
    static const com::ResourcePictures p = [] {
        com::ResourcePictures r(QStringLiteral("Quolan06"));
        r.drawn(com::vbResIcon, 101, 101, &drawPipeIcon);
        r.drawn(com::vbResIcon, 102, 103, &drawWeldIcon);
        r.drawn(com::vbResIcon, 106, 106, &drawPipeIcon);
        return r;
    }();
    return p;
}

} // namespace

com::Ref<com::IPicture> LoadIconResource(int resource)
{
    return pictures().LoadResPicture(resource, com::vbResIcon);
}

} // namespace tmpl
