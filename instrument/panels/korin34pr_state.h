#pragma once
// What the large panel shares with the library's dialogs: one set of
// variables for the whole instrument library (per thread, as the rest of the
// library's state), and the entry points of the dialogs the panel opens.
#include <controls/ascan/interface/pirel35.h>

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace forms {
class CommandButton;
class Form;
} // namespace forms

namespace dravik36 {

class Dravik;
class Korin34PR;

struct PanelState {
    // Hot keys on the panel do nothing (a settings file dialog or the DGS set-up is open).
    bool HotKeysBlocked = false;
    // Measurement menu: 1 curved object, 2 automatic calibration, 4 Δs possible.
    int32_t MeasMenuFlags = 0;
    // The menu's answer: 0 cancel, 1 curved object, 2 automatic calibration, 3 Δs.
    int32_t MeasMenuChoice = 0;
    // Screen anchors in pixels: the Δ button's bottom-right corner, row 1's caption's top-left corner.
    float MeasMenuX = 0, MeasMenuY = 0;
    float AutoCalX = 0, AutoCalY = 0;
    // The panel's right and bottom edges in twips.
    float PulseAmpRight = 0, PulseAmpBottom = 0;
    com::Ref<_DPirel35> DBMMAScan;
    float DBMMRight = 0, DBMMBottom = 0;
    // The Δs dialog is open, the form it belongs to and the instrument it uses.
    bool DeltaSOpen = false;
    QPointer<forms::Form> DeltaSOwner;
    Dravik* DeltaSDravik = nullptr;
    // The firing-level button while the panel is loaded (the Δ and dB/mm
    // buttons are the digitizer's panelButtons()).
    QPointer<forms::CommandButton> AmpButton;
    // The pulser-receiver board answered at the panel's load.
    bool BoardPresent = false;
    // The read-out shown last (the printout's setup list uses it).
    QString MeasReadoutText;
    // The step the DGS set-up opens with.
    int16_t DGSStepChoice = 2;
};

PanelState& panelState();
void resetPanelState();

// The dialogs the panel opens: code, one set for the process. The library's
// dialogs install theirs (from a static initialiser); tests install recorders.
class PanelDialogs {
public:
    virtual ~PanelDialogs() = default;
    // Modal; sets MeasMenuChoice.
    virtual void showMeasMenu() = 0;
    // Modal curved-object dialog attached to the instrument.
    virtual void showCurveThick(Dravik* dravik) = 0;
    // Modal automatic calibration, placed at AutoCalX/Y.
    virtual void showAutoCal(Dravik* dravik) = 0;
    // Modeless firing-level dialog; hands the keypad back to `panel` when it unloads.
    virtual void showPulseAmp(Dravik* dravik, Korin34PR* panel) = 0;
    // Modeless Δs dialog owned by `owner`.
    virtual void showDeltaS(forms::Form* owner) = 0;
    // A new Δs reading for the open dialog; nullopt: no reading (below threshold).
    virtual void deltaSValue(std::optional<float> value) = 0;
    // Modal dB/mm dialog.
    virtual void showDBMM() = 0;
};

// The dialogs in force; never null.
PanelDialogs& panelDialogs();
// Installs `dialogs` (nullptr: the library's own); answers the previous ones.
std::unique_ptr<PanelDialogs> setPanelDialogs(std::unique_ptr<PanelDialogs> dialogs);
// A new set of the library's dialogs (the ones its static initialiser installs).
std::unique_ptr<PanelDialogs> libraryDialogs();

} // namespace dravik36
