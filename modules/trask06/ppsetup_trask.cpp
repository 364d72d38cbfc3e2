/*
 * Shows the stored scan set-up of an inspection on the post-processing page, adding a drawn weld
 * section for the root gate and the scan-above option to the template's page. design() creates the
 * picture with the root unmarked, and AttachReader() redraws it from the stored value, so design()
 * has to run first.
 */
#include "ppsetup_trask.h"

#include <reader.h>

#include <forms/controls.h>
#include <forms/picturebox.h>

#include <QPainter>

namespace trask06 {

PPSetup::PPSetup(tmpl::Module& module) : tmpl::PPSetup(module) {}

QImage PPSetup::RootPicture(int16_t root)
{
    // The weld in section, its root pass marked when the root gate is on.
    QImage image(138, 76, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawLine(4, 14, 134, 14);
    p.drawLine(4, 62, 134, 62);
    const QPolygonF weld{{46, 14}, {92, 14}, {74, 62}, {64, 62}};
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(weld);
    if (root != 0) {
        p.setBrush(QColor(220, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(69, 58), 8, 6);
    }
    return image;
}

void PPSetup::design()
{
    // The template's design comes first because chkAbove is used below without being created here.
    tmpl::PPSetup::design();
    Picture1 = designRootOption();
    Picture1->setPicture(RootPicture(0));
    chkAbove->setCaption(QStringLiteral("Scan Above Top of Weld"));
}

int16_t PPSetup::keptAbove(tmpl::Reader& TheReader) const
{
    // A stored value other than 1 counts as off.
    return TheReader.param(u"AboveWeld")->integer() == 1 ? 1 : 0;
}

void PPSetup::AttachReader(tmpl::Reader& TheReader)
{
    tmpl::PPSetup::AttachReader(TheReader);
    Picture1->setPicture(RootPicture(TheReader.Root()->integer() != 0 ? 1 : 0));
}

} // namespace trask06

#include "moc_ppsetup_trask.cpp"
