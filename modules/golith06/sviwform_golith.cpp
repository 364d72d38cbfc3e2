/*
 * Rearranges the template's swivel monitor into a narrow window and gives it a drawn picture of
 * the angle's sign. design() has the template create the controls first, then moves them by name
 * from a table and puts the result of SwivelSignSketch() into Picture1.
 */
#include "sviwform_golith.h"

#include "drawing_golith.h"

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <gdi/textcapture.h>
#include <sketches.h>

#include <QPainter>

namespace golith06 {

namespace {

// One row of the layout table. The name must be that of a control the template has created, since
// design() uses the result of the lookup at once.
struct Place {
    const char* name;
    double left, top, width, height;
};
// Twips.
constexpr Place kPlaces[] = {
    {"Label2", 172, 142, 4095, 255},     {"Picture3", 172, 382, 4095, 375},
    {"CmdButton1", 172, 817, 4095, 570}, {"CmdButton2", 172, 1522, 4095, 570},
    {"Label1", 1987, 2437, 2295, 255},   {"Picture2", 1987, 2692, 2295, 375},
    {"Label4", 2002, 3157, 2055, 495},   {"Picture5", 2002, 3637, 2055, 375},
    {"ISpin1", 4057, 3157, 255, 855},    {"CmdButton5", 187, 4387, 1050, 525},
    {"CmdButton4", 1485, 4380, 1440, 525}, {"CmdButton3", 3000, 4380, 1440, 525},
};

} // namespace

SviwForm::SviwForm(tmpl::Module& module) : tmpl::SviwForm(module) {}
SviwForm::~SviwForm() = default;

QImage SviwForm::SwivelSignSketch()
{
    QImage image = drawing::whiteSketch(112, 137);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The weld across the top of the picture.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(0, 14, 112, 16));
        // The beam lines from the probe: straight across, swivelled left and right.
        const QPointF origin(56, 104);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        // Straight up the middle of the 112-pixel picture. The two dashed lines end at 18 and 94,
        // each 38 pixels from it.
        p.drawLine(origin, QPointF(56, 8));
        p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
        p.drawLine(origin, QPointF(18, 10));
        p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
        p.drawLine(origin, QPointF(94, 10));
        // The probe.
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(0, 0, 128));
        // Painted after the lines, so it covers their common start at (56, 104) and they seem to
        // leave the probe.
        p.drawRect(QRectF(44, 100, 24, 28));
        p.setFont(tmpl::LetteringFont(QStringLiteral("Liberation Sans"), 10));
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRectF(36, 32, 40, 12), Qt::AlignCenter, QStringLiteral("\u03B3=0"));
        p.setPen(QColor(0, 0, 200));
        // Written in the colour of the line it belongs to: blue for the left one, red for the
        // right one below.
        p.drawText(QRectF(0, 46, 40, 12), Qt::AlignCenter, QStringLiteral("\u03B3<0"));
        p.setPen(QColor(200, 0, 0));
        p.drawText(QRectF(72, 46, 40, 12), Qt::AlignCenter, QStringLiteral("\u03B3>0"));
    });
}

void SviwForm::design()
{
    tmpl::SviwForm::design();
    // Keeps the window where the template put it and changes only its size.
    Move(Left(), Top(), 4485, 5055);
    for (const Place& c : kPlaces)
        controlNamed(QString::fromLatin1(c.name))->Move(c.left, c.top, c.width, c.height);
    // At 15 twips to a pixel the picture ends at 187 + 1680 = 1867, left of the column that starts
    // at 1987, and at 2197 + 2055 = 4252, above the buttons at 4380.
    Picture1->Move(187, 2197);
    Picture1->setPicture(SwivelSignSketch());
    // The position read-out strip under the limit's box, beside the picture, above the buttons.
    controlNamed(QStringLiteral("Veltimer"))->Move(2002, 4065, 2310, 270);
}

} // namespace golith06

#include "moc_sviwform_golith.cpp"
