#pragma once
// The corrosion map control as its windows see it: ids, the dispids of its
// members and the positions of its events. The windows place it (Kilvane1)
// by ProgID and drive it late, by these numbers or by name.
//
// By-reference arguments write back: the request events' answers
// (GeometryRequest's six, SettingsRequest's nine, CurvatureRequest's three,
// DacRequest's flag, value and 400 points), PanelPlacement's window and place,
// GetPrintSize/GetZoomSize, GetPrintArea/GetPrintAreaEx. Arrays handed by
// their first element are spans read during the call: SetColors' 13 colours,
// DrawIndication's 400, 200 and 200 points; a shorter one is error 9.
#include <com/unknown.h>

#include <cstdint>

namespace kilvane {

using namespace com::literals;

inline constexpr com::Guid LIBID_KilvaneLib = "5f0b3c8e-2a71-4d69-9c1e-7b4d2e86a913"_guid;
inline constexpr com::Guid CLSID_Kilvane = "c3e91a57-6d0f-4b28-a4e5-19f8b07d2c64"_guid;
inline constexpr const char* kKilvaneProgId = "KILVANE.KilvaneCtrl.1";

enum SmallViews : int32_t { SideView = 0, EndView = 1 };
enum Axes : int32_t { AxisL = 0, AxisX = 1, AxisY = 2 };
// ShowRealShape: below the window (X, Y its bottom-left corner) or centred on X, Y.
enum ShapePlaces : int32_t { ShapeBelow = 3, ShapeCentred = 4 };
inline constexpr int kMaxPoints = 10;
inline constexpr int kColours = 13;
inline constexpr int kTracePoints = 400, kSideTracePoints = 200, kDacPoints = 400;

namespace dispid {
inline constexpr int Zoomed = 1, SmallView = 3, NoiseCheck = 5, NoiseDetected = 6, SectionView = 7, CaptionA = 8,
                     CaptionB = 9, CaptionC = 10, PointCount = 11, DepthFilterLevel = 12, CaptionD = 13,
                     CaptionE = 14, RoiActive = 17, MapRegionDepth = 18, MapRegionThick = 19, MapReady = 20,
                     DrawIndication = 21, AppendDataToFile = 22, LoadFromFile = 23, ClearImage = 24, SetColors = 25,
                     ResumeScan = 26, PauseScan = 27, AddPoint = 28, ClearLastPoint = 29, ClearAllPoints = 30,
                     Measure = 31, GetPointValue = 32, DepthFilterOn = 33, DepthFilterOff = 34, ProfilingOn = 35,
                     ProfilingOff = 36, ZoomOff = 38, PolygonOn = 39, ZoomOn = 40, GetPrintSize = 41, PrintView = 42,
                     GetPrintArea = 43, GetZoomSize = 45, PrintZoom = 46, RoiOn = 47, RoiOff = 48,
                     GetPrintAreaEx = 49, ShowRealShape = 50, ShowActive = 51, RealShapeCaption = 52,
                     GetScanPoint = 56, SelectPrintPage = 58, PointPicture = 59, GainChange = 66,
                     // ours, for tests and scripts
                     CallLog = 80, ReadingCount = 81;
} // namespace dispid

// Events by their position in the event interface (13, 14 and 21 are not used).
namespace event {
inline constexpr int GeometryRequest = 1, SettingsRequest = 2, AlarmUpdate = 3, ModeChanged = 4,
                     PanelPlacement = 5, ScanTick = 6, ThicknessReadout = 7, PanelClosed = 8, PointsChanged = 9,
                     MeasureReadout = 10, DepthFilterChanged = 11, PolygonNotice = 12, PrintPointPage = 15,
                     PrintZoomPage = 16, PrintMapPage = 17, DacRequest = 18, RoiChanged = 19,
                     CurvatureRequest = 20, ProfilingChanged = 22;
} // namespace event

// Signals of the control's QObject:
//   GeometryRequest(int32_t& Unit, float& Base, float& RegionWidth, float& RegionDepth,
//                   float& RegionThick, float& ScanIndex)
//   SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count, float& Velocity,
//                   float& ProbeDelay, float& AStart, float& AWidth, int16_t& Threshold)
//   AlarmUpdate()  ModeChanged(int32_t Busy)  PanelPlacement(int32_t& hWnd, int16_t& Left, int16_t& Top)
//   ScanTick()  ThicknessReadout(float Value)  PanelClosed()  PointsChanged()
//   MeasureReadout(int32_t Axis, bool Projection, float Value)  DepthFilterChanged()  PolygonNotice()
//   PrintPointPage(int16_t Index)  PrintZoomPage(bool ThinnestMarked)  PrintMapPage()
//   DacRequest(int16_t& HasCurve, int16_t& CurveValue, std::span<int16_t> Points)  RoiChanged()
//   CurvatureRequest(int16_t& Curved, float& Radius, float& Thick)  ProfilingChanged(bool Flag)

// The control is reached late; this interface gives it its identity.
class _Kilvane : public com::IUnknown {
public:
    static constexpr com::Guid iid = "8a6d24f1-93bc-4e07-b5d2-6c0e1f7a4b38"_guid;

protected:
    ~_Kilvane() = default;
};

} // namespace kilvane
