#pragma once
// The floor-map control (Tolvar1) and the probe positioning control
// (TolvarPos1) as the floor-map windows see them: ids, the dispids of their
// members and the positions of their events. The windows place them by
// ProgID and drive them late, by these numbers or by name.
//
// By-reference arguments write back: SetRangeAndBaseInch's range and base,
// AddValues' angle, ScaleColor's level, DacRequest's Valid and Curve,
// GetProbePosition's X, L and Angle. AddValues' values are a span of 401
// points and DacRequest's block a span of 400, valid during the call only.
#include <com/unknown.h>

#include <cstdint>

namespace tolvar {

using namespace com::literals;

inline constexpr com::Guid LIBID_TolvarLib = "5b1e8c47-2a93-4d6f-b0c4-7e29d1f3a856"_guid;
inline constexpr com::Guid CLSID_Tolvar = "c3a7f1d2-6b48-4e95-a0d7-1f8e2c5b9043"_guid;
inline constexpr com::Guid CLSID_TolvarPos = "e9d24b61-7c35-4a8f-9b12-4d6a0e8f3c75"_guid;
inline constexpr const char* kTolvarProgId = "TOLVAR.TolvarCtrl.1";
inline constexpr const char* kTolvarPosProgId = "TOLVAR.TolvarPosCtrl.1";

// Palette: the three 255-step scales.
enum Palettes : int32_t { PalettePseudo = 0, PaletteGray = 1, PaletteThermal = 2 };
// Measure's axes.
enum Axes : int32_t { AxisL = 0, AxisX = 1 };
inline constexpr int kTracePoints = 401, kDacPoints = 400, kPulserParams = 51;
inline constexpr int kTopLevel = 254, kNoFilter = 255;

namespace dispid {
inline constexpr int Palette = 1, SpaceReleased = 2, NormalizeToDac = 3, DacAvailable = 4, SetRangeAndBase = 5,
                     SetRangeAndBaseInch = 6, SetAScanRange = 7, AddValues = 8, ClearImage = 9, PauseScan = 10,
                     ResumeScan = 11, PulserParam = 12, AppendDataToFile = 13, LoadFromFile = 14, FilterOn = 15,
                     FilterOff = 16, Measure = 17, ClearMeasure = 18, ShowVirtualAScan = 19,
                     HideVirtualAScan = 20, VirtualAScanOn = 21, VirtualScanPos = 22, CursorAngle = 23,
                     VirtualScanRange = 24, MapSizeL = 25, MapSizeX = 26, MapValue = 27, SetupPrint = 28,
                     PrintView = 29, PrintVirtualAScan = 30, ReportText = 31, ScaleColor = 32, CallLog = 40;
} // namespace dispid

namespace event {
inline constexpr int AddValuesRequest = 0, DacRequest = 1, FilterLevelChanged = 2, CursorReadout = 3,
                     MeasureEnded = 4, VirtualAScanChanged = 5, VirtualScanMoved = 6;
} // namespace event

namespace posdispid {
inline constexpr int Setup = 1, GetProbePosition = 2, ClearImage = 3, Warning = 4, CallLog = 40;
} // namespace posdispid

// Signals of the map control's QObject:
//   AddValuesRequest()  DacRequest(int16_t& Valid, int16_t& Curve, std::span<int16_t> Address)
//   FilterLevelChanged(int32_t Level)  CursorReadout(int32_t Axis, int32_t Point, float Value)
//   MeasureEnded()  VirtualAScanChanged()  VirtualScanMoved()

class _Tolvar : public com::IUnknown {
public:
    static constexpr com::Guid iid = "7a3d9e52-1f64-4c8b-a2e7-3b95c0d4f168"_guid;

protected:
    ~_Tolvar() = default;
};

class _TolvarPos : public com::IUnknown {
public:
    static constexpr com::Guid iid = "2f8c61a4-9d37-4e5b-b6f1-8a04d3e7c925"_guid;

protected:
    ~_TolvarPos() = default;
};

} // namespace tolvar
