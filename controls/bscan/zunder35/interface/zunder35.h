#pragma once
// The B-scan control Zunder35: its class and interface ids, the
// enumerations of its type library, the dispids of _DZunder35 and
// _DZunder35Events, and the early-bound interface. The control is created by
// ProgID and placed on a form (forms::placeControl); the same members are
// reachable late-bound by their dispids (com::invoke).
#include <com/picture.h>
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>
#include <span>

namespace zunder35 {

using namespace com::literals;
inline constexpr com::Guid kLibId = "5d0a4c1e-93b7-4c5e-8f21-6a7e0b9d3c14"_guid;
inline constexpr com::Guid kClsid = "a3f1c2d4-6b8e-4f0a-9c7d-2e5b1a8f3d60"_guid;
inline constexpr com::Guid kInterfaceId = "c7e2b9a1-4d3f-4a6c-b8e5-0f1d2c3b4a59"_guid;
inline constexpr com::Guid kEventsId = "e9b4d6c8-1a2f-4e3d-9b7c-5a6f0e1d2c38"_guid;
inline constexpr const char* kProgId = "ZUNDER35.Zunder35Ctrl.1";
inline constexpr const char* kTypeName = "Zunder35 Control";
inline constexpr const char* kPropPageName = "Zunder35 Property Page";
inline constexpr uint16_t kLibMajor = 1, kLibMinor = 0;

// The control's fixed size (pixels) and the view of the image.
inline constexpr int kWidth = 634, kHeight = 259;
inline constexpr int kViewWidth = 600;
inline constexpr int kCurvePoints = 400;
inline constexpr int kInstrumentValues = 51;
inline constexpr int kMaxSnapshots = 10;

// Enumerations of the type library.
enum zunder35WorkMode : int32_t { zunInspection = 0, zunPostProcessing = 1 };
enum zunder35MeasUnit : int32_t { zunMetric = 0, zunImperial = 1 };
enum zunder35SkipNo : int32_t { zunHalfSkip = 0, zunFullSkip = 1 };
enum zunder35ColorMode : int32_t { zunPseudo = 0, zunPseudo2 = 1, zunGray = 2, zunThermal = 3 };
enum zunder35MeasMode : int32_t { zunMeasL = 0, zunMeasW = 1 };
enum zunder35MarkerColor : int32_t { zunRed = 0, zunGreen = 1 };
enum zunder35ClearMode : int32_t { zunClearL = 0, zunClearW = 1, zunClearAll = 2 };

namespace dispid {
enum : int {
    WorkingMode = 1, MeasUnit = 2, ScanLength = 3, WeldThick = 4, ProbeAngle = 5, SkipNo = 6, Initialized = 7,
    ColorMode = 8, Time = 9, Date = 10, Dirty = 11, Comments = 12, EncoderName = 13, FiltLevel = 14,
    GainChange = 15, HasDac = 16, Normalized = 17, CommentsCharset = 18, SnapshotsCount = 19,
    SnapshotPicture = 20, SnapshotAScan = 21, TmpGainChange = 22, Initialize = 23, SetAScan = 24,
    StartScan = 25, StopScan = 26, SaveToFile = 27, LoadFromFile = 28, StartMeasurement = 29,
    ClearMeasurement = 30, GetMeasMarker = 31, RestoreAScan = 32, StopAScanRestore = 33, StartFiltering = 34,
    StopFiltering = 35, StartGainChange = 36, StopGainChange = 37, AddSnapshot = 38, DeleteSnapshot = 39,
    RestoreSnapshot = 40, GetSnapshot = 41, Instrument = 42, StartROI = 43, ROIState = 44, StopROI = 45,
    Mode08 = 46,
};
} // namespace dispid

// The events, raised on the window thread as Qt signals of the control's
// object (com::qobjectOf), connected directly. By-reference parameters are
// references the host's handler assigns; the control reads them once the
// event returns. DACRequest hands the control's 400 curve points.
namespace events {
enum : int {
    GeometryRequest = 1, AScanInfoRequest = 2, NewMeasurement = 3, IHaveAScan = 4, AScanClosed = 5, NewAScan = 6,
    FilterChanged = 7, DACRequest = 8, GainChangeRequest = 9, GainChangeEvent = 10, SnapCountChanged = 11,
    SnapshotMeasurement = 12, SnapshotInfo = 13, ROIChanged = 14, IHaveLabel = 15,
};
using CurveBuffer = std::span<int16_t>;
inline constexpr const char* kGeometryRequest = "GeometryRequest(int32_t&,float&,float&,int16_t&,int16_t&)";
inline constexpr const char* kAScanInfoRequest = "AScanInfoRequest(float,vb::Bool&,int32_t&)";
inline constexpr const char* kNewMeasurement = "NewMeasurement(int32_t)";
inline constexpr const char* kIHaveAScan = "IHaveAScan(int32_t&,int16_t&,int16_t&)";
inline constexpr const char* kAScanClosed = "AScanClosed()";
inline constexpr const char* kNewAScan = "NewAScan(float)";
inline constexpr const char* kFilterChanged = "FilterChanged()";
inline constexpr const char* kDACRequest = "DACRequest(int16_t&,zunder35::events::CurveBuffer)";
inline constexpr const char* kGainChangeRequest = "GainChangeRequest(float&)";
inline constexpr const char* kGainChangeEvent = "GainChangeEvent()";
inline constexpr const char* kSnapCountChanged = "SnapCountChanged()";
inline constexpr const char* kSnapshotMeasurement = "SnapshotMeasurement(int32_t,float,float)";
inline constexpr const char* kSnapshotInfo = "SnapshotInfo(vb::Bool,float,float,float)";
inline constexpr const char* kROIChanged = "ROIChanged()";
inline constexpr const char* kIHaveLabel = "IHaveLabel(int32_t&,int16_t&,int16_t&,int16_t&,int16_t&)";
} // namespace events

} // namespace zunder35

