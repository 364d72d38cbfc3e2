#pragma once
// The attenuation (shadow) amplitude map control as its windows see it: ids,
// the dispids of its members and the positions of its events. The windows
// place it (Selvane1) by ProgID and drive it late, by these numbers, or by
// name (AppendDataToFile, LoadFromFile and the aliases below).
//
// Aliases (by name only; their dispid reaches the first name):
// NumberOfColors = ReportValueA, ColorInterval = ReportValueB, ColorOrigin =
// ReportValueC, SetColorsDefault3 = SetColorsPositive = SetColorsPlain,
// GetTofPoint = GetPoint, MapPicture = ReportValueE; the event PrintPointPage
// is raised a second time as PrintPoint.
//
// By-reference arguments write back: GeometryRequest's Base, RegionWidth,
// ScanIndex and inch flag, SettingsRequest's nine, DacRequest's flag and
// curve, HostWindowRequest's handle, flag and vertical position,
// GetTofPoint's L, X and A, GetPrintSize's width and height. DrawIndication's
// trace is a span of 401 points read during the call; a shorter one is error 9.
#include <com/unknown.h>

#include <cstdint>

namespace selvane {

using namespace com::literals;

inline constexpr com::Guid LIBID_SelvaneLib = "3c7e5a19-84d2-4f0b-9a61-d25e08b7c4f3"_guid;
inline constexpr com::Guid CLSID_Selvane = "a84f2d6e-19c3-4b75-8e0a-6f31c9d5b207"_guid;
inline constexpr const char* kSelvaneProgId = "SELVANE.SelvaneCtrl.1";

// ColorMode: the five colourings.
enum ColorModes : int16_t { ModePseudo = 0, ModePseudo2 = 1, ModeThermal = 2, ModeGray = 3, ModePositiveDb = 4 };
// Measure's kinds.
enum MeasureKinds : int32_t { MeasureLength = 0, MeasureWidth = 1 };
inline constexpr int kMaxTofPoints = 10;
inline constexpr int kTracePoints = 401, kDacPoints = 400;
// The amplitude scale: 0 down to -40 dB (the positive scale 0 up to +40 dB).
inline constexpr float kScaleDb = 40;

namespace dispid {
inline constexpr int ColorMode = 2, NumberOfColors = 7, ColorInterval = 8, ColorOrigin = 9, Zoomed = 13,
                     FiltrationLevel = 14, PolygonActive = 15, TofPointCount = 16, SetColorsDefault = 18,
                     SetColorsGray = 19, SetColorsThermal = 20, ResumeScan = 21, PauseScan = 22, ClearImage = 23,
                     SetColorsDefault2 = 25, Measure = 28, EndProcessing = 30, CustomFilter = 31,
                     AmplitudeFilterOff = 32, PolygonOn = 33, PrintView = 35, GetPrintSize = 36, PrintReport = 37,
                     SetTofPoint = 38, ClearLastTofPoint = 39, ClearAllTofPoints = 40, GetTofPoint = 41,
                     SetColorsDefault3 = 44, RoiOn = 49, RoiOff = 50, RoiActive = 51, ResetImage = 52,
                     DrawIndication = 53, MapPicture = 58, PointPicture = 59, SelectPoint = 60, ReportValueF = 61,
                     ReportValueG = 62,
                     // ours: the members called by name, and for tests and scripts
                     AppendDataToFile = 70, LoadFromFile = 71, CallLog = 80, ReadingCount = 81;
} // namespace dispid

// Events by their position in the event interface (2, 10 and 16 are not used).
namespace event {
inline constexpr int ScanTick = 0, ModeChanged = 1, ColorModeChanged = 3, AmplitudeReadout = 4, MeasureReadout = 5,
                     FiltrationChanged = 6, Warning = 7, PrintPage = 8, TofPointsChanged = 9, GeometryRequest = 11,
                     SettingsRequest = 12, HostWindowRequest = 13, ReadoutCleared = 14, RoiChanged = 15,
                     PrintPointPage = 17, DacRequest = 18;
} // namespace event

// Signals of the control's QObject:
//   ScanTick()  ModeChanged(int32_t Busy)  ColorModeChanged()
//   AmplitudeReadout(float L, float X, float Db)  MeasureReadout(int32_t Which, bool Second, float Value)
//   FiltrationChanged()  Warning()  PrintPage()  TofPointsChanged()
//   GeometryRequest(float& Base, float& RegionWidth, float& ScanIndex, int32_t& Inch)
//   SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count, float& Velocity,
//                   float& ProbeDelay, float& AStart, float& AWidth, int16_t& Threshold)
//   HostWindowRequest(int32_t& hWnd, int32_t& Flag, int32_t& Y)  ReadoutCleared()  RoiChanged()
//   PrintPointPage(int16_t PointNo, QString Values) (and PrintPoint, the same)
//   DacRequest(int16_t& Flag, int16_t& Curve, std::span<int16_t> Buffer)

// The control is reached late; this interface gives it its identity.
class _Selvane : public com::IUnknown {
public:
    static constexpr com::Guid iid = "6d0b93e4-2f58-4a1c-b7e6-0c84f5a2193d"_guid;

protected:
    ~_Selvane() = default;
};

} // namespace selvane
