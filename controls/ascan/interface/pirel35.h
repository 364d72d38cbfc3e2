/*
 * Declares the contract between the A-scan control and its hosts: identifiers, dispatch numbers,
 * event signatures and an abstract interface. A host can call through _DPirel35 directly or
 * address the same members by dispid, so both lists have to be kept in step. Events travel the
 * other way as Qt signals found by the signature strings. Arrays are passed as spans over the
 * caller's memory, and results come back through references or return values.
 */
#pragma once
// The A-scan control Pirel35: its class and interface ids, the dispids of
// _DPirel35 and _DPirel35Events, the records it exchanges with the
// instrument library, and the early-bound interface. The control is created
// by ProgID and placed on a form (forms::placeControl); the same members are
// reachable late-bound by their dispids (com::invoke).
#include <controls/ascan/interface/pirel35_records.h>
#include <com/picture.h>
#include <com/unknown.h>
#include <vb/bool.h>

#include <QString>
#include <cstdint>
#include <span>

class QWidget;

namespace pirel35 {

using namespace com::literals;
// These four ids name the library, the class, the call interface and the event set. Hosts find the
// control by them, so a changed value makes it a different component to them.
inline constexpr com::Guid kLibId = "e74bd857-8945-4d33-a16b-6177edaa7c12"_guid;
inline constexpr com::Guid kClsid = "2eadfa65-b3e0-4eaa-a46a-bf3453ae6cc2"_guid;
inline constexpr com::Guid kInterfaceId = "bed72422-9f5b-4f03-a47d-517ada352703"_guid;
inline constexpr com::Guid kEventsId = "864b3c56-a8e8-4166-82ed-e2a68f52c307"_guid;
inline constexpr const char* kProgId = "PIREL35.Pirel35Ctrl.1";
inline constexpr const char* kTypeName = "Pirel35 Control";
inline constexpr uint16_t kLibMajor = 1, kLibMinor = 3;

namespace dispid {
// The values are the binding for late-bound callers, so a number must keep its member; new members
// need fresh numbers. The sequence runs from 1 to 78 with 69 unassigned.
enum : int {
    USVelocity = 1, Range = 2, DisplayDelay = 3, ProbeDelay = 4, DisplayMode = 5, TTMode = 6,
    GateAStart = 7, GateAWidth = 8, GateAThreshold = 9, GateBStart = 10, GateBWidth = 11, GateBThreshold = 12,
    GateAVisible = 13, GateBVisible = 14, PRF = 15, SmallScreen = 16, MeasMode = 17, ProbeAngle = 18,
    DACMode = 19, CurveMode = 20, HighFFT = 21, LowFFT = 22, HighestFFTFreq = 23, Reject = 24, Averaging = 25,
    GainChange = 26, StartOperation = 27, StopOperation = 28, GetMeasurement = 29, GetLogic = 30,
    AddDACPoint = 31, DelDACPoint = 32, SetCurveMileStones = 33, ClearFFTMarks = 34, StartVisualFFT = 35,
    Freeze = 36, Unfreeze = 37, IsFFTPossible = 38, GetAScanPoints = 39, GetFFT = 40, GetFFTMark = 41,
    FindFFTPoints = 42, FindFFTMax = 43, SetAScanPoints = 44, SetFFTValues = 45, SetFFTMarks = 46,
    GetAveragedAScan = 47, ShowFFTSignal = 48, GetDACArray = 49, CurveVisible = 50, OfficeMode = 51,
    MakeSnapshot = 52, Snapshot = 53, FFTSnapshot = 54, SetCurvature = 55, Diameter = 56, Thickness = 57,
    GainString = 58, GainValue = 59, OffString = 60, MeasString = 61, ZoomMeasure = 62, ZoomValue = 63,
    SetGates = 64, FindAll = 65, ColorScheme = 66, MeasOff = 67, CalibrateZero = 68, FreezePeak = 70,
    MeasUnit = 71, TOFDMode = 72, DBMM = 73, AllowSmallZoom = 74, NoZoomGain = 75, DisableSmallZoom = 76,
    ClearCurvePoints = 77, SetCurveShifts = 78,
};
} // namespace dispid

// The events, raised on the window thread as Qt signals of the control's
// object (com::qobjectOf), connected directly. Dispids and signatures:
namespace events {
// These numbers are a separate space from the member dispids: 1 is GateMouseMove here and
// USVelocity there. The stock event has a negative number and so cannot collide with the control's
// own.
enum : int {
    GateMouseMove = 1, HighestFFTChanged = 2, NewFFTMeasure = 3, BeforeZoom = 4, AfterZoom = 5, ZoomKey = 6,
    DBMMChange = 7, DBMMCancelled = 8,
    Error = -608, // the stock error event of a control
};
// Error: raised when acquisition ends on its own because the port backend
// failed on the acquisition thread (number kAcquisitionFailed, the device
// I/O error, and the backend's message); acquisition has stopped by then.
inline constexpr int16_t kAcquisitionFailed = 57;
// The host answers DBMMChange with a buffer of 40 records that the control
// fills (or leaves the span empty), and DBMMCancelled with the gain.
using DACPointBuffer = std::span<DACPoint>;
// Qt compares signatures as text at run time, so each string must match the normalized form of the
// signal's declaration: no spaces after commas, and type names spelled as in the signal. A
// mismatch compiles and shows up only when the connection is attempted.
inline constexpr const char* kGateMouseMove = "GateMouseMove(int16_t,float,float,int16_t)";
inline constexpr const char* kHighestFFTChanged = "HighestFFTChanged()";
inline constexpr const char* kNewFFTMeasure = "NewFFTMeasure(int16_t,float,float)";
inline constexpr const char* kBeforeZoom = "BeforeZoom()";
inline constexpr const char* kAfterZoom = "AfterZoom()";
inline constexpr const char* kZoomKey = "ZoomKey(int16_t)";
// The arguments of this event and the next are non-const references through which the host
// answers. That works only with a direct connection, because Qt cannot queue such arguments and
// the sender reads the answer as soon as the signal returns.
inline constexpr const char* kDBMMChange = "DBMMChange(int16_t,pirel35::events::DACPointBuffer&)";
inline constexpr const char* kDBMMCancelled = "DBMMCancelled(float&)";
inline constexpr const char* kError = "Error(int16_t,QString)";
} // namespace events

} // namespace pirel35

