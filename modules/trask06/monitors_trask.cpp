#include "monitors_trask.h"

#include <gdi/textcapture.h>
#include <sketches.h>

#include <QPainter>

namespace trask06 {

LocationForm::LocationForm(tmpl::Module& module) : tmpl::XValueLocationForm(module) {}
LocationForm::~LocationForm() = default;

// The nozzle seen from the side: the branch on the shell, the weld at its
// foot, the probe on the shell facing the weld, its X-value from the front
// edge to the index mark, and the reference point the zero is fixed at.
QImage LocationForm::Sketch() const
{
    QImage image(200, 220, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QColor steel(205, 205, 205);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(steel);
        p.drawRect(QRectF(10, 140, 180, 40));
        p.drawRect(QRectF(70, 20, 60, 120));
        p.setBrush(QColor(120, 120, 120));
        p.drawPolygon(QPolygonF({QPointF(60, 140), QPointF(70, 124), QPointF(70, 140)}));
        p.drawPolygon(QPolygonF({QPointF(140, 140), QPointF(130, 124), QPointF(130, 140)}));
        // The probe on the shell, its beam towards the weld.
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(150, 116, 30, 24));
        p.setPen(QPen(QColor(255, 160, 0), 2));
        p.drawLine(QPointF(150, 140), QPointF(132, 176));
        // The X-value and the reference point.
        p.setPen(QPen(QColor(200, 0, 0), 1));
        p.drawLine(QPointF(150, 106), QPointF(165, 106));
        p.drawLine(QPointF(165, 100), QPointF(165, 140));
        p.setPen(QColor(0, 0, 0));
        p.setFont(tmpl::LetteringFont());
        p.drawText(QRectF(140, 86, 50, 14), Qt::AlignCenter, QStringLiteral("XV"));
        p.drawText(QRectF(10, 190, 180, 16), Qt::AlignCenter, QStringLiteral("Zero at the weld"));
    });
}

SviwForm::SviwForm(tmpl::Module& module) : tmpl::SviwForm(module) {}
SviwForm::~SviwForm() = default;

} // namespace trask06

#include "moc_monitors_trask.cpp"
