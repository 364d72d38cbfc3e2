#pragma once
// The timer control of the on-line TOFD view: while Enabled it raises Tick
// every Interval milliseconds of the platform clock.
//
// Events, signals of the control's QObject:
//   Tick()   1
#include <com/unknown.h>

#include <cstdint>

namespace orwen {

using namespace com::literals;

inline constexpr com::Guid LIBID_Orwen = "7f3240e1-26c4-40d8-8b13-53ecaf190642"_guid;
inline constexpr com::Guid CLSID_Orwen = "9cc69ccb-50e0-4b14-ab1c-d1e8992891d2"_guid;
inline constexpr const char* kOrwenProgId = "Orwen.Timer";
// The period a timer has when placed, as the view stores it.
inline constexpr int32_t kStoredInterval = 40;

namespace dispid {
inline constexpr int Enabled = 1, Interval = 2, CallLog = 3;
// events
inline constexpr int Tick = 1;
} // namespace dispid

class _Orwen : public com::IUnknown {
public:
    static constexpr com::Guid iid = "cd22e5bb-6324-4f19-b55f-5871f7cda3c0"_guid;

protected:
    ~_Orwen() = default;
};

} // namespace orwen
