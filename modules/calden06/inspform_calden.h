#pragma once
// The expert on-line imaging window: the template's window on the expert
// imaging control, 434 x 443 pixels right of the instrument's small A-scan
// window, with its own colour-scale strip, the Raw B-Scan button and, while
// scanning above the weld, the arrow-key scan stopper with its overlay. The
// answers to the control's events are the presenter of calden_tick.h; Back,
// the view options, the hot keys' common part, the unload's common part and
// writing the file are the template's.
#include "calden_tick.h"

#include <stopperinspform.h>

#include <memory>
#include <optional>
#include <span>

namespace tmpl {
class ArrowsForm;
}

namespace forms {
class CommandButton;
}

namespace calden06 {

// The window's own hot key besides the template's.
inline constexpr int16_t kHotKeyRawScan = 6;

class InspForm : public tmpl::StopperInspForm, public TickWindow {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());

    void AttachInspector(tmpl::Inspector& TheInspector) override;
    void Preparation() override;
    QString imagingProgId() const override;

    com::Ref<com::IUnknown> IColScale1;
    forms::CommandButton* Check3 = nullptr;

    // For tests and the host: the presenter (after the attach) and the overlay.
    OnLineTick& onLine() { return *m_onLine; }
    bool rawCapture() const { return m_onLine && m_onLine->rawCapture; }
    bool stopperActive() const { return m_onLine && m_onLine->stopperActive; }
    bool smallWindowEnlarged() const { return m_smallEnlarged; }
    float skipDistance() const { return m_skipDistance; }

public slots:
    void Fenwright1_ScanTick() override;
    void Fenwright1_AScanTick();
    void Fenwright1_RawScanStart(int16_t& Count, int16_t& Display, float& XValue);
    void Fenwright1_RawScanEnd();
    void Fenwright1_ModeChanged(int32_t Mode) override;
    void Fenwright1_AskConfirm(int32_t Reserved, int16_t& Answer);
    void Fenwright1_ImageData(int32_t Size, std::span<const uint8_t> Data);
    void Fenwright1_DefectData(std::span<const uint8_t> Data, int32_t Size);
    void Fenwright1_DacRequest(int16_t& CurveMode, std::span<int16_t> Data);
    void Fenwright1_PointCountRequest(int32_t& Value);
    void Murrow1_ArrowKey(int16_t Code);

    void Check3_Click();
    void cmdExit_Click() override;
    void cmdClear_Click() override;
    void Command1_Click() override;
    void cmdSave_Click() override;
    void cmdZoom_Click() override;
    void CmdUnzoom_Click() override;
    void m_chimet_HotKeyPressed(int16_t KeyIndex) override;
    void myNotify_Notification(int16_t NotifyMessage) override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void stopperUnloaded() override;
    void SetCaptions() override;

    // The window's own strip: the wizard's is left alone.
    com::Ref<brantle06::_IColScale> colourScale() const override { return {}; }
    // The control has no active position to show.
    void showActive(bool visible) override { (void)visible; }
    void placeBesideZoomed(forms::Control& image) override;
    // The expert control is told the noise check later, with its geometry.
    void showNoiseCheck(bool on) override { (void)on; }
    void setButtonsVisible(bool visible) override;
    // The control takes the colours alone, and an empty array for no curve.
    void setControlColours(vb::Array<int32_t>& colors) override;
    vb::Variant noDacCurve() const override { return vb::Array<int16_t>(); }

    // TickWindow
    bool stopperMayFollow() const override { return !m_smallEnlarged; }
    bool imageZoomed() const override;
    void showStopper(bool on) override;
    tmpl::UnsavedScan& scanRecord() override { return m_scan; }

private:
    Calden06Context& context();

    std::optional<OnLineTick> m_onLine;
    vb::Array<int32_t> m_colours;
    float m_skipDistance = 0;
    bool m_smallEnlarged = false;
};

} // namespace calden06
