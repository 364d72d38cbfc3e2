#pragma once
// The nozzle post-processing window: the template's window on the planar
// imaging control (ppform_planar.h), with the DAC notice in a box of its own
// and the module's scan set-up page and instrument settings sheet (both
// closed by Escape as well).
#include <ppform_planar.h>

#include <array>

namespace trask06 {

class PPForm : public tmpl::PlanarPPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

public:
    // The template's handler of the event, beside this control's own.
    using tmpl::PPForm::Fenwright1_PrintPage;

public slots:
    void Fenwright1_ProfilingChanged();
    // The read-outs of Frame2: a measured point (X from the weld centre) and
    // the profile cursor.
    void Fenwright1_MeasureReadout(int32_t Axis, int32_t Second);
    void Fenwright1_CursorReadout();
    // One view (1 pattern … 4 end) on a page of its own, as the control hands it.
    void Fenwright1_PrintPage(int32_t View, int16_t Note, int32_t Width, int32_t Height, int32_t hDC);

protected:
    bool ShowsDacNotice() const override { return false; }
    // The notice, after the image is drawn, in a box of its own.
    void DacNotice() override;
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
    std::unique_ptr<tmpl::PPInfoPage> newInstrumentSheet() override;
    tmpl::ReportStyle reportStyle() const override;
    tmpl::ViewPageStyle viewPageStyle() const override;

private:
    float halfWeldWidth() const;
    // The first point's value per axis as its box shows it, rounded.
    std::array<double, 3> m_firstPoint{};
};

// Makes the module open its stored inspections in this window.
void UseNozzlePostProcessing(tmpl::Module& module);

} // namespace trask06
