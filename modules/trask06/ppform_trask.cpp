#include "ppform_trask.h"

#include "ppsetup_trask.h"

#include <module1.h>
#include <reader.h>

#include <forms/menu.h>
#include <forms/msgbox.h>
#include <outside/fenwright/interface/fenwright.h>

namespace trask06 {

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
    // The control shows a stored scan unless told otherwise: no work mode.
    m_reader = &TheReader;
    InitCustomScaleMenus();
    m_reader->PutImageData(imaging());
    if (m_reader->HasActiveDac()->integer() == 1)
        forms::MsgBox(QStringLiteral("The flaw images are normalized with respect to the DAC.\r"
                                     "0 dB - color corresponds to the echo amplitudes equal to the DAC level"),
                      forms::vbOKOnly, QStringLiteral("Attention"));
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

void PPForm::Fenwright1_ViewChanged()
{
    tmpl::PPForm::Fenwright1_ViewChanged(0);
}

void PPForm::Fenwright1_PointsChanged()
{
    tmpl::PPForm::Fenwright1_PointsChanged(0);
}

void PPForm::Fenwright1_ProfilingChanged()
{
    if (vb::CLng(imagingGet(u"ProfileMode")) == fenwright::ProfileOff)
        mnuProfOff_Click();
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    return tmpl::PPForm::newPage(page);
}

void UseNozzlePostProcessing(tmpl::Module& module)
{
    tmpl::UsePostProcessingWindow(module, [](tmpl::Module& m) { return std::make_unique<PPForm>(m); });
}

} // namespace trask06

#include "moc_ppform_trask.cpp"
