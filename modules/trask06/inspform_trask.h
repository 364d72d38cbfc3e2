#pragma once
// The nozzle on-line imaging window: the template's window on the nozzle's
// imaging control, with its own colour-scale strip, the "B" box for the
// nozzle seen from above and, while scanning above the top of the weld, the
// arrow-key scan stopper with its overlay, whose keys tune the gate threshold
// and the lowest gate start of that zone. It stands right of the instrument's
// small A-scan window, 434 x 444 pixels. The captions, the echo level, the
// image blocks, the gain shift, Back, Clear and Exit are the template's. The
// tick is in inspform_tick_trask.cpp.
#include <stopperinspform.h>

#include <memory>

namespace forms {
class CheckBox;
}

namespace tmpl {
class ArrowsForm;
}

namespace trask06 {

struct Trask06Context;

// What the nozzle window keeps besides the template's recording state.
struct NozzleState {
    float xValue = 0;        // the X-value in the current unit
    float skipDistance = 0;  // as the control gave it back
    float probeL = 0;        // across the weld from the coordinate zero, current unit
    float probeX = 0;        // round the nozzle, current unit
    float cosSwivel = 1, sinSwivel = 0;
    int16_t swivel = 0;      // degrees, signed
    bool noise = false;
    float level = -1;        // of the tick's drawing
    bool normToDac = false;
    bool setupPending = false; // the next tick shows the nozzle from above
    bool bMode = false;
    bool arrowsActive = false;
    bool zoomed = false;
    bool instrumentZoomed = false;
};

class InspForm : public tmpl::StopperInspForm {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());

    void AttachInspector(tmpl::Inspector& TheInspector) override;
    QString imagingProgId() const override;

    // The sound-path span of the gate for a probe at P across the weld.
    void GateSpan(float P, float& GateStart, float& GateEnd) const;

    com::Ref<com::IUnknown> IColScale1;
    forms::CheckBox* Check3 = nullptr;

    const NozzleState& nozzle() const { return m_nz; }
    int32_t imageDataLength() const { return m_imageDataLength; }
    int32_t defectDataLength() const { return m_defectDataLength; }

public slots:
    void Fenwright1_ScanTick() override;
    void Murrow1_ArrowKey(int16_t Code);
    void Check3_Click();
    void cmdSave_Click() override;
    void cmdZoom_Click() override;
    void CmdUnzoom_Click() override;
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;
    void myNotify_Notification(int16_t NotifyMessage) override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void stopperUnloaded() override { m_nz.arrowsActive = false; }
    // The control's active position follows the "B" box only.
    void showActive(bool visible) override;
    // The window's own strip: the wizard's is left alone.
    com::Ref<brantle06::_IColScale> colourScale() const override { return {}; }
    void placeBesideZoomed(forms::Control& image) override;
    // The noise check shows as the control's coordinate display.
    void showNoiseCheck(bool on) override { letFenwright(u"ShowCoordinate", on); }

private:
    Trask06Context& stopper();
    // The gates of a probe outside the imaged zone.
    void setOutsideGates(bool firstZone);
    // One echo of the tick as an indication.
    void plotEcho(float soundPath, int16_t size) override;
    // The tick's one drawing.
    void drawIndication(float x, float l);
    void restoreAfterSave();

    NozzleState m_nz;
};

} // namespace trask06
