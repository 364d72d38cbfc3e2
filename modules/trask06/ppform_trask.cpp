/*
 * Runs the post-processing window on the planar imaging control: the control's events become
 * read-outs and printed pages, and overrides supply the report layout and the module's own set-up
 * page and instrument sheet. A measurement takes two events per axis, the first point before the
 * second, and m_firstPoint carries the first one over. Values across the weld are shifted by half
 * the weld width, which comes from the attached reader.
 */
#include "ppform_trask.h"

#include "korin34setup_trask.h"
#include "ppsetup_trask.h"

#include <moduleclass.h>
#include <module1.h>
#include <reportpages.h>
#include <reader.h>

#include <forms/menu.h>
#include <forms/controls.h>
#include <forms/msgbox.h>
#include <outside/fenwright/interface/fenwright.h>
#include <vb/rounding.h>

namespace trask06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PlanarPPForm(module) {}

void PPForm::DacNotice()
{
    forms::MsgBox(QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                 "0 dB - color corresponds to the echo amplitudes equal to the DAC level"),
                  forms::vbOKOnly, QStringLiteral("Attention"));
}


void PPForm::Fenwright1_ProfilingChanged()
{
    // Only the switch to off is followed up here, by the same handler as the menu command; the
    // other modes pass without action.
    if (vb::CLng(imagingGet(u"ProfileMode")) == fenwright::ProfileOff)
        mnuProfOff_Click();
}

float PPForm::halfWeldWidth() const
{
    // Without a reader the half width is 0, so positions across the weld then stay counted from
    // the control's own zero.
    return m_reader ? m_reader->WeldWidth()->single() / 2 : 0.0f;
}

void PPForm::Fenwright1_MeasureReadout(int32_t Axis, int32_t Second)
{
    // Axis indexes the two rows of boxes and m_firstPoint, which has three entries, so other
    // values must stop here.
    if (Axis < 0 || Axis > 2)
        return;
    vb::Variant args[] = {Axis, Second};
    const double v = vb::CDbl(imagingCallByRef(u"GetPointValue", args));
    // Across the weld the value counts from its centre line.
    const double value = Axis == 1 ? double(halfWeldWidth()) - v : v;
    const int decimals = unit() == u"mm" ? 1 : 3;
    const size_t i = size_t(Axis);
    if (Second == 0) {
        // Kept as shown: the projection is measured from the rounded value,
        // whatever the decimal separator of the box's text.
        m_firstPoint[i] = vb::Round(value, decimals);
        setBoxText(Text1[i], readout(value) + u' ' + unit());
    } else {
        // In millimetres a first point of 12.34 is kept as 12.3, so a second one at 20 shows 7.7,
        // which agrees with the two numbers the user can see.
        setBoxText(Text2[i], readout(value - m_firstPoint[i]) + u' ' + unit());
    }
}

void PPForm::Fenwright1_CursorReadout()
{
    Label1->setCaption(tmpl::LangString(module().context(), 295));
    if (vb::CLng(imagingGet(u"ProfileMode")) == fenwright::ProfileLX)
        Label5->setCaption(QStringLiteral("L=") + readout(vb::CDbl(imagingGet(u"CursorLCoordinate"))) + unit()
                           + QStringLiteral(", X=")
                           + readout(vb::CDbl(imagingGet(u"CursorX")) - double(halfWeldWidth())) + unit());
    else
        Label5->setCaption(QStringLiteral("Y=") + readout(vb::CDbl(imagingGet(u"CursorY"))) + unit());
}

void PPForm::Fenwright1_PrintPage(int32_t View, int16_t Note, int32_t Width, int32_t Height, int32_t hDC)
{
    const tmpl::ViewSource source{Width, Height, hDC};
    // The control counts views from 1 and the template's print routine from 0, so view 1 goes on
    // as 0.
    PrintViewPageFrom(View - 1, Note != 0, source);
}

tmpl::ReportStyle PPForm::reportStyle() const
{
    using Line = tmpl::ReportStyle::DataLine;
    tmpl::ReportStyle style;
    style.graphicsTitleSize = 24;
    style.processingTitleSize = 20;
    style.graphicsA4 = {25, 20, 20, 20};
    style.graphicsLetter = {25, 15, 10, 20};
    style.processingA4 = {25, 5, 15, 15};
    style.processingLetter = {25, 5, 10, 15};
    // 249 names the base here.
    style.dataLeft = {{249, QStringLiteral("Base"), Line::Rounded},
                      {250, QStringLiteral("WeldWidth"), Line::Rounded},
                      {260, QStringLiteral("SkipNo"), Line::Half}};
    style.dataRight = {{251, QStringLiteral("WeldThick"), Line::Rounded},
                       {257, QStringLiteral("ScanIndex"), Line::Rounded},
                       {307, QStringLiteral("ProbeAngle"), Line::Degrees}};
    style.graphicsTableSize = 10;
    style.processingTableSize = 8;
    style.multiEchoValueFirst = false; // caption, then state
    style.captureByCopy = true;
    style.radiusLine = false;
    style.letterAsTrue = false;
    style.firstGeometryValue = QStringLiteral("Base"); // the first page's 249 line
    style.processingClosingGap = false;
    style.cellAlignAfterPoints = true;
    return style;
}

tmpl::ViewPageStyle PPForm::viewPageStyle() const
{
    tmpl::ViewPageStyle style;
    style.roundSizes = false;
    style.refreshesMenuBar = false;
    return style;
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    // The qualified call runs the template's version directly; an unqualified one would come back
    // to this override without end.
    return tmpl::PPForm::newPage(page);
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newInstrumentSheet()
{
    return std::make_unique<Korin34Setup>(module());
}

void UseNozzlePostProcessing(tmpl::Module& module)
{
    // The lambda captures nothing and gets its module as an argument, so it stays usable after
    // this function returns.
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace trask06

#include "moc_ppform_trask.cpp"
#include "moc_korin34setup_trask.cpp"
