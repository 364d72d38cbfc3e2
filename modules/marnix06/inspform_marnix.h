#pragma once
// The long-weld on-line imaging window: the template's window with the weld
// geometry deciding where the probe stands (zone 1, zone 2 or neither), the
// gate over the part of the sound path that crosses the weld and where an
// echo lies in the curved wall. It carries its own colour-scale strip and
// stands in a 434 x 434-pixel square right of the instrument's small A-scan
// window. Captions, the echo level, Back, Clear, Exit, Escape, zooming and
// unzooming, the view buttons, the mode caption, the gain shift, the hot
// keys, the notifications, the unload and the image blocks are the
// template's. The tick is in inspform_tick_marnix.cpp.
#include <inspform.h>

namespace marnix06 {

class WeldGeometry;

// What the window works with besides the template's recording state.
struct LongWeldState {
    float gateMinimum = 0;            // X-value / sin: the earliest gate start
    float zoneDistance = 0;           // handed with each drawing
    float L = 0, X = 0;               // the probe position, current unit
    int16_t swivelAngle = 0;
    int16_t noiseFlag = 0;
    float classValue = -1; // 12 - the largest size class of the tick, -1 for none
};

class InspForm : public tmpl::InspForm {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;
    void Preparation() override;
    void DrawDefects() override;

    void cmdSave_Click() override;
    void Fenwright1_ScanTick() override;

    // The window's own colour-scale strip (Brantle06 IColScale).
    com::Ref<com::IUnknown> IColScale1;

    const LongWeldState& longWeld() const { return m_lw; }
    int32_t imageDataLength() const { return m_imageDataLength; }
    int32_t defectDataLength() const { return m_defectDataLength; }

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    // A block of size 0 keeps the bytes; the writer gets size 0.
    bool EmptyDataKeepsBytes() const override { return true; }
    // No active position, and the wizard's strip is left alone: the window
    // has a strip of its own.
    void showActive(bool) override {}
    com::Ref<brantle06::_IColScale> colourScale() const override { return {}; }
    // The strip right of the zoomed image.
    void placeBesideZoomed(forms::Control& image) override;

private:
    // One peak of the all-echoes search; raises ClassValue to the echo's class value.
    void PlotIndication(float EchoTime, float Level, float& ClassValue);
    // The gate echo.
    void PlotPeak(float SoundPath, int16_t SizeClass);
    WeldGeometry& geometry() const;
    forms::Control& strip();

    LongWeldState m_lw;
};

} // namespace marnix06
