#pragma once
// The planar post-processing window: the template's window on the planar
// imaging control, driven by its codes (profiling 1 and 2, the zoomed views 1
// to 4), with the image handed over before the DAC notice and the work mode
// left to the control, "No Filtration" ticked before its level is set, one
// plain Add Point item, and the control's read-out events answered with the
// planar conventions (X from the weld centre, the projection from the first
// point as shown).
#include <ppform.h>
#include <reportpages.h>

namespace golith06 {

class PPForm : public tmpl::PPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

    void InitReader(tmpl::Reader& TheReader) override;

public:
    // The template's handler of the event, beside this control's own.
    using tmpl::PPForm::Fenwright1_PrintPage;

public slots:
    void mnuAFNo_Click() override;
    void mnuAddPoint_Click() override;
    // The planar control's events.
    void Fenwright1_MeasureReadout(int32_t Kind, int32_t Point);
    void Fenwright1_MeasureReset(int32_t Kind, int16_t Flag);
    void Fenwright1_CursorReadout();
    void Fenwright1_ProfileModeChanged();
    void Fenwright1_ViewChanged();
    void Fenwright1_PointsChanged();
    // The control's print event: a page with the view it hands.
    void Fenwright1_PrintPage(int32_t View, int16_t Flag, int32_t Width, int32_t Height, int32_t DC);

protected:
    // The planar report (ppprint_golith.cpp) and set-up page.
    tmpl::ReportStyle reportStyle() const override;
    tmpl::ViewPageStyle viewPageStyle() const override;
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    QString imagingProgId() const override;
    tmpl::ImagingCodes imagingCodes() const override;
    bool offersRealShape() const override { return false; }
    bool pointAreas() const override { return false; }
    // The naming dialog repaints the menu bar after the scale is stored.
    bool RefreshesAfterScaleSave() const override { return false; }

private:
    float halfWeld() const;
};

// Makes the module open its stored inspections in this window.
void UsePlanarPostProcessing(tmpl::Module& module);

} // namespace golith06
