#include "monitors_golith.h"

#include "drawing_golith.h"

#include <com/picture.h>
#include <forms/controls.h>
#include <gdi/textcapture.h>

#include <QPainter>

namespace golith06 {

using namespace drawing;

LocationForm::LocationForm(tmpl::Module& module) : tmpl::XValueLocationForm(module) {}
LocationForm::~LocationForm() = default;

QImage LocationForm::PlanarLocationSketch()
{
    QImage image = whiteSketch(533, 175);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(labelFont());
        // Two views side by side: the probe before the weld, then at it.
        for (int view = 0; view < 2; ++view) {
            const qreal left = 8 + view * 266;
            const qreal weldX = left + 170;
            drawPlate(p, QRectF(left, 110, 250, 40), weldX);
            // The microphone bar above the plate, across the scan.
            drawMicrophoneBar(p, QRectF(left + 10, 30, 230, 10), 6, 4);
            const qreal probeX = view == 0 ? left + 60 : weldX - 40;
            drawProbe(p, probeX, 110);
            // The transmitter on the probe and the path to the bar.
            p.setPen(QPen(kBeam, 1, Qt::DashLine));
            p.drawLine(QPointF(probeX + 10, 96), QPointF(probeX + 10, 40));
            // The X-value: from the probe's index point to its front.
            p.setPen(QPen(kNavy, 1));
            p.drawLine(QPointF(probeX, 80), QPointF(probeX + 18, 80));
            p.drawLine(QPointF(probeX, 76), QPointF(probeX, 84));
            p.drawLine(QPointF(probeX + 18, 76), QPointF(probeX + 18, 84));
            p.drawText(QPointF(probeX + 1, 74), QStringLiteral("XV"));
            p.drawText(QPointF(weldX - 12, 166), QStringLiteral("Weld"));
        }
    });
}

void LocationForm::design()
{
    tmpl::XValueLocationForm::design();
    // Wide enough for the sketch above the read-out.
    Move(Left(), Top(), 8400, 6150);
    controlNamed(QStringLiteral("TTPic1"))->Move(195, 120, 7995, 2625);
    controlNamed(QStringLiteral("Label1"))->Move(2400, 2880, 3600, 255);
    controlNamed(QStringLiteral("Picture1"))->Move(2400, 3135, 3600, 495);
    controlNamed(QStringLiteral("CmdButton1"))->Move(2400, 3735, 3600, 450);
    controlNamed(QStringLiteral("Veltimer"))->Move(195, 4500, 3000, 300);
    controlNamed(QStringLiteral("CmdButton4"))->Move(195, 5340, 1200, 525);
    controlNamed(QStringLiteral("CmdButton3"))->Move(4560, 5340, 1710, 525);
    controlNamed(QStringLiteral("CmdButton2"))->Move(6480, 5340, 1710, 525);
    CmdButton1->setCaption(QStringLiteral("Adjust to X-Value (XV)"));
}

CouplingForm::CouplingForm(tmpl::Module& module) : tmpl::CouplingForm(module) {}
CouplingForm::~CouplingForm() = default;

QImage CouplingForm::PlanarCouplingSketch()
{
    QImage image = whiteSketch(267, 188);
    return gdi::lettered(image, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawPlate(p, QRectF(8, 100, 251, 50), 190);
        // The probe sends, the second transducer behind it receives through the couplant.
        drawProbe(p, 70, 100);
        p.setPen(QPen(QColor(0, 0, 0), 1));
        p.setBrush(QColor(0, 128, 0));
        p.drawRect(QRectF(24, 86, 20, 14));
        p.setPen(QPen(kBeam, 1.5));
        p.drawLine(QPointF(70, 100), QPointF(52, 128));
        p.drawLine(QPointF(52, 128), QPointF(36, 100));
        p.setFont(labelFont());
        p.setPen(kNavy);
        p.drawText(QPointF(62, 80), QStringLiteral("Probe"));
        p.drawText(QPointF(8, 80), QStringLiteral("Receiver"));
        p.drawText(QPointF(176, 170), QStringLiteral("Weld"));
    });
}

void CouplingForm::design()
{
    tmpl::CouplingForm::design();
    controlNamed(QStringLiteral("TTPic1"))->Move(345, 1035, 4005, 2820);
    TTPic1->setPicture(com::makePicture(PlanarCouplingSketch()));
}

void CouplingForm::Form_Resize()
{
    // The page's scale is pixels: 100 of them beyond the button's width.
    for (forms::CommandButton* b : {Command1, Command2})
        if (b)
            b->setLeft(-(b->Width() + 100 * 15));
}

} // namespace golith06

#include "moc_monitors_golith.cpp"
