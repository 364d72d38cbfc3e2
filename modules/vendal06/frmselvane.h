#pragma once
// The attenuation on-line map window (the last step of the attenuation
// road): the map control Selvane1 paces the acquisition, asks the window for
// the A-scan settings, the scan geometry and the DAC curve, and reports the
// amplitude under the probe, shown in the background's read-out strip. Beside
// the map its dB scale and colour bar; the instrument's small A-scan window
// at its left.
#include "inspform_vendal.h"

#include <span>

namespace forms {
class CommandButton;
class Frame;
class PictureBox;
} // namespace forms

namespace vendal06 {

class frmSelvane : public OnlineWindow {
    Q_OBJECT

public:
    explicit frmSelvane(tmpl::Module& module = tmpl::thisModule());
    ~frmSelvane() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;

    // Clears the read-out picture and prints Text centred in it.
    void ShowCurrAmp(const QString& Text);
    // The dB labels as last drawn, with their y positions.
    const std::vector<std::pair<double, QString>>& dbLabels() const { return m_dbLabels; }
    QObject* map() const override;

    com::Ref<com::IUnknown> Selvane1;
    forms::Frame* Frame3 = nullptr;
    forms::PictureBox* Picture2 = nullptr;

public slots:
    void cmdSave_Click() override;
    // Clear, then the focus to the map.
    void cmdClear_Click() override;
    void cmdZoom_Click() override;
    void CmdUnzoom_Click() override;

    void Selvane1_ScanTick();
    void Selvane1_ModeChanged(int32_t Mode);
    void Selvane1_AmplitudeReadout(float L, float X, float Db);
    virtual void Selvane1_GeometryRequest(float& ArcBase, float& RegionWidth, float& ScanIndex, int32_t& Units);
    void Selvane1_SettingsRequest(int16_t& RFDisplay, float& DisplayDelay, float& Range, int32_t& PointCount,
                                  float& Velocity, float& ProbeDelay, float& GateStart, float& GateWidth,
                                  int16_t& GateThreshold);
    void Selvane1_DacRequest(int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve);

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    // Form_QueryUnload: the measuring stopped, coordinate input and alarm off, the read-out hidden.
    void WriteBack() override;
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;

    // The dB labels at their amplitude ratio on the 255-step bar, then the bar.
    virtual void DrawDbScale();
    // The label of a level (dB): its number, positive in the 0 .. +40 dB colouring.
    virtual QString dbLabel(int Db, bool positive) const;
    // The map's colouring by the on-line colour scale's mode.
    virtual void SetMapColors();

    QString mapName() const override { return QStringLiteral("Selvane1"); }

private:
    void Layout();

    std::vector<std::pair<double, QString>> m_dbLabels;
};

} // namespace vendal06
