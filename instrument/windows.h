#pragma once
// The library's windows and dialogs as the board driver uses them, and the
// seam through which the real ones are made: each window's source registers
// its maker (a static WindowRegistration), tests put stand-ins in with
// ScopedWindows. Printing and the settings file plug in the same way.
//
// A window is a forms::Form (form()); its events are signals of that form,
// which the driver connects to its handlers by name (PRForm_UnloadRequest …).
#include <functional>
#include <memory>

class _DPirel35;
namespace yarrow {
class _DYarrow;
}

namespace forms {
class CommandButton;
class Control;
class Form;
} // namespace forms

namespace dravik36 {

class Dravik;
class Korin34;
class Korin34Dig;
class DigitizerDGS;
class DigitizerStore;

// The large pulser-receiver panel. Signal of form(): UnloadRequest().
// Its load hands its parts to the driver through Dravik (MeasureDisplay,
// AScanPicture, MyMenu, MyFFTPanel, AScan, FreezeButton, SpecialButton),
// sets Enabled and MenuNo 0 and calls InitializeFromRegistry(picAScan).
class LargePanel {
public:
    virtual ~LargePanel() = default;
    // Caption, Visible, Left, Top, Width, Height, Enabled, Move, ZOrder, Unload.
    virtual forms::Form& form() = 0;
    // Only keeps the driver (the panel loads on the first touch of a control).
    virtual void AttachDravik(Dravik* driver) = 0;
    // The A-scan control Pirel35 and the save/open control SaveOpen; both load the panel.
    virtual _DPirel35* Pirel35() = 0;
    virtual yarrow::_DYarrow* SaveOpen() = 0;
    virtual forms::CommandButton* CmdDGS() = 0;
    virtual forms::CommandButton* CmdTbs() = 0;
    // The dB/mm button; null while the panel is not loaded.
    virtual forms::CommandButton* cmdDBMM() = 0;
    // Re-captions the panel from the language library.
    virtual void IniSurface() = 0;
};

// The small and the medium A-scan window: one A-scan control filling it,
// created disabled. Signals of form(): DeactivateMe(), ZoomIn(), ZoomOut().
// Unloading it clears the digitizer's A-scan object.
class AScanWindow {
public:
    virtual ~AScanWindow() = default;
    virtual forms::Form& form() = 0;
    // Keeps the driver and hands the selected measured value to the control.
    virtual void AttachDravik(Dravik* driver) = 0;
    virtual _DPirel35* Pirel35() = 0;
    // The control's window (its Width and Height size the small window).
    virtual forms::Control* Pirel35Window() = 0;
};

// The DGS set-up window, shown modally by the DGS button.
class DGSSetupWindow {
public:
    virtual ~DGSSetupWindow() = default;
    virtual forms::Form& form() = 0;
    virtual void AttachDravik(Dravik* driver) = 0;
};

struct Windows {
    std::function<std::unique_ptr<LargePanel>()> makeLargePanel;
    std::function<std::unique_ptr<AScanWindow>()> makeAScanWindow;
    std::function<std::unique_ptr<DGSSetupWindow>()> makeDGSSetup;
    // The instrument report (Dravik.PrintResults).
    std::function<void(Korin34&)> printResults;
    // The settings file through the large panel's SaveOpen (Dravik.ParameterSave / ParameterOpen).
    std::function<void(Korin34&)> parameterSave;
    std::function<void(Korin34&)> parameterOpen;
    // The digitizer's DGS curve work and its stores, installed when the driver creates the digitizer.
    std::function<std::unique_ptr<DigitizerDGS>(Korin34Dig&)> makeDigitizerDGS;
    std::function<std::unique_ptr<DigitizerStore>(Korin34Dig&)> makeDigitizerStore;
};

// The set in force. A member left empty makes the matching driver member do nothing.
Windows& windows();

// static dravik36::WindowRegistration reg{[](dravik36::Windows& w) { w.makeLargePanel = …; }};
struct WindowRegistration {
    explicit WindowRegistration(void (*fill)(Windows&));
};

// Replaces the whole set for a test and puts the old one back.
class ScopedWindows {
public:
    explicit ScopedWindows(Windows replacement);
    ~ScopedWindows();
    ScopedWindows(const ScopedWindows&) = delete;
    ScopedWindows& operator=(const ScopedWindows&) = delete;

private:
    Windows saved_;
};

} // namespace dravik36
