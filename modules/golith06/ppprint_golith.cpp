// The planar report: the template's pages with the plate's lines (the base
// first, no pipe radius), the view copied from the control's picture, Letter
// as paper 1, the 24-point graphics and post-processing titles, and the view
// page of the control's print event (printed without the colour strip when
// the strip has no width); and the planar set-up page.
#include "ppform_golith.h"
#include "ppsetup_golith.h"

namespace golith06 {

namespace {

class PlanarPages : public tmpl::ReportPages {
public:
    using ReportPages::ReportPages;

    bool PrintViewPageStarts(const com::Ref<com::IPicture>&) const override { return true; }
};

} // namespace

tmpl::ReportStyle PPForm::reportStyle() const
{
    using Line = tmpl::ReportStyle::DataLine;
    tmpl::ReportStyle style;
    style.graphicsTitleSize = 24;
    style.processingTitleSize = 24;
    style.dataLeft = {{249, QStringLiteral("Base"), Line::Rounded},
                      {250, QStringLiteral("WeldWidth"), Line::Rounded},
                      {260, QStringLiteral("SkipNo"), Line::Half}};
    style.dataRight = {{251, QStringLiteral("WeldThick"), Line::Rounded},
                       {257, QStringLiteral("ScanIndex"), Line::Rounded},
                       {307, QStringLiteral("ProbeAngle"), Line::Degrees}};
    style.captureByCopy = true;
    style.radiusLine = false;
    style.letterAsTrue = false;
    style.firstGeometryValue = QStringLiteral("Base");
    style.cellAlignAfterPoints = true;
    return style;
}

std::unique_ptr<tmpl::ReportPages> PPForm::newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                          tmpl::ReportWindow& window)
{
    return std::make_unique<PlanarPages>(report, reader, window, module(), reportStyle());
}

tmpl::ViewPageStyle PPForm::viewPageStyle() const
{
    tmpl::ViewPageStyle style;
    style.refreshesMenuBar = false;
    return style;
}

void PPForm::Fenwright1_PrintPage(int32_t View, int16_t Flag, int32_t Width, int32_t Height, int32_t DC)
{
    PrintViewPageFrom(View - 1, Flag != 0, tmpl::ViewSource{Width, Height, DC});
}

std::unique_ptr<tmpl::PPInfoPage> PPForm::newPage(tmpl::PPPage page)
{
    if (page == tmpl::PPPage::Setup)
        return std::make_unique<PPSetup>(module());
    return tmpl::PPForm::newPage(page);
}

} // namespace golith06