// The source interface's id, for hosts that look the event set up.
class _DPirel35Events {
public:
    static constexpr com::Guid iid = pirel35::kEventsId;
};

// The order of the virtual functions fixes the layout of the call table, so inserting, removing or
// moving one requires every early-bound caller to be rebuilt. Properties come as a getter and a
// set-prefixed setter; a missing setter means that the value is read-only through this interface.
class _DPirel35 : public com::IUnknown {
public:
    static constexpr com::Guid iid = pirel35::kInterfaceId;
    using DACPoint = pirel35::DACPoint;
    using FFTMark = pirel35::FFTMark;

    // In m/s. Measurement turns it into mm per microsecond, halved unless TTMode is on: 5920 gives
    // 2.96 in pulse echo and 5.92 in through transmission.
    virtual float USVelocity() const = 0;
    virtual void setUSVelocity(float v) = 0;
    // The sound path across the trace, spread over the 399 steps between the first and the last
    // column.
    virtual float Range() const = 0;
    virtual void setRange(float v) = 0;
    // In microseconds, like ProbeDelay. Only their difference moves the left edge of the trace:
    // delays of 10 and 2 at 2.96 mm per microsecond start it at 8 x 2.96 = 23.68 mm.
    virtual float DisplayDelay() const = 0;
    virtual void setDisplayDelay(float v) = 0;
    virtual float ProbeDelay() const = 0;
    virtual void setProbeDelay(float v) = 0;
    // Mode 3 is the RF display, where samples swing around 511 instead of rising from 0;
    // thresholds, amplitudes and saturation are evaluated differently there.
    virtual int16_t DisplayMode() const = 0;
    virtual void setDisplayMode(int16_t v) = 0;
    virtual vb::Bool TTMode() const = 0;
    virtual void setTTMode(vb::Bool v) = 0;
    virtual float GateAStart() const = 0;
    virtual void setGateAStart(float v) = 0;
    virtual float GateAWidth() const = 0;
    virtual void setGateAWidth(float v) = 0;
    virtual int16_t GateAThreshold() const = 0;
    virtual void setGateAThreshold(int16_t v) = 0;
    virtual float GateBStart() const = 0;
    virtual void setGateBStart(float v) = 0;
    virtual float GateBWidth() const = 0;
    virtual void setGateBWidth(float v) = 0;
    virtual int16_t GateBThreshold() const = 0;
    virtual void setGateBThreshold(int16_t v) = 0;
    virtual vb::Bool GateAVisible() const = 0;
    virtual void setGateAVisible(vb::Bool v) = 0;
    virtual vb::Bool GateBVisible() const = 0;
    virtual void setGateBVisible(vb::Bool v) = 0;
    virtual int16_t PRF() const = 0;
    virtual void setPRF(int16_t v) = 0;
    virtual vb::Bool SmallScreen() const = 0;
    virtual void setSmallScreen(vb::Bool v) = 0;
    // Selects the instant that times an echo: 1 takes the largest value in the gate, 3 the first
    // peak, and other values the threshold crossing. Amplitudes use the largest value below mode 2
    // and the first peak from 2 upwards.
    virtual int32_t MeasMode() const = 0;
    virtual void setMeasMode(int32_t v) = 0;
    virtual int16_t ProbeAngle() const = 0;
    virtual void setProbeAngle(int16_t v) = 0;
    // Measurements 18 and 19 compare an echo with the curve, so they report a switched-off gate in
    // modes 0, 2 and 6 and while the curve has fewer than two points.
    virtual int32_t DACMode() const = 0;
    virtual void setDACMode(int32_t v) = 0;
    virtual int16_t CurveMode() const = 0;
    virtual void setCurveMode(int16_t v) = 0;
    virtual float HighFFT() const = 0;
    virtual void setHighFFT(float v) = 0;
    virtual float LowFFT() const = 0;
    virtual void setLowFFT(float v) = 0;
    virtual float HighestFFTFreq() const = 0;
    virtual int16_t Reject() const = 0;
    virtual void setReject(int16_t v) = 0;
    virtual int32_t Averaging() const = 0;
    virtual void setAveraging(int32_t v) = 0;
    virtual float GainChange() const = 0;
    virtual void setGainChange(float v) = 0;
    virtual void StartOperation() = 0;
    virtual void StopOperation() = 0;
    // RequiredMeasurement runs from 1 to 19; 0 only removes the markers and leaves both outputs as
    // they were. Result is written only when ErrorFlag comes back 0, so test the flag before using
    // the value.
    virtual void GetMeasurement(int16_t RequiredMeasurement, float& Result, int32_t& ErrorFlag) = 0;
    // GateIndex is 0 for gate A and 1 for gate B. LogicMode 1 answers true when the gate's
    // threshold is reached, 2 when it is not; other arguments give False, which then says nothing
    // about the signal.
    virtual vb::Bool GetLogic(int16_t GateIndex, int16_t LogicMode) = 0;
    // DACPointStruct receives the whole point list (up to 40 records).
    virtual vb::Bool AddDACPoint(float Gain, std::span<DACPoint> DACPointStruct) = 0;
    virtual void DelDACPoint() = 0;
    // The span is read-only and the number of points travels separately, so the count must not
    // exceed the length of the span.
    virtual void SetCurveMileStones(int16_t CurveIndex, int16_t PointsCount, std::span<const DACPoint> PointsArray) = 0;
    virtual void ClearFFTMarks() = 0;
    // picHwnd: the window handle (forms/handles.h) of the picture that shows
    // the live read-out of modes 0 to 2; 0 for none.
    virtual void StartVisualFFT(int16_t MeasMode, int32_t picHwnd) = 0;
    virtual void Freeze() = 0;
    virtual void Unfreeze() = 0;
    virtual vb::Bool IsFFTPossible() = 0;
    virtual int16_t GetAScanPoints(std::span<int16_t> ArrayPointer) = 0;
    virtual int16_t GetFFT(std::span<int16_t> FFTArray, std::span<int16_t> SignalArray) = 0;
    virtual void GetFFTMark(int16_t MarkNo, float& Freq, int16_t& x, int16_t& y) = 0;
    virtual vb::Bool FindFFTPoints(int16_t Level, float& Result1, float& Result2) = 0;
    virtual float FindFFTMax(float Freq1, float Freq2) = 0;
    virtual void SetAScanPoints(std::span<const int16_t> PointsArray, int16_t PointsCount) = 0;
    virtual void SetFFTValues(std::span<const int16_t> FFTArray, std::span<const int16_t> SignalArray,
                              int16_t SignalPointsCount) = 0;
    // The extent is part of the type: the caller supplies exactly three marks, and an array of
    // another size does not compile. FindAll fixes its eight results the same way.
    virtual void SetFFTMarks(std::span<const FFTMark, 3> FFTMarksData) = 0;
    virtual int16_t GetAveragedAScan(std::span<int16_t> ArrayPointer) = 0;
    virtual void ShowFFTSignal(vb::Bool ShowState) = 0;
    virtual void GetDACArray(std::span<int16_t> TheArray) = 0;
    // An indexed property: the setter takes the index first and the new value last.
    virtual vb::Bool CurveVisible(int16_t CurveIndex) const = 0;
    virtual void setCurveVisible(int16_t CurveIndex, vb::Bool v) = 0;
    virtual vb::Bool OfficeMode() const = 0;
    virtual void setOfficeMode(vb::Bool v) = 0;
    virtual void MakeSnapshot() = 0;
    virtual com::Ref<com::IPicture> Snapshot() const = 0;
    virtual com::Ref<com::IPicture> FFTSnapshot() const = 0;
    // Both values are set in one call, and the two getters that follow have no setters of their
    // own.
    virtual void SetCurvature(float Diameter, float Thickness) = 0;
    virtual float Diameter() const = 0;
    virtual float Thickness() const = 0;
    virtual QString GainString() const = 0;
    virtual void setGainString(const QString& v) = 0;
    virtual float GainValue() const = 0;
    virtual void setGainValue(float v) = 0;
    virtual QString OffString() const = 0;
    virtual void setOffString(const QString& v) = 0;
    virtual QString MeasString() const = 0;
    virtual void setMeasString(const QString& v) = 0;
    virtual int16_t ZoomMeasure() const = 0; // every get is refused (394)
    virtual void setZoomMeasure(int16_t v) = 0;
    virtual QString ZoomValue() const = 0; // every get is refused (394)
    virtual void setZoomValue(const QString& v) = 0;
    // Mind the argument order: the threshold precedes start and width here, while CGate::SetGate
    // takes it last.
    virtual void SetGates(int16_t Flags, vb::Bool aSwitch, int16_t aThreshold, float aStart, float aWidth,
                          vb::Bool bSwitch, int16_t bThreshold, float bStart, float bWidth) = 0;
    virtual int16_t FindAll(int16_t GateIndex, vb::Bool NormalizeToDac, int16_t MeasMode,
                            std::span<pirel35::EchoResult, 8> resultsArray) = 0;
    virtual int16_t ColorScheme() const = 0;
    virtual void setColorScheme(int16_t v) = 0;
    // Takes the markers off the trace without changing a gate or a measuring mode.
    virtual void MeasOff() = 0;
    virtual void CalibrateZero() = 0;
    virtual vb::Bool FreezePeak() const = 0;
    virtual void setFreezePeak(vb::Bool v) = 0;
    virtual QString MeasUnit() const = 0;
    virtual void setMeasUnit(const QString& v) = 0;
    virtual vb::Bool TOFDMode() const = 0;
    virtual void setTOFDMode(vb::Bool v) = 0;
    virtual float DBMM() const = 0;
    virtual void setDBMM(float v) = 0;
    virtual void AllowSmallZoom() = 0;
    virtual void NoZoomGain() = 0;
    virtual void DisableSmallZoom() = 0;
    virtual void ClearCurvePoints() = 0;
    virtual void SetCurveShifts(float Shift1, float Shift2, float Shift3) = 0;

protected:
    // Protected and non-virtual, so a host cannot delete the control through this interface; it
    // gives up its reference instead.
    ~_DPirel35() = default;
};
