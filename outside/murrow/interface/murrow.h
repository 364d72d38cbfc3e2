#pragma once
// The arrow-key scan stopper of the on-line window: while enabled it takes the
// arrow keys of its form and raises ArrowKey with the arrow's code instead.
//
// Events, signals of the control's QObject:
//   ArrowKey(int16_t Code)   1
#include <com/unknown.h>

#include <cstdint>

namespace murrow {

using namespace com::literals;

inline constexpr com::Guid LIBID_MurrowLib = "0e6baeaa-3856-4190-9db4-19b804e1f9ff"_guid;
inline constexpr com::Guid CLSID_Murrow = "e516d0e9-fb7d-4e0f-b4ae-4d95e3fed8c7"_guid;
inline constexpr const char* kMurrowProgId = "MURROW.MurrowCtrl.1";

// The codes ArrowKey carries.
enum ArrowCodes : int16_t { ArrowUp = 0, ArrowDown = 1, ArrowLeft = 2, ArrowRight = 3 };

namespace dispid {
inline constexpr int Enable = 1, Press = 2, Enabled = 3, CallLog = 4;
// events
inline constexpr int ArrowKey = 1;
} // namespace dispid

class _Murrow : public com::IUnknown {
public:
    static constexpr com::Guid iid = "8d7d2a6c-3202-40b6-9a15-5af479349da3"_guid;

protected:
    ~_Murrow() = default;
};

} // namespace murrow
