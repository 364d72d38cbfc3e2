#pragma once
// The library of the two TOFD maps: ids, and the dispids of the on-line map
// Tofd, which builds the map while the probes move and writes the scan into a
// file that the post-processing map (tofdpp.h) reads back.
//
// AddAScan takes the trace as the caller's samples (a span of the trace length,
// kMaxPoints at most); the map keeps at most the point count it was set up for.
#include <com/unknown.h>

#include <cstdint>

namespace tofd {

using namespace com::literals;

inline constexpr com::Guid LIBID_Baskel2005 = "e4038a23-2d43-4074-b345-fd06c4ea1157"_guid;
inline constexpr com::Guid CLSID_Tofd = "0d244947-03d9-405e-ac63-f7c0cad637f7"_guid;
inline constexpr const char* kTofdProgId = "Baskel2005.Tofd";

// The longest trace a map keeps.
inline constexpr int32_t kMaxPoints = 1600;

enum WorkModes : int16_t { OnLineMode = 1 };
enum Palettes : int16_t { Grey = 0, Thermal = 1 };
enum Units : int32_t { Millimetres = 0, Inches = 1 };
// The direction of a trace: where the lateral offset lies against the scan line.
enum Directions : int16_t { ToLeft = -1, Along = 0, ToRight = 1 };

namespace dispid::tofd {
inline constexpr int Palette = 8, ScanLength = 9, SetupScan = 17, StartScan = 19, StopScan = 20,
                     AppendDataToFile = 21, AddAScan = 24, WorkMode = 27;
} // namespace dispid::tofd

class _Tofd : public com::IUnknown {
public:
    static constexpr com::Guid iid = "6bb2ab9f-f26d-40a4-b826-85b7bd79434e"_guid;

protected:
    ~_Tofd() = default;
};

} // namespace tofd
