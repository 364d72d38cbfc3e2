#include "ppform_planar.h"

#include "reader.h"

#include <forms/menu.h>
#include <outside/fenwright/interface/fenwright.h>

namespace tmpl {

PlanarPPForm::PlanarPPForm(Module& module) : PPForm(module) {}

QString PlanarPPForm::imagingProgId() const
{
    return QString::fromLatin1(fenwright::kFenwrightProgId);
}

ImagingCodes PlanarPPForm::imagingCodes() const
{
    ImagingCodes codes;
    codes.profileLX = fenwright::ProfileLX;
    codes.profileY = fenwright::ProfileY;
    codes.zoomViews = {fenwright::ZoomPattern, fenwright::ZoomTop, fenwright::ZoomSide, fenwright::ZoomEnd};
    return codes;
}

void PlanarPPForm::InitReader(Reader& TheReader)
{
    // The image first, then the notice; the control shows a stored scan unless told otherwise.
    m_reader = &TheReader;
    InitCustomScaleMenus();
    m_reader->PutImageData(imaging());
    // The marks the on-line window had the control draw come back with the file's checks: ticks swivelled
    // beyond the stored limit, ticks without coupling while the coupling was monitored.
    if (m_reader->SviwCheck()->integer() != 0) {
        imagingLet(u"ShowAngle", true);
        imagingLet(u"ParamSource", vb::Variant(static_cast<_InspParam*>(m_reader->SviwThreshold())));
    }
    if (m_reader->NoiseLevel()->integer() > 0)
        imagingLet(u"NoiseCheck", true);
    if (m_reader->HasActiveDac()->integer() == 1)
        DacNotice();
    ApplyColoring();
}

void PlanarPPForm::mnuAFNo_Click()
{
    // Ticked before the level goes to the control.
    for (forms::Menu* m : mnuAFLevel)
        m->setChecked(false);
    mnuAFNo->setChecked(true);
    Filtration(fenwright::kNoFiltration);
}

void PlanarPPForm::mnuAddPoint_Click()
{
    // The control's PointsChanged sets the menus.
    imagingCall(u"AddPoint");
}

void PlanarPPForm::Fenwright1_ViewChanged()
{
    PPForm::Fenwright1_ViewChanged(0);
}

void PlanarPPForm::Fenwright1_PointsChanged()
{
    PPForm::Fenwright1_PointsChanged(0);
}

void PlanarPPForm::Fenwright1_MeasureReset(int32_t Kind, int16_t Flag)
{
    if (Flag == 0 && Kind >= 0 && Kind <= 2)
        ClearReadout(size_t(Kind));
}

} // namespace tmpl

#include "moc_ppform_planar.cpp"
