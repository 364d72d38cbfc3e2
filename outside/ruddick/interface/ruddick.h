#pragma once
// The volume imaging control as the imaging windows see it: ids and the
// dispids of its members and events. The windows place it (Fenwright1) and
// drive it late, by these numbers or by name; where the callers' pieces name a
// member differently both names reach it (ShowAngle = NoiseCheck,
// SetupWeld = SetupGeometry, SetupWeldInch = SetupGeometryInch,
// GetScanPoint = AddScanPoint).
//
// Arrays travel by reference for the call (SetDacArray's 400 points, the
// trace of DrawIndication, LoadImageData, LoadDefectData) or with the event
// (ImageData, DefectData); each side copies what it keeps.
//
// Events, signals of the control's QObject:
//   ScanTick()                                   1
//   ModeChanged(int32_t Mode)                    2
//   ImageData(int32_t Size, vb::Array<uint8_t> Data)   3
//   GainShift(int16_t& Value)                    4
//   DefectData(vb::Array<uint8_t> Data, int32_t Size)  5
//   CursorReadout(int32_t Mode, float A, float B)      6
//   MeasureReadout(int32_t Kind, int32_t Second, float Value)  7
//   PrintPage(int32_t View, int32_t Flag)        8
//   ViewResized(int32_t& Wnd, int16_t& X, int16_t& Y)  9
//   ViewChanged(int32_t Unused)                  10
//   PointsChanged(int32_t Unused)                11
//   ProcessingDone(int32_t Unused)               12
#include <com/unknown.h>

#include <cstdint>

namespace ruddick {

using namespace com::literals;

inline constexpr com::Guid LIBID_RuddickLib = "87c24d56-1e08-417a-bdd7-93c2be66eb6f"_guid;
inline constexpr com::Guid CLSID_Ruddick = "2a284df2-a8a0-4d53-9562-fbf9286d1699"_guid;
inline constexpr const char* kRuddickProgId = "RUDDICK.RuddickCtrl.1";

// Work modes and views.
enum WorkModes : int32_t { Recording = 0, StoredScan = 1 };
enum SmallViews : int32_t { SideView = 0, EndView = 1 };
enum ZoomViews : int32_t { ZoomPattern = 0, ZoomTop = 1, ZoomSide = 2, ZoomEnd = 3 };
// FiltrationLevel: level L keeps echoes of at least 12 - 2L dB; kNoFiltration keeps all.
inline constexpr int16_t kNoFiltration = 12;
inline constexpr int16_t kMaxPoints = 10;
inline constexpr int kDacPoints = 400;
// The largest image the control keeps: a block larger than kMaxBlockBytes
// (LoadImageData, LoadDefectData) is refused as a damaged one, and recording
// keeps at most kMaxTicks ticks, so that every image it sends loads again
// (over an hour at a tick every 40 ms, each tick with the longest trace).
inline constexpr int32_t kMaxBlockBytes = 256 << 20;
inline constexpr int32_t kMaxTicks = 120000;

namespace dispid {
inline constexpr int WorkMode = 1, SmallView = 2, ParamSource = 7, ShowAngle = 8, ShowCoordinate = 9, Zoomed = 10,
                     FiltrationLevel = 11, SetupWeld = 14, SetupWeldInch = 15, SetupAScanArea = 16,
                     SetupLayout = 17, SetColors = 18, ClearImage = 19, GetScanPoint = 20, ResumeScan = 22,
                     PauseScan = 23, SendImageData = 24, LoadImageData = 25, Profile = 26, ProfilingOff = 27,
                     Measure = 28, Redraw = 29, ZoomView = 32, PrintView = 33, ShowRealShape = 34,
                     ShowActive = 35, DrawIndication = 36, LoadDefectData = 37, AddPoint = 38,
                     SendDefectData = 39, ClearLastPoint = 40, ClearAllPoints = 41, SetupProbe = 42,
                     SetDacArray = 43, SelectProcessing = 44, ProcessingOn = 45, PointCount = 46,
                     ProcessingPicture = 47, ProcessingCaption = 48, ProcessingText = 49, ProcessingCount = 50,
                     PatternBlack = 51, CallLog = 52;
// events
inline constexpr int ScanTick = 1, ModeChanged = 2, ImageData = 3, GainShift = 4, DefectData = 5,
                     CursorReadout = 6, MeasureReadout = 7, PrintPage = 8, ViewResized = 9, ViewChanged = 10,
                     PointsChanged = 11, ProcessingDone = 12;
} // namespace dispid

// The control is reached late; this interface gives it its identity.
class _Ruddick : public com::IUnknown {
public:
    static constexpr com::Guid iid = "bc1ce0b6-4a9e-4c24-9e5e-3e0a0d0c7b21"_guid;

protected:
    ~_Ruddick() = default;
};

} // namespace ruddick
