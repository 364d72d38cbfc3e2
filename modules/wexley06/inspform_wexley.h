#pragma once
// The corrosion module's on-line map window (wizard step 8): the map control
// Kilvane1 paces the acquisition and asks the window for the region, the
// instrument's A-scan settings, the DAC curve and the object's curvature; on
// each tick the window hands it the probe position and the current trace.
// Save hands the control to the Inspector's writer, which appends the
// control's own data. The window sits at the right edge of the screen with
// the wizard's colour strip and read-out label left of a 206-pixel column.
#include <cscan_mapwindow.h>

#include <outside/brantle06/interface/brantle06.h>

#include <span>

namespace forms {
class Label;
} // namespace forms

namespace wexley06 {

class frmBack;

class InspForm : public tmpl::cscan::MapWindow {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // The map busy over a thickness it could not read: default pointer, text 536.
    void NewCaption_4();
    // The window at the screen's right edge around the map, the strip and the
    // read-out label left of the 206-pixel column (Form_Resize, the end of the zoom view).
    void Layout();

    float thickness() const { return m_thickness; }
    const vb::Array<QString>& scaleLabels() const { return m_labels; }
    QObject* map() const override;

    com::Ref<com::IUnknown> Kilvane1;

public slots:
    void cmdSave_Click() override;
    void cmdZoom_Click() override;
    void CmdUnzoom_Click() override;
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void myNotify_Notification(int16_t NotifyMessage);

    // ---- the map control's requests and reports
    void Kilvane1_GeometryRequest(int32_t& Unit, float& Base, float& RegionWidth, float& RegionDepth,
                                  float& RegionThick, float& ScanIndex);
    void Kilvane1_SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count, float& Velocity,
                                  float& ProbeDelay, float& AStart, float& AWidth, int16_t& Threshold);
    void Kilvane1_DacRequest(int16_t& HasCurve, int16_t& CurveValue, std::span<int16_t> Points);
    void Kilvane1_CurvatureRequest(int16_t& Curved, float& Radius, float& Thick);
    void Kilvane1_AlarmUpdate();
    void Kilvane1_ModeChanged(int32_t Busy);
    void Kilvane1_ThicknessReadout(float Value);
    void Kilvane1_ScanTick();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    // The unload: as the map windows', then the strip and label hidden.
    void WriteBack() override;
    QString mapName() const override { return QStringLiteral("Kilvane1"); }

private:
    com::Ref<brantle06::_IColScale> colourStrip() const;
    forms::Label* readout() const;
    void showStrip(bool visible);
    void showSmallWindow();
    bool mm() const;

    double m_zoomButtonWidth = 0;
    float m_thickness = 0;
    vb::Array<QString> m_labels;
};

} // namespace wexley06