// The source interface's id, for hosts that look the event set up.
class _DZunder35Events {
public:
    static constexpr com::Guid iid = zunder35::kEventsId;
};

class _DZunder35 : public com::IUnknown {
public:
    static constexpr com::Guid iid = zunder35::kInterfaceId;
    // Read-only properties have no setter: a write is refused (383).

    virtual int32_t WorkingMode() const = 0;
    virtual void setWorkingMode(int32_t v) = 0;
    virtual int32_t MeasUnit() const = 0;
    virtual float ScanLength() const = 0;
    virtual float WeldThick() const = 0;
    virtual int16_t ProbeAngle() const = 0;
    virtual int16_t SkipNo() const = 0;
    virtual vb::Bool Initialized() const = 0;
    virtual int16_t ColorMode() const = 0;
    virtual void setColorMode(int16_t v) = 0;
    virtual int16_t Time() const = 0;
    virtual void setTime(int16_t v) = 0;
    virtual QString Date() const = 0;
    virtual void setDate(const QString& v) = 0;
    virtual vb::Bool Dirty() const = 0;
    virtual QString Comments() const = 0;
    virtual void setComments(const QString& v) = 0;
    virtual QString EncoderName() const = 0;
    virtual void setEncoderName(const QString& v) = 0;
    virtual float FiltLevel() const = 0;
    virtual float GainChange() const = 0;
    virtual vb::Bool HasDac() const = 0;
    virtual vb::Bool Normalized() const = 0;
    virtual void setNormalized(vb::Bool v) = 0;
    virtual int32_t CommentsCharset() const = 0;
    virtual void setCommentsCharset(int32_t v) = 0;
    virtual int16_t SnapshotsCount() const = 0;
    virtual com::Ref<com::IPicture> SnapshotPicture() const = 0;
    virtual com::Ref<com::IPicture> SnapshotAScan() const = 0;
    virtual float TmpGainChange() const = 0; // every read is refused (394)
    virtual void setTmpGainChange(float v) = 0;
    virtual vb::Bool Initialize() = 0;
    // TheSignal holds the A-scan's RangePoints samples; fewer do nothing.
    virtual void SetAScan(float ProbePosition, std::span<const int16_t> TheSignal) = 0;
    virtual void StartScan() = 0;
    virtual void StopScan() = 0;
    virtual void SaveToFile(const QString& FileName) = 0;
    virtual vb::Bool LoadFromFile(const QString& FileName) = 0;
    virtual void StartMeasurement(int16_t MeasMode) = 0;
    virtual void ClearMeasurement(int16_t ClearMode) = 0;
    virtual float GetMeasMarker(int16_t MeasMode, int16_t MarkerColor) = 0;
    virtual void RestoreAScan() = 0;
    virtual void StopAScanRestore() = 0;
    virtual void StartFiltering() = 0;
    virtual void StopFiltering() = 0;
    virtual void StartGainChange() = 0;
    virtual void StopGainChange() = 0;
    virtual void AddSnapshot() = 0;
    virtual void DeleteSnapshot(int16_t Index) = 0;
    virtual void RestoreSnapshot(int16_t Index) = 0;
    virtual void GetSnapshot(int16_t Index) = 0;
    virtual float Instrument(int16_t Index) const = 0;
    virtual void setInstrument(int16_t Index, float v) = 0;
    virtual void StartROI() = 0;
    virtual vb::Bool ROIState() const = 0;
    virtual void StopROI() = 0;
    virtual vb::Bool Mode08() const = 0;
    virtual void setMode08(vb::Bool v) = 0;

protected:
    ~_DZunder35() = default;
};
