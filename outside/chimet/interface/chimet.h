#pragma once
// The host's hot-key manager: one HotKeySource per host. F1 ... F12 pressed
// in any window of the process raise HotKeyPressed with KeyIndex 1 ... 12;
// the key still goes on to its window. A window subscribes with
// com::connectEvents(com::qobjectOf(source), window, u"m_chimet") (its slot
// m_chimet_HotKeyPressed(int16_t)) or com::EventSink.
//
// Between BeginModal and EndModal no event is raised.
//
// Event (_HotKeySourceEvents), a signal of the object's QObject:
//     void HotKeyPressed(int16_t KeyIndex);   dispid 1
#include <com/unknown.h>

#include <cstdint>

namespace chimet {

using namespace com::literals;

inline constexpr com::Guid LIBID_Chimet = "550ff15e-5c28-45bf-85dd-520c60870de9"_guid;
inline constexpr com::Guid CLSID_HotKeySource = "5973b1f4-1cb6-44cc-87bb-1132a84cfda0"_guid;
inline constexpr const char* kHotKeySourceProgId = "Chimet.HotKeySource";

// The keys the manager reports.
inline constexpr int16_t kFirstKeyIndex = 1, kLastKeyIndex = 12;

namespace dispid {
inline constexpr int EndModal = 1, BeginModal = 2, Press = 3, PressCount = 4;
inline constexpr int HotKeyPressed = 1; // event
} // namespace dispid

class _HotKeySource : public com::IUnknown {
public:
    static constexpr com::Guid iid = "cfb29cee-c503-42b0-97c2-16b4c897dac7"_guid;

    // A module's modal box begins: no HotKeyPressed is raised until it ends,
    // so that a hot key cannot act behind the box. Boxes may nest; the keys
    // come back when every box has ended.
    virtual void BeginModal() = 0;
    // The box has ended; without a box begun it does nothing.
    virtual void EndModal() = 0;
    // Raises HotKeyPressed(KeyIndex) as if its key had been pressed; an index
    // outside 1 ... 12 fails with 5.
    virtual void Press(int16_t KeyIndex) = 0;
    // The events raised so far, by key or by Press (a record for tests).
    virtual int32_t PressCount() const = 0;

protected:
    ~_HotKeySource() = default;
};

} // namespace chimet
