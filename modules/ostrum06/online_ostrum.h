#pragma once
// The flat module's on-line map windows: the family's pulse-echo and
// attenuation windows on a flat object. The position control gets no pipe
// mode or curvature, the maps' region base is the microphone base itself,
// and the curvature request goes unanswered. The pulse-echo window carries
// its legend in a picture of its own beside the map and keeps the map's
// real-shape window off; its alarm follows the map's scan position.
#include <frmselvane.h>
#include <inspform_vendal.h>

namespace ostrum06 {

class InspForm : public vendal06::InspForm {
    Q_OBJECT

public:
    using vendal06::InspForm::InspForm;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The map's requests and reports that differ on a flat object.
    void Ostrum1_CurvatureRequest(int16_t& Curved, float& Radius, float& GateEnd) override;
    void Ostrum1_GeometryRequest(int32_t& Units, float& Base, float& RegionWidth, float& GateStart, float& GateWidth,
                                 float& ScanIndex) override;
    void Ostrum1_AlarmUpdate() override;
    void Ostrum1_ThicknessReadout(float Depth, float Amplitude) override;

    // The legend panel beside the map.
    forms::PictureBox* Picture2 = nullptr;

protected:
    void design() override;
    void Form_Load() override;
    void Layout() override;
    void HandObjectShape() override {}
    forms::PictureBox* legendPicture() const override { return Picture2; }
    int legendInchDecimals() const override { return 3; }
    void showPictures(bool legend, bool readout) override;
    void showActive(bool on) override { (void)on; }
    void SavingViews(bool shown) override { (void)shown; }
};

class frmSelvane : public vendal06::frmSelvane {
    Q_OBJECT

public:
    using vendal06::frmSelvane::frmSelvane;

    void Selvane1_GeometryRequest(float& Base, float& RegionWidth, float& ScanIndex, int32_t& Units) override;

protected:
    void HandObjectShape() override {}
    // "=> -2 db" down to "=> -40 db"; "<= 2 db" up to "<= 40 db" in the positive colouring.
    QString dbLabel(int Db, bool positive) const override;
};

} // namespace ostrum06
