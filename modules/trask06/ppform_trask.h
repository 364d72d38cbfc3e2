#pragma once
// The nozzle post-processing window: the template's window on the nozzle's
// imaging control, driven by its own codes (profiling 1 and 2, the zoomed
// views 1 to 4), without the real-shape side view, with one plain Add Point
// item, the DAC notice after the image is drawn, the work mode left to the
// control, "No Filtration" ticked before its level is set, and the module's
// scan set-up page and instrument settings sheet (both closed by Escape as
// well).
#include <ppform.h>

#include <array>

namespace trask06 {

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
    // The nozzle control's events without arguments.
    void Fenwright1_ViewChanged();
    void Fenwright1_PointsChanged();
    void Fenwright1_ProfilingChanged();
    // The read-outs of Frame2: a measured point (X from the weld centre),
    // a cleared measurement, the profile cursor.
    void Fenwright1_MeasureReadout(int32_t Axis, int32_t Second);
    void Fenwright1_MeasureReset(int32_t Axis, int16_t Keep);
    void Fenwright1_CursorReadout();
    // One view (1 pattern … 4 end) on a page of its own, as the control hands it.
    void Fenwright1_PrintPage(int32_t View, int16_t Note, int32_t Width, int32_t Height, int32_t hDC);

protected:
    QString imagingProgId() const override;
    tmpl::ImagingCodes imagingCodes() const override;
    bool ShowsDacNotice() const override { return false; }
    bool offersRealShape() const override { return false; }
    bool pointAreas() const override { return false; }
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
