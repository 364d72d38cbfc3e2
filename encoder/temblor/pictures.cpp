#include "pictures.h"

#include "appletdialog.h"

#include <gdi/font.h>
#include <gdi/textcapture.h>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace temblor {

namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);
const QColor kRed(0xD0, 0x10, 0x10);
// Where the instruction lines start: right of the icons at x 29.
constexpr int kPanelTextLeft = 50;

// 300 x 50: the two steps on a button-face panel with an etched frame; the
// icons go at x 29 beside each line. The lines are in the dialog's font,
// made smaller where a line would not fit its box.
QImage panel()
{
    QImage img(300, 50, QImage::Format_RGB32);
    img.fill(kFace);
    return gdi::lettered(img, [](QPainter& p) {
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, 298, 48);
        p.setPen(Qt::white);
        p.drawRect(1, 1, 298, 48);
        const QRect first(kPanelTextLeft, 6, 294 - kPanelTextLeft, 18), second(kPanelTextLeft, 26, first.width(), 18);
        const QStringList lines{QStringLiteral("Place the encoder at the zero point, click Step 1."),
                                QStringLiteral("Move it to the end point, click Step 2.")};
        p.setFont(gdi::toQFont(gdi::fittedFont(dialogFont(), lines, first.width(), 6), 96));
        p.setPen(Qt::black);
        p.drawText(first, Qt::AlignVCenter | Qt::AlignLeft, lines[0]);
        p.drawText(second, Qt::AlignVCenter | Qt::AlignLeft, lines[1]);
    });
}

void drawEncoder(QPainter& p, QPointF at, bool dashed)
{
    p.setPen(QPen(Qt::black, 1.5, dashed ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(dashed ? QBrush(Qt::NoBrush) : QBrush(QColor(0x30, 0x70, 0x40)));
    p.drawRect(QRectF(at.x() - 16, at.y() - 34, 32, 22));
    p.setBrush(dashed ? QBrush(Qt::NoBrush) : QBrush(QColor(0x50, 0x50, 0x50)));
    p.drawEllipse(at + QPointF(0, -6), 7, 7);
}

// 300 x 150: the encoder on a ruler at the left, the red arrow in the middle
// (the blinking region is 104 x 22 at (101, 42)), its outline at the right.
QImage scene()
{
    QImage img(300, 150, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(10, 82, 280, 10), QColor(0xE8, 0xD8, 0x90));
    p.setPen(Qt::black);
    p.drawRect(QRect(10, 82, 280, 10));
    for (int x = 10; x <= 290; x += 10)
        p.drawLine(x, 82, x, x % 50 == 10 ? 90 : 86);
    drawEncoder(p, {51, 82}, false);
    drawEncoder(p, {251, 82}, true);
    QPolygonF arrow;
    arrow << QPointF(103, 48) << QPointF(183, 48) << QPointF(183, 43) << QPointF(203, 53) << QPointF(183, 63)
          << QPointF(183, 58) << QPointF(103, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPolygon(arrow);
    return img;
}

// 171 x 40: a stop sign and the words to move the other way.
QImage warning()
{
    QImage img(171, 40, QImage::Format_RGB32);
    img.fill(QColor(0xFF, 0xFF, 0xE0));
    return gdi::lettered(img, [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 170, 39);
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            const double a = (22.5 + 45 * i) * 3.14159265 / 180;
            octagon << QPointF(20 + 15 * std::cos(a), 20 + 15 * std::sin(a));
        }
        p.setBrush(kRed);
        p.drawPolygon(octagon);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(5, 5, 30, 30), Qt::AlignCenter, QStringLiteral("STOP"));
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(40, 2, 128, 36), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Wrong direction! Move the other way."));
    });
}

QImage icon(bool check)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (check) {
        p.setPen(QPen(QColor(0x10, 0xA0, 0x20), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)});
    } else {
        QPolygonF arrow;
        arrow << QPointF(3, 12) << QPointF(17, 12) << QPointF(17, 4) << QPointF(29, 16) << QPointF(17, 28)
              << QPointF(17, 20) << QPointF(3, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPolygon(arrow);
    }
    return img;
}

} // namespace

QImage LoadAppletPicture(int id)
{
    switch (id) {
    case kPanelBitmap: return panel();
    case kSceneBitmap: return scene();
    case kWarningBitmap: return warning();
    case kCheckIcon: return icon(true);
    case kArrowIcon: return icon(false);
    default: return {};
    }
}

} // namespace temblor
