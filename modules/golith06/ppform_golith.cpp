/*
 * Turns the imaging control's read-out events into text in the window, with positions across the
 * weld counted from its centre. Values are fetched from the control on each event, and half the
 * weld width comes from the reader.
 */
#include "ppform_golith.h"

#include <forms/controls.h>
#include <moduleclass.h>
#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/menu.h>
#include <outside/fenwright/interface/fenwright.h>
#include <vb/numtext.h>

namespace golith06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PlanarPPForm(module) {}

float PPForm::halfWeld() const
{
    // Without a reader the shift is 0, so cursor X shows as the control gives it.
    return m_reader ? vb::CSng(m_reader->WeldWidth()->Value()) / 2 : 0.0f;
}

void PPForm::Fenwright1_MeasureReadout(int32_t Kind, int32_t Point)
{
    // Kind indexes Text1 and Text2 below, so other values must stop here.
    if (Kind < 0 || Kind > 2)
        return;
    vb::Variant args[] = {Kind, Point};
    const float v = vb::CSng(imagingCallByRef(u"GetPointValue", args));
    const size_t k = size_t(Kind);
    // Kind 1 is counted back from half the weld: width 20 and v = 4 give 10 - 4 = 6.
    const double c = Kind == 1 ? double(halfWeld()) - v : double(v);
    if (Point == 0) {
        setBoxText(Text1[k], readout(c) + u' ' + unit());
        return;
    }
    // The first point as shown, read with the separator it was written with.
    const QString first = boxText(Text1[k]);
    // Cuts off the unit at the space; unreadable text counts as 0. With 6 shown and c = 9, Text2
    // gets 3.
    const double r = vb::numberFromText(first.section(u' ', 0, 0)).value_or(0.0);
    setBoxText(Text2[k], readout(c - r) + u' ' + unit());
}

void PPForm::Fenwright1_CursorReadout()
{
    const int32_t mode = vb::CLng(imagingGet(u"ProfileMode"));
    Label1->setCaption(LangString(module().context(), 295));
    if (mode == fenwright::ProfileLX)
        Label5->setCaption(QStringLiteral("L=") + readout(vb::CSng(imagingGet(u"ProfileL"))) + unit()
                           + QStringLiteral(", X=") + readout(double(vb::CSng(imagingGet(u"CursorX"))) - halfWeld())
                           + unit());
    else
        Label5->setCaption(QStringLiteral("Y=") + readout(vb::CSng(imagingGet(u"CursorY"))) + unit());
}

void PPForm::Fenwright1_ProfileModeChanged()
{
    // Only switching off needs work here, done by the menu's own handler.
    if (vb::CLng(imagingGet(u"ProfileMode")) == fenwright::ProfileOff)
        mnuProfOff_Click();
}


void UsePlanarPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace golith06

#include "moc_ppform_golith.cpp"
