#pragma once
// The expert module's imaging control as its windows see it: ids, the
// dispids of its members and its events by position. The on-line and
// post-processing windows place it (Fenwright1) and drive it late, by these
// numbers or by name.
//
// Memory the windows hand over travels as spans valid for the call: the 13
// palette colours (SetColors), the 400 DAC points (SetDacArray, empty for
// none), the trace of DrawAScanPoint, the three traces of DrawIndication and
// the blocks of LoadImageData and LoadDefectData; the control copies what it
// keeps. An event's span is valid during the event (ImageData, DefectData,
// and DacRequest's 400 points, which the handler fills).
//
// Events, signals of the control's QObject, by position:
//   ModeChanged(int32_t Mode)                                            1
//   RawScanStart(int16_t& Count, int16_t& Display, float& XValue)        2
//   ScanTick()                                                           3
//   AScanTick()                                                          4
//   RawScanEnd()                                                         5
//   AskConfirm(int32_t Reserved, int16_t& Answer)                        6
//   ImageData(int32_t Size, std::span<const uint8_t> Data)               7
//   MeasureReadout(int32_t Axis, bool Second, float Value)               8
//   ProfileReadout(int32_t Kind, bool Active, float First, float Second) 9
//   BScanMeasureReadout(int32_t Axis, bool Second, float Value)          10
//   ProbePositionReadout(float X)                                        11
//   BScanFilterLevel(float Level)                                        12
//   PrintPage(int32_t View, bool Filtered, int32_t Width, int32_t Height, int32_t SourceDC)  13
//   DacRequest(int16_t& CurveMode, std::span<int16_t> Data)              14
//   DefectData(std::span<const uint8_t> Data, int32_t Size)              15
//   AScanWindowOpening(int32_t& ParentWnd, int32_t& X, int32_t& Y)       16
//   AScanWindowClosed()                                                  17
//   PointsChanged()                                                      18
//   PrintPoint()                                                         19
//   PointCountRequest(int32_t& Value)                                    22
#include <com/unknown.h>

#include <cmath>
#include <cstdint>

namespace drossel {

// The cosine of the probe angle (degrees) in the raw-data B-scan's sums: the window has always taken
// pi as 3.14159 there.
inline double rawBeamCos(double angleDeg) { return std::cos(angleDeg * 3.14159 / 180); }

// The sound path a raw-data B-scan's traces cover from the probe's face: for the capture the window sets
// the instrument's display delay to the probe delay and its range to this. `legs` legs of the wall at the
// probe angle; past the last one the beam runs on into the cap (an even count ends at the surface) or into
// the root bead (an odd count ends at the back wall). 0 for a beam that never goes down.
inline float rawScanRange(float weldThick, int legs, float angleDeg, bool aboveWeld, float topRoot, float bottomRoot)
{
    const double cosA = rawBeamCos(angleDeg);
    if (!(cosA > 0))
        return 0;
    double r = double(weldThick) * legs / cosA;
    if (!aboveWeld && topRoot > 0 && legs % 2 == 0)
        r += topRoot / cosA;
    if (bottomRoot > 0 && legs % 2 != 0)
        r += bottomRoot / cosA;
    return std::isfinite(r) ? float(r) : 0.0f;
}

using namespace com::literals;

inline constexpr com::Guid LIBID_DrosselLib = "dcafd4ef-af05-4867-a916-ada5be069d55"_guid;
inline constexpr com::Guid CLSID_Drossel = "73a495a1-1537-4025-ad21-894708187dbe"_guid;
inline constexpr const char* kDrosselProgId = "DROSSEL.DrosselCtrl.1";

enum SmallViews : int32_t { SideView = 0, EndView = 1 };
// ModeChanged: the control's own modes (see NOTES.md).
enum Modes : int32_t { ModeScanning = 0, ModeTracking = 1, ModeTrackingLeft = 2, ModeNoise = 3 };
// DrawAScanPoint's position for a probe out of reach, and its level then.
inline constexpr float kOutOfReach = -100;
inline constexpr int16_t kNoIndication = -1;
inline constexpr int kDacPoints = 400;
// DrawIndication's three traces.
inline constexpr int kTrackingPoints = 401;
// AskConfirm's answer that keeps the columns.
inline constexpr int16_t kKeepColumns = -1;

namespace dispid {
inline constexpr int SmallView = 2, NoiseCheckOn = 3, SwivelLimitSource = 4, Zoomed = 5, StoredBScanCount = 6,
                     FiltrationLevel = 7, BaseValue = 8, WeldWidthValue = 9, ThickValue = 10,
                     ShowCoordinate = 18, TopRootValue = 19, BottomRootValue = 20, NormalizeToDac = 21,
                     BeadWidthValue = 23, SetColors = 24, SetupGeometry = 25, AddIndication = 26,
                     StartRawScan = 28, ResumeScan = 29, PauseScan = 30, SendImageData = 31, LoadImageData = 32,
                     ClearImage = 33, Measure = 34, Profile = 35, BScanPosition = 36, SelectBScan = 37,
                     Redraw = 38, ProfilingOff = 39, GetPointValue = 40, CloseView = 41, BScanColors = 42,
                     BScanMeasure = 43, ShowAScan = 44, BScanPixelHeight = 45, GetBScanValue = 46,
                     ZoomView = 47, BScanFilterOn = 48, BScanFilterOff = 50, PrintView = 51, GetBScanSize = 52,
                     DrawBScan = 53, AScanShown = 54, DrawAScan = 55, DrawIndication = 56, DrawAScanPoint = 57,
                     SetupProbe = 58, SetDacArray = 59, SelectPoint = 60, PatternBlack = 61, PointPicture = 62,
                     PointText = 63, PointText2 = 64, PointNumber = 65, PointCount = 67, ClearLastPoint = 68,
                     ClearAllPoints = 69, AddPoint = 70, LoadDefectData = 71, SendDefectData = 72,
                     ProcessingOn = 73, SendRawData = 75, ClearRawData = 76, StopScan = 77;
// ours, reached by name as well
inline constexpr int AScanTracking = 90, CallLog = 91;
// events
inline constexpr int ModeChanged = 1, RawScanStart = 2, ScanTick = 3, AScanTick = 4, RawScanEnd = 5,
                     AskConfirm = 6, ImageData = 7, MeasureReadout = 8, ProfileReadout = 9,
                     BScanMeasureReadout = 10, ProbePositionReadout = 11, BScanFilterLevel = 12, PrintPage = 13,
                     DacRequest = 14, DefectData = 15, AScanWindowOpening = 16, AScanWindowClosed = 17,
                     PointsChanged = 18, PrintPoint = 19, PointCountRequest = 22;
} // namespace dispid

// The control is reached late; this interface gives it its identity.
class _Drossel : public com::IUnknown {
public:
    static constexpr com::Guid iid = "874c39b5-70c4-4f08-a353-4072d1485f0f"_guid;

protected:
    ~_Drossel() = default;
};

} // namespace drossel
