#include "resources.h"

#include <QPainter>
#include <QPolygon>
#include <map>

namespace zunder35 {

namespace {

// A marker icon: the visible part is the shape at its top left, which the
// strips beside the image show.
QImage icon(int id)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    switch (id) {
    case IconProbe:
    case IconProbeOff:
        // A probe pointing down, centred on column 12, within the 13 rows shown.
        p.setBrush(id == IconProbe ? QColor(0, 0, 255) : QColor(128, 128, 128));
        p.drawRect(8, 0, 9, 6);
        p.drawPolygon(QPolygon({QPoint(6, 6), QPoint(18, 6), QPoint(12, 12)}));
        break;
    case IconLengthRed:
    case IconLengthGreen:
    case IconAScan: {
        // A downward triangle over columns 0..4, rows 0..5: its tip on column 2.
        const QColor c = id == IconLengthRed ? QColor(255, 0, 0) : id == IconLengthGreen ? QColor(0, 176, 0)
                                                                                         : QColor(255, 0, 255);
        p.setBrush(c);
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(4, 0), QPoint(2, 5)}));
        break;
    }
    case IconDepthRed:
    case IconDepthGreen:
        // A triangle pointing right over columns 0..5, rows 0..4: its tip on row 2.
        p.setBrush(id == IconDepthRed ? QColor(255, 0, 0) : QColor(0, 176, 0));
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 4), QPoint(5, 2)}));
        break;
    default:
        break;
    }
    return img;
}

QImage arrow(bool left, int state) // 0 normal, 1 pressed, 2 disabled
{
    QImage img(15, 15, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    // Raised or sunken button edges.
    const QColor light = state == 1 ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor dark = state == 1 ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(light);
    p.drawLine(0, 0, 14, 0);
    p.drawLine(0, 0, 0, 14);
    p.setPen(dark);
    p.drawLine(14, 0, 14, 14);
    p.drawLine(0, 14, 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(state == 2 ? QColor(128, 128, 128) : QColor(0, 0, 0));
    const int o = state == 1 ? 1 : 0;
    if (left)
        p.drawPolygon(QPolygon({QPoint(5 + o, 7 + o), QPoint(9 + o, 3 + o), QPoint(9 + o, 11 + o)}));
    else
        p.drawPolygon(QPolygon({QPoint(9 + o, 7 + o), QPoint(5 + o, 3 + o), QPoint(5 + o, 11 + o)}));
    return img;
}

} // namespace

const QImage& resourceImage(int id)
{
    static const std::map<int, QImage> images = [] {
        std::map<int, QImage> m;
        for (int i = IconProbe; i <= IconAScan; ++i)
            m[i] = icon(i);
        m[ArrowLeft] = arrow(true, 0);
        m[ArrowLeftPressed] = arrow(true, 1);
        m[ArrowLeftDisabled] = arrow(true, 2);
        m[ArrowRight] = arrow(false, 0);
        m[ArrowRightPressed] = arrow(false, 1);
        m[ArrowRightDisabled] = arrow(false, 2);
        return m;
    }();
    static const QImage none;
    auto it = images.find(id);
    return it == images.end() ? none : it->second;
}

} // namespace zunder35
