#pragma once
// The multi-view map control of the pulse-echo scans as its windows see it:
// ids, the dispids of its members and the positions of its events. The
// windows place it (Ostrum1) by ProgID and drive it late, by these numbers or
// by name. Where the callers' pieces name a member or an event differently,
// both names reach it: RoiStart = ReportValueA, RoiExtent = ReportValueB,
// RoiActive = ReportValueC, GetPointValues = GetPoint, NoiseCheck =
// ShowCoordinate, SectionView = ShowAngle (same dispid); the events
// AlarmCheck = AlarmUpdate and CurrentReadout = ThicknessReadout =
// DepthAmplitudeReadout are raised under each of their names (a window
// handles one of them).
//
// By-reference arguments write back: the request events' answers
// (SettingsRequest's nine, GeometryRequest's six, CurvatureRequest's three,
// DacRequest's flag, curve mode and 400-point buffer), ViewResized's window
// and place, GetPrintSize, GetPointValues, PrintPointPage's index. Arrays
// handed by their first element are spans read during the call: the colour
// table of SetColors* (NumberOfColors entries), DrawIndication's trace of
// 400 and its two arrays of 3; a shorter one is error 9.
#include <com/unknown.h>

#include <cstdint>

namespace tarrant {

using namespace com::literals;

inline constexpr com::Guid LIBID_TarrantLib = "e5f73cfe-fa5d-49bb-9d2b-9ebfa4b93cd9"_guid;
inline constexpr com::Guid CLSID_Tarrant = "d2066732-26f2-43a4-9b99-07559dc7cc74"_guid;
inline constexpr const char* kTarrantProgId = "TARRANT.TarrantCtrl.1";

enum SmallViews : int32_t { SideView = 0, EndView = 1 };
enum TopViewKinds : int32_t { TopDistance = 0, TopAmplitude = 1, TopSection = 2 };
enum Views : int32_t { ViewTop = 0, ViewSide = 1, ViewEnd = 2 };
enum MeasureKinds : int32_t { MeasureLength = 0, MeasureWidth = 1, MeasureDepth = 2 };
enum ProfileKinds : int32_t { ProfileLX = 0, ProfileY = 1 };
// ShowRealShape: the window's top-left corner at X, Y, or centred on X, Y.
enum ShapePlaces : int32_t { ShapeBelow = 3, ShapeCentred = 4 };
// PrintView: the point and graphics pages, the control-raised view page.
enum PrintModes : int32_t { PrintPointMode = 0, PrintViewMode = 1 };
inline constexpr int kMaxPoints = 10;
inline constexpr int kTracePoints = 400, kSideValues = 3, kDacPoints = 400;
inline constexpr int16_t kNoAmplitudeFilter = 255, kMaxAmplitudeLevel = 253;

namespace dispid {
inline constexpr int Zoomed = 2, RoiStart = 8, RoiExtent = 9, SmallView = 12, CaptionA = 13, CaptionB = 14,
                     TopViewKind = 17, NoiseCheck = 18, SectionView = 19, RoiActive = 20, ScanPositionValue = 23,
                     RealShapeCaption = 24, ResetImage = 25, DrawIndication = 26, ClearImage = 27,
                     SetColorsDefault = 28, ResumeScan = 31, PauseScan = 32, SetColorsDefault2 = 33,
                     SetColorsGray = 47, SetColorsThermal = 48, PrintView = 50, GetPointValues = 51,
                     GetPrintSize = 53, PrintReport = 54, ShowRealShape = 57, ShowActive = 58, SelectPoint = 62,
                     PointPicture = 63,
                     // called by name only; these numbers are ours
                     AppendDataToFile = 70, LoadFromFile = 71, ZoomView = 72, Measure = 73, Profile = 74,
                     ProfilingOff = 75, AmplitudeFilterOn = 76, AmplitudeFilterOff = 77, DepthFilterOn = 78,
                     DepthFilterOff = 79, SetTofPoint = 80, ClearLastTofPoint = 81, ClearAllTofPoints = 82,
                     PointCount = 83, PolygonOn = 84, RoiOn = 85, RoiOff = 86, ReportValueD = 87,
                     EndProcessing = 88, PrintZoom = 89,
                     // for tests and scripts
                     CallLog = 90, ReadingCount = 91, TickCount = 92;
} // namespace dispid

// Events by their position in the event interface, counted from 0; an
// alias name is raised with its canonical event and stands at its place.
namespace event {
inline constexpr int SettingsRequest = 0, DacRequest = 1, CurvatureRequest = 2, GeometryRequest = 3,
                     ModeChanged = 4, AlarmCheck = 5, ScanTick = 6, RoiChanged = 12, PrintPage = 18,
                     PrintPointPage = 19, CurrentReadout = 20,
                     // positions of ours
                     ViewResized = 21, ViewChanged = 22, MeasureReadout = 23, CursorReadout = 24,
                     DepthFilterChanged = 25, PointsChanged = 26, PolygonWarning = 27,
                     AmplitudeFilterChanged = 28, PrintZoomPage = 29;
} // namespace event

// Signals of the control's QObject:
//   SettingsRequest(int16_t& RFDisplay, float& DisplayDelay, float& Range, int32_t& PointCount,
//                   float& Velocity, float& ProbeDelay, float& GateStart, float& GateWidth,
//                   int16_t& GateThreshold)
//   DacRequest(int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve)
//   CurvatureRequest(int16_t& Curved, float& Radius, float& GateEnd)
//   GeometryRequest(int32_t& Units, float& ArcBase, float& RegionWidth, float& GateStart, float& GateWidth,
//                   float& ScanIndex)
//   ModeChanged(int32_t Active)  AlarmCheck() = AlarmUpdate()  ScanTick()  RoiChanged()  PrintPage()
//   PrintPointPage(int16_t& Index)
//   CurrentReadout(float Depth, float Amplitude) = ThicknessReadout = DepthAmplitudeReadout
//   ViewResized(int32_t& Window, int32_t& X, int32_t& Y)  ViewChanged()
//   MeasureReadout(int32_t Kind, int32_t IsSecond, float Value)  CursorReadout(int32_t Kind, float X, float Y)
//   DepthFilterChanged(float Level)  PointsChanged()  PolygonWarning()  AmplitudeFilterChanged(int16_t Level)
//   PrintZoomPage(int32_t View)

// The control is reached late; this interface gives it its identity.
class _Tarrant : public com::IUnknown {
public:
    static constexpr com::Guid iid = "c1b2ce5d-4f28-4e34-8b01-ad493aef4935"_guid;

protected:
    ~_Tarrant() = default;
};

} // namespace tarrant
