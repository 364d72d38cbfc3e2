#pragma once
// The on-screen keyboard of the pages with text boxes: the keys of the
// installed keyboard layouts, with Shift and a layout switch. Its strokes go
// as typing into the window it targets; switching the layout gives the
// target's font that layout's character set.
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>

namespace hollin {

using namespace com::literals;

inline constexpr com::Guid LIBID_Hollin = "efd96042-0651-45ec-afe8-b82aea92f02b"_guid;
inline constexpr com::Guid CLSID_Hollin = "e2c60e45-57ec-457f-8860-4009f1bb1065"_guid;
inline constexpr const char* kHollinProgId = "Hollin.Keyboard";

// Key positions that are no character (the rest are the virtual-key codes of
// sys::keyboardPositions()).
inline constexpr int16_t kKeyBackspace = 8, kKeySpace = 32, kKeyShift = 16, kKeyLayout = 0x5B;

namespace dispid {
inline constexpr int SetTargetWindow = 1, TargetWindow = 2, PressKey = 3, Shift = 4, SwitchLayout = 5,
                     Layout = 6, Strokes = 7;
} // namespace dispid

class _Hollin : public com::IUnknown {
public:
    static constexpr com::Guid iid = "6d3a274a-f1d3-48e3-87fe-b7ac19daa3b3"_guid;

    // The platform's window handle of an edit window; 0 detaches the
    // keyboard. A handle that does not resolve detaches it too.
    virtual void SetTargetWindow(int32_t hWnd) = 0;
    virtual int32_t TargetWindow() const = 0;
    // Presses the key at a position as the operator does with the mouse:
    // a character key types into the target, kKeyShift toggles Shift,
    // kKeyLayout switches the layout, kKeyBackspace erases.
    virtual void PressKey(int16_t virtualKey) = 0;
    virtual vb::Bool Shift() const = 0;
    virtual void setShift(vb::Bool shift) = 0;
    // Makes the next installed layout active.
    virtual void SwitchLayout() = 0;
    // The active layout's language ("EN", "RU" ...).
    virtual QString Layout() const = 0;
    // Keys typed into a target so far (a record for tests).
    virtual int32_t Strokes() const = 0;

protected:
    ~_Hollin() = default;
};

} // namespace hollin
