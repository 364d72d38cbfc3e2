#include "ppform_golith.h"

#include <forms/controls.h>
#include <module.h>
#include <module1.h>
#include <reader.h>

#include <com/dispatch.h>
#include <forms/menu.h>
#include <outside/fenwright/interface/fenwright.h>
#include <vb/numtext.h>

namespace golith06 {

PPForm::PPForm(tmpl::Module& module) : tmpl::PPForm(module) {}

QString PPForm::imagingProgId() const
{
    return QString::fromLatin1(fenwright::kFenwrightProgId);
}

tmpl::ImagingCodes PPForm::imagingCodes() const
{
    tmpl::ImagingCodes codes;
    codes.profileLX = fenwright::ProfileLX;
    codes.profileY = fenwright::ProfileY;
    codes.zoomViews = {fenwright::ZoomPattern, fenwright::ZoomTop, fenwright::ZoomSide, fenwright::ZoomEnd};
    return codes;
}

void PPForm::InitReader(tmpl::Reader& TheReader)
{
    // The image first, then the notice; the control shows a stored scan unless told otherwise.
    m_reader = &TheReader;
    InitCustomScaleMenus();
    m_reader->PutImageData(imaging());
    // The marks the on-line window had the control draw come back with the file's checks: ticks swivelled
    // beyond the stored limit, ticks without coupling while the coupling was monitored.
    if (m_reader->SviwCheck()->integer() != 0) {
        imagingLet(u"ShowAngle", true);
        imagingLet(u"ParamSource", vb::Variant(static_cast<tmpl::_InspParam*>(m_reader->SviwThreshold())));
    }
    if (m_reader->NoiseLevel()->integer() > 0)
        imagingLet(u"NoiseCheck", true);
    if (m_reader->HasActiveDac()->integer() == 1)
        DacNotice();
    ApplyColoring();
}

void PPForm::mnuAFNo_Click()
{
    // Ticked before the level goes to the control.
    for (forms::Menu* m : mnuAFLevel)
        m->setChecked(false);
    mnuAFNo->setChecked(true);
    Filtration(fenwright::kNoFiltration);
}

void PPForm::mnuAddPoint_Click()
{
    // The control's PointsChanged sets the menus.
    imagingCall(u"AddPoint");
}

float PPForm::halfWeld() const
{
    return m_reader ? vb::CSng(m_reader->WeldWidth()->Value()) / 2 : 0.0f;
}

void PPForm::Fenwright1_MeasureReadout(int32_t Kind, int32_t Point)
{
    if (Kind < 0 || Kind > 2)
        return;
    vb::Variant args[] = {Kind, Point};
    const float v = vb::CSng(imagingCallByRef(u"GetPointValue", args));
    const size_t k = size_t(Kind);
    const double c = Kind == 1 ? double(halfWeld()) - v : double(v);
    if (Point == 0) {
        setBoxText(Text1[k], readout(c) + u' ' + unit());
        return;
    }
    // The first point as shown, read with the separator it was written with.
    const QString first = boxText(Text1[k]);
    const double r = vb::numberFromText(first.section(u' ', 0, 0)).value_or(0.0);
    setBoxText(Text2[k], readout(c - r) + u' ' + unit());
}

void PPForm::Fenwright1_MeasureReset(int32_t Kind, int16_t Flag)
{
    if (Flag == 0 && Kind >= 0 && Kind <= 2)
        ClearReadout(size_t(Kind));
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
    if (vb::CLng(imagingGet(u"ProfileMode")) == fenwright::ProfileOff)
        mnuProfOff_Click();
}

void PPForm::Fenwright1_ViewChanged()
{
    tmpl::PPForm::Fenwright1_ViewChanged(0);
}

void PPForm::Fenwright1_PointsChanged()
{
    tmpl::PPForm::Fenwright1_PointsChanged(0);
}

void UsePlanarPostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace golith06

#include "moc_ppform_golith.cpp"
