#pragma once
// An on-line window with the arrow-key scan stopper: the stopper control
// (Murrow1), its arrow overlay and whether the scan runs above the weld, for
// the windows that stop the scan with the arrow keys while scanning there.
// What the keys tune, and when the stopper comes and goes, is each window's.
#include "inspform.h"
#include "inspform_geometry.h"

#include <memory>

namespace tmpl {

class ArrowsForm;

class StopperInspForm : public InspForm {
    Q_OBJECT

public:
    explicit StopperInspForm(Module& module = thisModule());
    ~StopperInspForm() override;

    com::Ref<com::IUnknown> Murrow1;

    ArrowsForm& arrowsForm() { return *m_arrows; }

    // The template's handler of the event, beside the planar control's own.
    using InspForm::Fenwright1_ModeChanged;

public slots:
    // The planar control's mode: under the noise check the alarm sounds while
    // the probe is uncoupled (Flag1 false); the caption says when the swivel
    // is beyond its limit (Flag2 false) or, under the swivel check, near it
    // (Flag3 false).
    void Fenwright1_ModeChanged(bool Flag1, bool Flag2, bool Flag3);

protected:
    // The template's unload, then above the weld the stopper's (unloadStopper).
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // At the unload above the weld: the overlay unloaded, stopperUnloaded,
    // the stopper control off (a failure passed over).
    void unloadStopper();
    // What the window forgets when the stopper goes at the unload: nothing.
    virtual void stopperUnloaded() {}
    // The stopper control, placed last in the window's design; its events
    // reach the window's Murrow1_ handlers.
    void placeStopper();
    // The set-up's option of scanning above the weld (no Inspector: no).
    bool aboveWeld() const;
    // The stopper control switched on or off.
    void enableStopper(bool on);
    // The overlay shown or hidden, placed under the small window first when
    // it is not loaded.
    void showArrows(bool visible);

    // The weld to the planar imaging control at set-up: its layout, the weld
    // with the scan extent given (answering it as the control gives it back)
    // and the A-scan sketch of area pixels.
    float setUpWeld(Inspector& in, float extent, const insp::AScanArea& area);
    // Recording starts in the side view of the planar imaging control.
    void startSideView(Inspector& in);

    // The tick's echoes on the planar control: the gate echo or, with the
    // multi-echo option, every peak found (in the curve normalised to the DAC
    // or not), each drawn by plotEcho; level becomes that of the drawing (12
    // less the size class of the largest; -1: none).
    void plotEchoes(bool normToDac, float& level);
    // One echo drawn: its sound path and size class (the default: nothing).
    virtual void plotEcho(float soundPath, int16_t size)
    {
        (void)soundPath;
        (void)size;
    }

    std::unique_ptr<ArrowsForm> m_arrows;
};

} // namespace tmpl
