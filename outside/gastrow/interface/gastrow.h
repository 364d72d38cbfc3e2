#pragma once
// The menu painter of the post-processing windows: Refresh repaints the menu
// bar of the form it sits on.
#include <com/unknown.h>

#include <cstdint>

namespace gastrow {

using namespace com::literals;

inline constexpr com::Guid LIBID_Gastrow = "cfbde3f0-afa4-4070-b5c8-4514d5eee42d"_guid;
inline constexpr com::Guid CLSID_Gastrow = "e1678be2-03ed-47b9-b4a7-72b41ed0b6bf"_guid;
inline constexpr const char* kGastrowProgId = "Gastrow.MenuPainter";

namespace dispid {
inline constexpr int Refresh = 1, RefreshCount = 2;
} // namespace dispid

class _Gastrow : public com::IUnknown {
public:
    static constexpr com::Guid iid = "63541be9-372d-4c00-83a7-777a5ae0aa2b"_guid;

    virtual void Refresh() = 0;
    // How often Refresh was called (a record for tests).
    virtual int32_t RefreshCount() const = 0;

protected:
    ~_Gastrow() = default;
};

} // namespace gastrow
