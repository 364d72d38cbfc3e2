#pragma once
// The host shell as the modules see it: its notifier. The host hands a
// module's Inspector and Reader a HostNotifier through ExNotifier; the module
// calls ModuleEnded once its last window has closed, and the host releases
// the module after that call has returned. Scripts create a notifier of their
// own as SorvikHost.Notifier and hear Ended.
//
// Event (_HostNotifierEvents), a signal of the notifier's QObject:
//     void Ended();   dispid 1, raised by every ModuleEnded
#include <com/unknown.h>

#include <cstdint>

namespace sorvikhost {

using namespace com::literals;

inline constexpr com::Guid LIBID_SorvikHost = "1279a74d-574f-4139-b2c7-52592f19c40b"_guid;
inline constexpr com::Guid CLSID_Notifier = "de52db8b-7c15-4094-a4a0-2553eeaabfd4"_guid;
inline constexpr const char* kNotifierProgId = "SorvikHost.Notifier";

// Where the host looks for modules: the ProgIDs <Module>.Inspector and
// <Module>.Reader in HKCR.
inline constexpr const char* kInspectorSuffix = ".Inspector";
inline constexpr const char* kReaderSuffix = ".Reader";

namespace dispid {
inline constexpr int ModuleEnded = 1, EndedCount = 2;
inline constexpr int Ended = 1; // event
} // namespace dispid

class _HostNotifier : public com::IUnknown {
public:
    static constexpr com::Guid iid = "10f34a1e-98eb-480c-809b-14785210741b"_guid;

    virtual void ModuleEnded() = 0;
    // How often ModuleEnded was called.
    virtual int32_t EndedCount() const = 0;

protected:
    ~_HostNotifier() = default;
};

} // namespace sorvikhost
