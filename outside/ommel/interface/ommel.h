#pragma once
// The transverse-scan module's volume imaging control as its windows see it:
// ids and the dispids of its members and events. The windows place it
// (Ommel1) and drive it late, by these numbers or by name.
//
// The image block travels by reference for the call (LoadImageData) or with
// the event (ImageData, valid during the event); each side copies what it keeps.
//
// Events, signals of the control's QObject, in this order:
//   ModeChanged(int32_t Mode)                                  1
//   ScanTick()                                                 2
//   ImageData(int32_t Size, vb::Array<uint8_t> Data)           3
//   MeasureReadout(int32_t Kind, int32_t SecondPoint, float Value)  4
//   CursorReadout(int32_t Kind, float Value1, float Value2)    5
//   PrintPage(int32_t View, int32_t Unused)                    6
#include <com/unknown.h>

#include <cstdint>

namespace ommel {

using namespace com::literals;

inline constexpr com::Guid LIBID_OmmelLib = "21bd57b1-3ff5-4854-9616-c9df401d253f"_guid;
inline constexpr com::Guid CLSID_Ommel = "ef393e71-c205-4a5a-a7f7-83b667badd3e"_guid;
inline constexpr const char* kOmmelProgId = "OMMEL.OmmelCtrl.1";

enum WorkModes : int32_t { Online = 0, PostProcessing = 1 };
enum SmallViews : int32_t { SideView = 0, EndView = 1 };
// ZoomPattern is the whole picture: the scanning pattern with the top view and the small view under it.
enum ZoomViews : int32_t { ZoomPattern = 0, ZoomTop = 1, ZoomSide = 2, ZoomEnd = 3 };
enum Units : int32_t { Millimetres = 0, Inches = 1 };
// FiltrationLevel: level L keeps echoes of at least 12 - 2L dB; kNoFiltration keeps all.
inline constexpr int16_t kNoFiltration = 12;

namespace dispid {
inline constexpr int WorkMode = 1, SmallView = 3, ShowAngle = 7, ShowCoordinate = 8, ScanDirection = 9,
                     FiltrationLevel = 10, Zoomed = 11, SetupGeometry = 14, SetColors = 15, GetScanPoint = 16,
                     DrawIndication = 17, ResumeScan = 18, PauseScan = 19, ClearImage = 20, ImageDataReady = 21,
                     LoadImageData = 22, Measure = 23, ProfilingOff = 24, Profile = 25, Redraw = 26, ZoomView = 29,
                     PrintView = 30;
// events
inline constexpr int ModeChanged = 1, ScanTick = 2, ImageData = 3, MeasureReadout = 4, CursorReadout = 5,
                     PrintPage = 6;
} // namespace dispid

// The control is reached late; this interface gives it its identity.
class _Ommel : public com::IUnknown {
public:
    static constexpr com::Guid iid = "1d389e08-e649-475d-ad71-e8cb6f0fb982"_guid;

protected:
    ~_Ommel() = default;
};

} // namespace ommel
