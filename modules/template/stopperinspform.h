#pragma once
// An on-line window with the arrow-key scan stopper: the stopper control
// (Murrow1), its arrow overlay and whether the scan runs above the weld, for
// the windows that stop the scan with the arrow keys while scanning there.
// What the keys tune, and when the stopper comes and goes, is each window's.
#include "inspform.h"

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

protected:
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

    std::unique_ptr<ArrowsForm> m_arrows;
};

} // namespace tmpl
