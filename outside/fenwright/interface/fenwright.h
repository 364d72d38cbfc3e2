#pragma once
// The nozzle module's volume imaging control as its windows see it: ids and
// the dispids of its members and events. The windows place it (Fenwright1)
// and drive it late, by these numbers or by name. Where the template's windows
// name a member differently, that name reaches the same member
// (SelectProcessing = PrintProcessing, GetScanPoint = AddIndication,
// NoiseCheck = ShowAngle), and so do the planar module's (PutScanPoint =
// AddIndication, ProfileL = CursorLCoordinate; the events ProfileModeChanged,
// PanelOpening and PanelClosed are raised right after ProfilingChanged,
// ViewResized and ViewChanged, with the same arguments).
//
// Arrays travel by reference for the call (SetColors, SetDacArray's 400
// points, the trace of DrawIndication, LoadImageData, LoadDefectData) or with
// the event (ImageData, DefectData, valid during the event); each side copies
// what it keeps.
//
// Events, signals of the control's QObject, by position:
//   ModeChanged(bool F1, bool F2, bool F3)                         1
//   ImageData(int32_t Size, vb::Array<uint8_t> Data)               2
//   ScanTick()                                                     3
//   MeasureReadout(int32_t Axis, int32_t Second)                   4
//   MeasureReset(int32_t Axis, int16_t Keep)                       5
//   CursorReadout()                                                6
//   ProfilingChanged()                                             7
//   PrintPage(int32_t View, int16_t Note, int32_t Width, int32_t Height, int32_t hDC)  8
//   GainShift(int16_t& Value)                                      9
//   DefectData(vb::Array<uint8_t> Data, int32_t Size)              10
//   ViewResized(int32_t& hWnd, int16_t& X, int16_t& Y)             11
//   ViewChanged()                                                  12
//   PointsChanged()                                                13
//   ProcessingDone(int32_t Point)                                  14
//   ProfileModeChanged()                                           15
//   PanelOpening(int32_t& hWnd, int16_t& X, int16_t& Y)            16
//   PanelClosed()                                                  17
#include <com/unknown.h>

#include <cstdint>

namespace fenwright {

using namespace com::literals;

inline constexpr com::Guid LIBID_FenwrightLib = "58e85044-3a70-4460-a2b2-e1744f294094"_guid;
inline constexpr com::Guid CLSID_Fenwright = "ba45c9e2-03f4-48df-a397-6229f140ac5c"_guid;
inline constexpr const char* kFenwrightProgId = "FENWRIGHT.FenwrightCtrl.1";

// WorkMode: a control placed without one shows a stored scan.
enum WorkModes : int32_t { Online = 0, PostProcessing = 1 };
enum SmallViews : int32_t { SideView = 0, EndView = 1 };
// ZoomView: one view the whole control; NoZoom (also Escape) shows them all again.
enum ZoomViews : int32_t { NoZoom = 0, ZoomPattern = 1, ZoomTop = 2, ZoomSide = 3, ZoomEnd = 4 };
// Profile takes ProfileLX or ProfileY; ProfileMode reads ProfileOff as well.
enum ProfileModes : int32_t { ProfileOff = 0, ProfileLX = 1, ProfileY = 2 };
// Measure: the axis measured.
enum Axes : int32_t { AxisL = 0, AxisX = 1, AxisDepth = 2 };
// FiltrationLevel: level L keeps echoes of at least 12 - 2L dB; kNoFiltration keeps all.
inline constexpr int16_t kNoFiltration = 12;
inline constexpr int16_t kMaxPoints = 10;
inline constexpr int kDacPoints = 400;
// DrawIndication's X for a probe outside the imaged zone.
inline constexpr float kOutsideZone = -100;

namespace dispid {
inline constexpr int WorkMode = 1, SmallView = 2, ParamSource = 7, ShowAngle = 8, ShowCoordinate = 9,
                     FiltrationLevel = 11, ProfileMode = 13, CursorX = 14, CursorY = 15, CursorLCoordinate = 16,
                     Zoomed = 17, SetupWeld = 20, SetupAScanArea = 21, AddIndication = 22, ClearImage = 24,
                     SendImageData = 25, LoadImageData = 26, ResumeScan = 29, PauseScan = 30, SetupLayout = 32,
                     Measure = 36, SetColors = 37, Redraw = 40, Profile = 41, ProfilingOff = 42, ZoomView = 43,
                     PrintView = 44, SetupWeldInch = 45, SetupNozzle = 46, ToggleOption = 47, ShowActive = 49,
                     GetPointValue = 52, DrawIndication = 54, LoadDefectData = 55, AddPoint = 56,
                     SendDefectData = 57, ProcessingOn = 58, PointCount = 59, ClearLastPoint = 60,
                     ClearAllPoints = 61, SetupProbe = 62, SetDacArray = 63, ProcessingPicture = 64,
                     ProcessingCaption = 65, ProcessingText = 66, ProcessingCount = 67, PrintProcessing = 68,
                     PatternBlack = 69;
// events
inline constexpr int ModeChanged = 1, ImageData = 2, ScanTick = 3, MeasureReadout = 4, MeasureReset = 5,
                     CursorReadout = 6, ProfilingChanged = 7, PrintPage = 8, GainShift = 9, DefectData = 10,
                     ViewResized = 11, ViewChanged = 12, PointsChanged = 13, ProcessingDone = 14,
                     ProfileModeChanged = 15, PanelOpening = 16, PanelClosed = 17;
} // namespace dispid

// The control is reached late; this interface gives it its identity.
class _Fenwright : public com::IUnknown {
public:
    static constexpr com::Guid iid = "75fd14fe-2ac2-4f43-b78c-4bde43ffb2d7"_guid;

protected:
    ~_Fenwright() = default;
};

} // namespace fenwright
