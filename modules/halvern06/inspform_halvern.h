#pragma once
// The transverse-scan on-line imaging window: the volume imaging control
// Ommel1 records the scan from the probe's place over the weld (X relative to
// the weld centre the location monitor fixed, L from its L zero), the probe's
// swivel and the gate A echo, which is placed in the plate by its depth fold.
// The window is 434 x 480 pixels at the right of a 640 x 480 area centred on
// the screen, whose left part holds the instrument's small A-scan window; it
// carries its own colour strip and a button that turns the scanning
// direction. Captions, the echo level, the notifications, the hot keys,
// Escape, Clear, zooming back, the save's frame and the image block are the
// template's. The tick is in inspform_tick_halvern.cpp.
#include "inspform_geometry_halvern.h"

#include <inspform.h>

namespace halvern06 {

class InspForm : public tmpl::InspForm {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());
    ~InspForm() override;

    void AttachInspector(tmpl::Inspector& TheInspector) override;
    void Preparation() override;
    QString imagingProgId() const override;
    QString imagingName() const override;

    com::Ref<com::IUnknown> IColScale1;
    com::Ref<brantle06::_CmdButton> CmdScanDirection;

    float cosProbe() const { return m_cosProbe; }
    float sinProbe() const { return m_sinProbe; }
    float xValue() const { return m_xValue; }
    const insp::TransversePose& pose() const { return m_pose; }
    int32_t imageLength() const { return m_imageDataLength; }

public slots:
    void Ommel1_ScanTick();
    void Ommel1_ImageData(int32_t Size, const vb::Array<uint8_t>& Data);
    void Ommel1_ModeChanged(int32_t Mode) { Fenwright1_ModeChanged(Mode); }
    void CmdScanDirection_Click();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Paint() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void showActive(bool) override {}
    com::Ref<brantle06::_IColScale> colourScale() const override { return {}; }
    void placeBesideZoomed(forms::Control& image) override;
    void setButtonsVisible(bool visible) override;
    // The control's block through its ImageData event, emptied first so that
    // only what it hands over now is written.
    void handOverBlocks() override;
    void switchOffOnLeaving(bool exiting) override;

private:
    void PlotEcho(float Path, int16_t LevelIndex);
    int32_t scanDirection();
    forms::Control& strip();

    float m_cosProbe = 0;
    float m_sinProbe = 0;
    float m_xValue = 0;
    insp::TransversePose m_pose;
};

} // namespace halvern06
