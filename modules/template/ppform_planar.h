#pragma once
// The post-processing window on the planar imaging control, for the modules
// whose windows use it: the template's window driven by the control's codes
// (profiling 1 and 2, the zoomed views 1 to 4), the image handed over before
// the DAC notice and the work mode left to the control, "No Filtration"
// ticked before its level is set, one plain Add Point item and no real-shape
// side view, and the control's view, points and measurement-reset events.
#include "ppform.h"

namespace tmpl {

class PlanarPPForm : public PPForm {
    Q_OBJECT

public:
    explicit PlanarPPForm(Module& module = thisModule());

    void InitReader(Reader& TheReader) override;

public slots:
    void mnuAFNo_Click() override;
    void mnuAddPoint_Click() override;
    // The control's events without arguments, and a cleared measurement.
    void Fenwright1_ViewChanged();
    void Fenwright1_PointsChanged();
    void Fenwright1_MeasureReset(int32_t Kind, int16_t Flag);

protected:
    QString imagingProgId() const override;
    ImagingCodes imagingCodes() const override;
    bool offersRealShape() const override { return false; }
    bool pointAreas() const override { return false; }
};

} // namespace tmpl
