#pragma once
// The nozzle post-processing window: the template's window on the nozzle's
// imaging control, driven by its own codes (profiling 1 and 2, the zoomed
// views 1 to 4), without the real-shape side view, with one plain Add Point
// item, the DAC notice after the image is drawn, the work mode left to the
// control, "No Filtration" ticked before its level is set, and the module's
// scan set-up page (closed by Escape as well).
#include <ppform.h>

namespace trask06 {

class PPForm : public tmpl::PPForm {
    Q_OBJECT

public:
    explicit PPForm(tmpl::Module& module = tmpl::thisModule());

    void InitReader(tmpl::Reader& TheReader) override;

public slots:
    void mnuAFNo_Click() override;
    void mnuAddPoint_Click() override;
    // The nozzle control's events without arguments.
    void Fenwright1_ViewChanged();
    void Fenwright1_PointsChanged();
    void Fenwright1_ProfilingChanged();

protected:
    QString imagingProgId() const override;
    tmpl::ImagingCodes imagingCodes() const override;
    bool ShowsDacNotice() const override { return false; }
    bool offersRealShape() const override { return false; }
    bool pointAreas() const override { return false; }
    std::unique_ptr<tmpl::PPInfoPage> newPage(tmpl::PPPage page) override;
};

// Makes the module open its stored inspections in this window.
void UseNozzlePostProcessing(tmpl::Module& module);

} // namespace trask06
