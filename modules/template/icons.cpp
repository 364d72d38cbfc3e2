#include "icons.h"

#include "module.h"

#include <com/respicture.h>

#include <QPainter>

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

} // namespace

com::Ref<com::IPicture> LoadIconResource(const ModuleIdentity& module, int resource)
{
    com::ResourcePictures pictures(module.library);
    if (module.drawIcon)
        pictures.drawn(com::vbResIcon, 101, 106, module.drawIcon);
    else
        pictures.drawn(com::vbResIcon, 101, 106, &drawPipeIcon);
    return pictures.LoadResPicture(resource, com::vbResIcon);
}

} // namespace tmpl
