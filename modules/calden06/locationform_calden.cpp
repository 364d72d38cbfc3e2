/*
 * Lays out the probe location monitor and draws its sketch with QPainter; reading the position is
 * left to the base class.
 */
#include "locationform_calden.h"

#include <pagelook.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <gdi/textcapture.h>

#include <QPainter>

namespace calden06 {

LocationForm::LocationForm(tmpl::Module& module) : tmpl::XValueLocationForm(module) {}
LocationForm::~LocationForm() = default;

QImage LocationForm::ExpertLocationSketch()
{
    // The sketch is drawn in code at the size of the picture control that design() sets.
    QImage image(537, 179, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.setBrush(QColor(228, 240, 255));
        p.drawRect(QRectF(20, 40, 497, 120));
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(QRectF(20, 92, 497, 16)); // the weld along L
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(20, 10, 497, 12)); // the microphone bar
        p.drawRect(QRectF(250, 125, 30, 22)); // the probe
        p.setPen(QPen(QColor(255, 0, 0), 2));
        // Runs from the probe's upper edge at 125 to the weld's lower edge at 92 + 16 = 108;
        // moving either rectangle means moving this line too.
        p.drawLine(QPointF(265, 125), QPointF(265, 108)); // its X-value to the weld
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.drawLine(QPointF(20, 30), QPointF(517, 30));
        p.drawText(QPointF(490, 28), QStringLiteral("L"));
    });
}

void LocationForm::design()
{
    // The base makes the controls that are moved below, so it has to run first.
    tmpl::XValueLocationForm::design();
    Move(Left(), Top(), 8400, 4905);
    Label1->setBackColor(gdi::RGB(0, 0, 64));
    Label1->Move(2895, 142, 2610, 240);
    Picture1->Move(2895, 382, 2610, 375);
    Picture1->setFont(tmpl::boldFont(QStringLiteral("MS Sans Serif"), 13.5f));
    controlNamed(QStringLiteral("CmdButton1"))->Move(2820, 750, 2760, 450);
    // In twips: at 15 to the pixel, 8055 x 2685 is 537 x 179, just the sketch's size. Change one
    // and the sketch no longer fits.
    controlNamed(QStringLiteral("TTPic1"))->Move(150, 1275, 8055, 2685);
    controlNamed(QStringLiteral("Veltimer"))->Move(150, 1000, 2500, 250);
    controlNamed(QStringLiteral("CmdButton4"))->Move(150, 4230, 1200, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(4560, 4230, 1710, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(6495, 4230, 1710, 525);
}

} // namespace calden06

#include "moc_locationform_calden.cpp"
