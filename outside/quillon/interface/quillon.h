#pragma once
// The frame control of the on-line TOFD view: DrawFrame draws a closed
// polygon frame on the form it sits on, through the points given in the
// form's scale (16-bit coordinates, the first n of each array).
#include <com/unknown.h>

#include <cstdint>

namespace quillon {

using namespace com::literals;

inline constexpr com::Guid LIBID_Quillon = "621fa594-35ef-4fe3-94b0-c4fbe4db86c7"_guid;
inline constexpr com::Guid CLSID_Quillon = "8738c0eb-e36e-4b8b-9cbf-6f0e946571f1"_guid;
inline constexpr const char* kQuillonProgId = "Quillon.Frame";
// The frame's colour (0x00BBGGRR) and width in pixels.
inline constexpr uint32_t kFrameColour = 0x00804000;
inline constexpr int kFrameWidth = 3;

namespace dispid {
inline constexpr int DrawFrame = 1, CallLog = 2;
} // namespace dispid

class _Quillon : public com::IUnknown {
public:
    static constexpr com::Guid iid = "ce9209d5-c95c-4f7a-9390-1fd098ce519c"_guid;

protected:
    ~_Quillon() = default;
};

} // namespace quillon
