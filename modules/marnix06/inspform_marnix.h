#pragma once
// The long-weld on-line imaging window: the template's window with the weld
// geometry deciding where the probe stands (zone 1, zone 2 or neither), the
// gate over the part of the sound path that crosses the weld and where an
// echo lies in the curved wall. It carries its own colour-scale strip and
// stands in a 434 x 434-pixel square right of the instrument's small A-scan
// window. Captions, the echo level, Back, Clear, Exit, Escape, the view
// buttons, the mode caption, the gain shift and the hot keys are the
// template's. The tick is in inspform_tick.cpp.
#include <inspform.h>

namespace marnix06 {

class WeldGeometry;

// What the window works with besides the template's recording state.
struct LongWeldState {
    float probeCos = 1, probeSin = 0; // of ProbeAngle x 3.1415 / 180
    float gateMinimum = 0;            // X-value / sin: the earliest gate start
    float zoneDistance = 0;           // handed with each drawing
    float L = 0, X = 0;               // the probe position, current unit
    int16_t swivelAngle = 0;
    int16_t noiseFlag = 0;
    float classValue = -1; // 12 - the largest size class of the tick, -1 for none
    bool dacNormalisation = false;
};

class InspForm : public tmpl::InspForm {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;
    void Preparation() override;
    void DrawDefects() override;

    void cmdZoom_Click() override;
    void ShowAfterUnzoom() override;
    void cmdSave_Click() override;
    void myNotify_Notification(int16_t NotifyMessage) override;
    void Fenwright1_ScanTick() override;
    void Fenwright1_ImageData(int32_t Size, const vb::Array<uint8_t>& Data) override;
    void Fenwright1_DefectData(const vb::Array<uint8_t>& Data, int32_t Size) override;

    // The window's own colour-scale strip (Brantle06 IColScale).
    com::Ref<com::IUnknown> IColScale1;

    const LongWeldState& longWeld() const { return m_lw; }
    int32_t imageDataLength() const { return m_imageDataLength; }
    int32_t defectDataLength() const { return m_defectDataLength; }

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    // One peak of the all-echoes search; raises ClassValue to the echo's class value.
    void PlotIndication(float EchoTime, float Level, float& ClassValue);
    // The gate echo.
    void PlotPeak(float SoundPath, int16_t SizeClass);
    WeldGeometry& geometry() const;
    forms::Control& strip();
    // Gives recording back after a save, cancelled or not.
    void resumeAfterSave();

    LongWeldState m_lw;
};

} // namespace marnix06
