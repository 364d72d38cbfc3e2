#pragma once
// The post-processing TOFD map TofdPP: its ids, the dispids of its members
// and the positions of its events. Each member is named once here; the names
// the report pages and the menu code use besides reach the same member by
// name and by the same dispid:
//   UnitsInch = InchUnits, Velocity = SoundVelocity, ProbeDelay = ProbeDelayTime,
//   RecoveryOn/RecoveryOff/RecoveryActive = RecoverOn/RecoverOff/RecoverActive,
//   GainChangeDb = CurrentGainChange, CommentsCharset = CommentCharset,
//   ReportValueA = SnapshotTotal, ReportValueB = MapPicture, MapGainChange = ViewGainChange,
//   SnapshotValueA/B/C = ViewBase/ViewVelocity/ViewProbeDelay, SnapshotValueD = PointCount,
//   SnapshotValueE/F = ViewLateralOn/ViewStraighteningOn, SnapshotValueG/H = AScanPicture/AScanPosition,
//   SnapshotValueI = ViewMapPicture, SnapshotText = PointText, PrintPointCount = SnapshotPointCount,
//   PointPrinted = PointInSnapshot, ReportValueC = ZoomMaxIndex, ReportValueD = ZoomPercent,
//   ReportValueE = ViewZoomIndex, ReportValueF = Logic, ReportValueG = Contrast,
//   PrintMap = InitDisplay, Refresh = ApplyDisplay.
// TmpGainChange has no dispid and is reached by name.
//
// Events, signals of the control's QObject, in this order:
//   RecoverEnded()                                              1
//   RecoverReadout(float Position)                              2
//   HeightReadout(float Position, float Time1, float Depth1, float Time2, float Depth2)  3
//   ReadoutsCleared()                                           4
//   LengthReadout(float Start, float End)                       5
//   MeasuresChanged()                                           6
//   LateralWaveChanged()                                        7
//   WarningRaised()                                             8
//   StraighteningChanged()                                      9
//   ToolWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y)      10
//   GainChangeRequest(float& NewGain)                           11
//   GainChanged()                                               12
//   SnapshotsChanged()                                          13
//   Unhandled()                                                 14
//   SettingsChecked(int16_t Result)                             15
//   ProcessingChanged(bool Linearized, bool Straightened, bool LateralRemoved, bool SettingsValid)  16
//   RecoverWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y)   17
//   PrintPoint(int16_t Index, QString Text, float Position)     18
//   LengthMeasureAllowed(bool Allowed)                          19
#include <com/unknown.h>

#include <cstdint>

namespace tofd {

using namespace com::literals;

inline constexpr com::Guid CLSID_TofdPP = "f9545e94-9d13-4faa-ae6f-93080c6be425"_guid;
inline constexpr const char* kTofdPPProgId = "Baskel2005.TofdPP";

// LoadFromFile and SettingsChecked: below 0 refused, 0 loaded, above 0 loaded
// with settings to check; SettingsChecked 2 is a warning.
enum LoadResults : int16_t { Missing = -1, Damaged = -2, Loaded = 0, CheckSettings = 1, SettingsWarning = 2 };
enum MeasureKinds : int32_t { LengthMeasure = 0, HeightMeasure = 1 };
enum Logics : int16_t { Negative = 0, Positive = 1 };
enum Contrasts : int16_t { Natural = 0, Soft = 1, Sharp = 2 };
// GainChangeRequest: the answer that cancels the change.
inline constexpr float kGainCancelled = 12;
inline constexpr int16_t kMaxMarks = 10, kMaxSnapshots = 10;

namespace dispid::tofdpp {
inline constexpr int Rectified = 1, Palette = 2, InchUnits = 3, ProbeBase = 4, ReportLength = 5,
                     SoundVelocity = 6, ProbeDelayTime = 7, ScanStep = 8, ScanLength = 10, RecoverActive = 12,
                     MeasureCount = 13, Linearized = 14, LateralOn = 15, StraighteningOn = 16,
                     CurrentGainChange = 17, CommentCharset = 18, Comments = 19, SnapshotTotal = 20,
                     MapPicture = 21, ViewGainChange = 22, ViewBase = 23, ViewVelocity = 24, ViewProbeDelay = 25,
                     PointCount = 26, ViewLateralOn = 27, ViewStraighteningOn = 28, AScanPicture = 29,
                     AScanPosition = 30, ViewMapPicture = 31, LoadFromFile = 33, ApplySettings = 34,
                     RecoverOn = 35, RecoverOff = 36, MeasureStart = 37, ClearLastMark = 38, ClearAllMarks = 39,
                     LateralWaveOn = 40, LateralWaveOff = 41, StraightenOn = 42, StraightenOff = 43,
                     LinearizeOn = 44, LinearizeOff = 45, GainChangeOff = 46, GainChangeOn = 47, SnapshotAdd = 48,
                     SnapshotDelete = 49, SnapshotRestore = 50, MarkOn = 51, SelectSnapshot = 52, PointText = 54,
                     SnapshotPointCount = 55, PointInSnapshot = 56, ZoomIndex = 57, ZoomMaxIndex = 58,
                     ZoomPercent = 59, ViewZoomIndex = 60, FlipHorizontal = 61, Logic = 62, Contrast = 63,
                     InitDisplay = 64, ApplyDisplay = 65;
// events
inline constexpr int RecoverEnded = 1, RecoverReadout = 2, HeightReadout = 3, ReadoutsCleared = 4,
                     LengthReadout = 5, MeasuresChanged = 6, LateralWaveChanged = 7, WarningRaised = 8,
                     StraighteningChanged = 9, ToolWindowPlace = 10, GainChangeRequest = 11, GainChanged = 12,
                     SnapshotsChanged = 13, Unhandled = 14, SettingsChecked = 15, ProcessingChanged = 16,
                     RecoverWindowPlace = 17, PrintPoint = 18, LengthMeasureAllowed = 19;
} // namespace dispid::tofdpp

class _TofdPP : public com::IUnknown {
public:
    static constexpr com::Guid iid = "0aeae5a0-ad5c-4a42-b151-f14e02ad799f"_guid;

protected:
    ~_TofdPP() = default;
};

} // namespace tofd
