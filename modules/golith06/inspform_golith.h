#pragma once
// The planar on-line imaging window: the template's window on the planar
// imaging control, 434 x 444 pixels right of the instrument's small A-scan
// window, with its own colour-scale strip and, while scanning above the top of
// the weld, the arrow-key scan stopper with its overlay. The captions, the
// gain shift, Back, Clear, Exit and the save are the template's. The tick is
// in inspform_tick_golith.cpp, its arithmetic in golith_tick.h.
#include "golith_tick.h"

#include <stopperinspform.h>

#include <memory>

namespace tmpl {
class ArrowsForm;
}

namespace golith06 {

// What the planar window keeps besides the template's recording state.
struct PlanarState {
    float xValue = 0;
    float scanExtent = 0;
    float D = 0; // from the weld reference line
    float L = 0; // along the weld
    float cosSwivel = 1, sinSwivel = 0;
    int16_t swivel = 0;
    bool noise = false;
    float level = -1;
    float drawnL = 0, drawnP = 0; // the drawing's place along and across
    bool zoomed = false;
    bool arrowsShown = false;
    bool smallZoomed = false;
};

class InspForm : public tmpl::StopperInspForm {
    Q_OBJECT

public:
    explicit InspForm(tmpl::Module& module = tmpl::thisModule());

    void AttachInspector(tmpl::Inspector& TheInspector) override;
    QString imagingProgId() const override;
    void DrawDefects() override;

    com::Ref<com::IUnknown> IColScale1;

    const PlanarState& planar() const { return m_pl; }

public slots:
    void Fenwright1_ScanTick() override;
    void Murrow1_ArrowKey(int16_t Code);
    void cmdZoom_Click() override;
    void CmdUnzoom_Click() override;
    void myNotify_Notification(int16_t NotifyMessage) override;

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;
    void stopperUnloaded() override { m_pl.arrowsShown = false; }
    // The window's own strip: the wizard's is left alone.
    com::Ref<brantle06::_IColScale> colourScale() const override { return {}; }
    void setButtonsVisible(bool visible) override;
    // The planar control has no active position to show.
    void showActive(bool visible) override { (void)visible; }
    void placeBesideZoomed(forms::Control& image) override;
    // The noise check shows as the control's coordinate display.
    void showNoiseCheck(bool on) override { letFenwright(u"ShowCoordinate", on); }

private:
    Golith06Context& stopper();
    PlanarWeld weld() const;
    // The gates of a probe outside the scanning range, and its drawing.
    void outsideRange(float P);
    // One echo of the tick as a scan point.
    void plotEcho(float soundPath, int16_t size) override;

    PlanarState m_pl;
};

} // namespace golith06
