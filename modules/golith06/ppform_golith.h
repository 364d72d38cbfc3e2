#pragma once
// The planar post-processing window: the template's window on the planar
// imaging control (ppform_planar.h), with the control's read-out events
// answered with the planar conventions (X from the weld centre, the
// projection from the first point as shown).
#include <ppform_planar.h>
#include <reportpages.h>

namespace golith06 {

class PPForm : public tmpl::PlanarPPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

public:
    // The template's handler of the event, beside this control's own.
    using tmpl::PPForm::Fenwright1_PrintPage;

public slots:
    // The planar control's events.
    void Fenwright1_MeasureReadout(int32_t Kind, int32_t Point);
    void Fenwright1_CursorReadout();
    void Fenwright1_ProfileModeChanged();
    // The control's print event: a page with the view it hands.
    void Fenwright1_PrintPage(int32_t View, int16_t Flag, int32_t Width, int32_t Height, int32_t DC);

protected:
    // The planar report (ppprint_golith.cpp) and set-up page.
    tmpl::ReportStyle reportStyle() const override;
    tmpl::ViewPageStyle viewPageStyle() const override;
    std::unique_ptr<tmpl::ReportPages> newReportPages(reportprinter::_ReportPrinter& report, tmpl::Reader& reader,
                                                      tmpl::ReportWindow& window) override;
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    // The naming dialog repaints the menu bar after the scale is stored.
    bool RefreshesAfterScaleSave() const override { return false; }

private:
    float halfWeld() const;
};

// Makes the module open its stored inspections in this window.
void UsePlanarPostProcessing(tmpl::Module& module);

} // namespace golith06
