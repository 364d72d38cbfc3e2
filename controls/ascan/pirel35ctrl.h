#pragma once
// CPirel35Ctrl: the A-scan control. The object holds the whole state and
// answers _DPirel35 early-bound and late-bound by dispid; its window (a
// forms::ControlBase) is built when the host places it on a form. The
// acquisition thread renders into the surfaces under m_traceLock and asks
// the window thread to repaint; only the window thread touches widgets.
#include "dibsurface.h"
#include "fftsignaldlg.h"
#include "gate.h"
#include "presentedline.h"
#include "spectrum.h"
#include "zoompanel.h"

#include <controls/ascan/interface/pirel35.h>
#include <com/server.h>
#include <forms/propertybag.h>
#include <forms/site.h>
#include <system/clock.h>
#include <vb/array.h>
#include <vb/variant.h>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QImage;
class QPainter;

namespace forms {
class ControlBase;
}

namespace pirel35 {

class CFreezeIndicator;
class Pirel35Window;

// The class as the library registers it, and its type library.
const com::ClassEntry& classEntry();
const com::TypeLibInfo& typeLib();

class CPirel35Ctrl : public QObject, public com::Object<_DPirel35, forms::IPlacedControl> {
    Q_OBJECT
    Q_CLASSINFO("dispid:USVelocity", "1")
    Q_CLASSINFO("dispid:Range", "2")
    Q_CLASSINFO("dispid:DisplayDelay", "3")
    Q_CLASSINFO("dispid:ProbeDelay", "4")
    Q_CLASSINFO("dispid:DisplayMode", "5")
    Q_CLASSINFO("dispid:TTMode", "6")
    Q_CLASSINFO("dispid:GateAStart", "7")
    Q_CLASSINFO("dispid:GateAWidth", "8")
    Q_CLASSINFO("dispid:GateAThreshold", "9")
    Q_CLASSINFO("dispid:GateBStart", "10")
    Q_CLASSINFO("dispid:GateBWidth", "11")
    Q_CLASSINFO("dispid:GateBThreshold", "12")
    Q_CLASSINFO("dispid:GateAVisible", "13")
    Q_CLASSINFO("dispid:GateBVisible", "14")
    Q_CLASSINFO("dispid:PRF", "15")
    Q_CLASSINFO("dispid:SmallScreen", "16")
    Q_CLASSINFO("dispid:MeasMode", "17")
    Q_CLASSINFO("dispid:ProbeAngle", "18")
    Q_CLASSINFO("dispid:DACMode", "19")
    Q_CLASSINFO("dispid:CurveMode", "20")
    Q_CLASSINFO("dispid:HighFFT", "21")
    Q_CLASSINFO("dispid:LowFFT", "22")
    Q_CLASSINFO("dispid:HighestFFTFreq", "23")
    Q_CLASSINFO("dispid:Reject", "24")
    Q_CLASSINFO("dispid:Averaging", "25")
    Q_CLASSINFO("dispid:GainChange", "26")
    Q_CLASSINFO("dispid:StartOperation", "27")
    Q_CLASSINFO("dispid:StopOperation", "28")
    Q_CLASSINFO("dispid:GetMeasurement", "29")
    Q_CLASSINFO("dispid:GetLogic", "30")
    Q_CLASSINFO("dispid:AddDACPoint", "31")
    Q_CLASSINFO("dispid:DelDACPoint", "32")
    Q_CLASSINFO("dispid:SetCurveMileStones", "33")
    Q_CLASSINFO("dispid:ClearFFTMarks", "34")
    Q_CLASSINFO("dispid:StartVisualFFT", "35")
    Q_CLASSINFO("dispid:Freeze", "36")
    Q_CLASSINFO("dispid:Unfreeze", "37")
    Q_CLASSINFO("dispid:IsFFTPossible", "38")
    Q_CLASSINFO("dispid:GetAScanPoints", "39")
    Q_CLASSINFO("dispid:GetFFT", "40")
    Q_CLASSINFO("dispid:GetFFTMark", "41")
    Q_CLASSINFO("dispid:FindFFTPoints", "42")
    Q_CLASSINFO("dispid:FindFFTMax", "43")
    Q_CLASSINFO("dispid:SetAScanPoints", "44")
    Q_CLASSINFO("dispid:SetFFTValues", "45")
    Q_CLASSINFO("dispid:SetFFTMarks", "46")
    Q_CLASSINFO("dispid:GetAveragedAScan", "47")
    Q_CLASSINFO("dispid:ShowFFTSignal", "48")
    Q_CLASSINFO("dispid:GetDACArray", "49")
    Q_CLASSINFO("dispid:CurveVisible", "50")
    Q_CLASSINFO("dispid:OfficeMode", "51")
    Q_CLASSINFO("dispid:MakeSnapshot", "52")
    Q_CLASSINFO("dispid:Snapshot", "53")
    Q_CLASSINFO("dispid:FFTSnapshot", "54")
    Q_CLASSINFO("dispid:SetCurvature", "55")
    Q_CLASSINFO("dispid:Diameter", "56")
    Q_CLASSINFO("dispid:Thickness", "57")
    Q_CLASSINFO("dispid:GainString", "58")
    Q_CLASSINFO("dispid:GainValue", "59")
    Q_CLASSINFO("dispid:OffString", "60")
    Q_CLASSINFO("dispid:MeasString", "61")
    Q_CLASSINFO("dispid:ZoomMeasure", "62")
    Q_CLASSINFO("dispid:ZoomValue", "63")
    Q_CLASSINFO("dispid:SetGates", "64")
    Q_CLASSINFO("dispid:FindAll", "65")
    Q_CLASSINFO("dispid:ColorScheme", "66")
    Q_CLASSINFO("dispid:MeasOff", "67")
    Q_CLASSINFO("dispid:CalibrateZero", "68")
    Q_CLASSINFO("dispid:FreezePeak", "70")
    Q_CLASSINFO("dispid:MeasUnit", "71")
    Q_CLASSINFO("dispid:TOFDMode", "72")
    Q_CLASSINFO("dispid:DBMM", "73")
    Q_CLASSINFO("dispid:AllowSmallZoom", "74")
    Q_CLASSINFO("dispid:NoZoomGain", "75")
    Q_CLASSINFO("dispid:DisableSmallZoom", "76")
    Q_CLASSINFO("dispid:ClearCurvePoints", "77")
    Q_CLASSINFO("dispid:SetCurveShifts", "78")
    Q_PROPERTY(float USVelocity READ USVelocity WRITE setUSVelocity)
    Q_PROPERTY(float Range READ Range WRITE setRange)
    Q_PROPERTY(float DisplayDelay READ DisplayDelay WRITE setDisplayDelay)
    Q_PROPERTY(float ProbeDelay READ ProbeDelay WRITE setProbeDelay)
    Q_PROPERTY(int16_t DisplayMode READ DisplayMode WRITE setDisplayMode)
    Q_PROPERTY(vb::Bool TTMode READ TTMode WRITE setTTMode)
    Q_PROPERTY(float GateAStart READ GateAStart WRITE setGateAStart)
    Q_PROPERTY(float GateAWidth READ GateAWidth WRITE setGateAWidth)
    Q_PROPERTY(int16_t GateAThreshold READ GateAThreshold WRITE setGateAThreshold)
    Q_PROPERTY(float GateBStart READ GateBStart WRITE setGateBStart)
    Q_PROPERTY(float GateBWidth READ GateBWidth WRITE setGateBWidth)
    Q_PROPERTY(int16_t GateBThreshold READ GateBThreshold WRITE setGateBThreshold)
    Q_PROPERTY(vb::Bool GateAVisible READ GateAVisible WRITE setGateAVisible)
    Q_PROPERTY(vb::Bool GateBVisible READ GateBVisible WRITE setGateBVisible)
    Q_PROPERTY(int16_t PRF READ PRF WRITE setPRF)
    Q_PROPERTY(vb::Bool SmallScreen READ SmallScreen WRITE setSmallScreen)
    Q_PROPERTY(int32_t MeasMode READ MeasMode WRITE setMeasMode)
    Q_PROPERTY(int16_t ProbeAngle READ ProbeAngle WRITE setProbeAngle)
    Q_PROPERTY(int32_t DACMode READ DACMode WRITE setDACMode)
    Q_PROPERTY(int16_t CurveMode READ CurveMode WRITE setCurveMode)
    Q_PROPERTY(float HighFFT READ HighFFT WRITE setHighFFT)
    Q_PROPERTY(float LowFFT READ LowFFT WRITE setLowFFT)
    Q_PROPERTY(float HighestFFTFreq READ HighestFFTFreq)
    Q_PROPERTY(int16_t Reject READ Reject WRITE setReject)
    Q_PROPERTY(int32_t Averaging READ Averaging WRITE setAveraging)
    Q_PROPERTY(float GainChange READ GainChange WRITE setGainChange)
    Q_PROPERTY(vb::Bool OfficeMode READ OfficeMode WRITE setOfficeMode)
    Q_PROPERTY(com::Ref<com::IPicture> Snapshot READ Snapshot)
    Q_PROPERTY(com::Ref<com::IPicture> FFTSnapshot READ FFTSnapshot)
    Q_PROPERTY(float Diameter READ Diameter)
    Q_PROPERTY(float Radius READ Diameter)
    Q_PROPERTY(float Thickness READ Thickness)
    Q_PROPERTY(QString GainString READ GainString WRITE setGainString)
    Q_PROPERTY(float GainValue READ GainValue WRITE setGainValue)
    Q_PROPERTY(QString OffString READ OffString WRITE setOffString)
    Q_PROPERTY(QString MeasString READ MeasString WRITE setMeasString)
    Q_PROPERTY(int16_t ZoomMeasure READ ZoomMeasure WRITE setZoomMeasure)
    Q_PROPERTY(QString ZoomValue READ ZoomValue WRITE setZoomValue)
    Q_PROPERTY(int16_t ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(vb::Bool FreezePeak READ FreezePeak WRITE setFreezePeak)
    Q_PROPERTY(QString MeasUnit READ MeasUnit WRITE setMeasUnit)
    Q_PROPERTY(vb::Bool TOFDMode READ TOFDMode WRITE setTOFDMode)
    Q_PROPERTY(float DBMM READ DBMM WRITE setDBMM)

public:
    CPirel35Ctrl();
    ~CPirel35Ctrl() override;

    // --- _DPirel35 ----------------------------------------------------------
    float USVelocity() const override { return m_usVelocity; }
    void setUSVelocity(float v) override;
    float Range() const override { return m_range; }
    void setRange(float v) override;
    float DisplayDelay() const override { return m_displayDelay; }
    void setDisplayDelay(float v) override;
    float ProbeDelay() const override { return m_probeDelay; }
    void setProbeDelay(float v) override;
    int16_t DisplayMode() const override { return m_displayMode; }
    void setDisplayMode(int16_t v) override;
    vb::Bool TTMode() const override { return m_ttMode; }
    void setTTMode(vb::Bool v) override;
    float GateAStart() const override { return m_gateAStart; }
    void setGateAStart(float v) override;
    float GateAWidth() const override { return m_gateAWidth; }
    void setGateAWidth(float v) override;
    int16_t GateAThreshold() const override { return m_gateAThreshold; }
    void setGateAThreshold(int16_t v) override;
    float GateBStart() const override { return m_gateBStart; }
    void setGateBStart(float v) override;
    float GateBWidth() const override { return m_gateBWidth; }
    void setGateBWidth(float v) override;
    int16_t GateBThreshold() const override { return m_gateBThreshold; }
    void setGateBThreshold(int16_t v) override;
    vb::Bool GateAVisible() const override { return m_gateAVisible; }
    void setGateAVisible(vb::Bool v) override;
    vb::Bool GateBVisible() const override { return m_gateBVisible; }
    void setGateBVisible(vb::Bool v) override;
    int16_t PRF() const override { return m_prf; }
    void setPRF(int16_t v) override;
    vb::Bool SmallScreen() const override { return m_smallScreen; }
    void setSmallScreen(vb::Bool v) override;
    int32_t MeasMode() const override { return m_measMode; }
    void setMeasMode(int32_t v) override;
    int16_t ProbeAngle() const override { return m_probeAngle; }
    void setProbeAngle(int16_t v) override;
    int32_t DACMode() const override;
    void setDACMode(int32_t v) override;
    int16_t CurveMode() const override;
    void setCurveMode(int16_t v) override;
    float HighFFT() const override;
    void setHighFFT(float v) override;
    float LowFFT() const override;
    void setLowFFT(float v) override;
    float HighestFFTFreq() const override;
    int16_t Reject() const override;
    void setReject(int16_t v) override;
    int32_t Averaging() const override { return m_averaging; }
    void setAveraging(int32_t v) override;
    float GainChange() const override { return m_gainChange; }
    void setGainChange(float v) override;
    Q_INVOKABLE void StartOperation() override;
    Q_INVOKABLE void StopOperation() override;
    Q_INVOKABLE void GetMeasurement(int16_t RequiredMeasurement, float& Result, int32_t& ErrorFlag) override;
    Q_INVOKABLE vb::Bool GetLogic(int16_t GateIndex, int16_t LogicMode) override;
    Q_INVOKABLE vb::Bool AddDACPoint(float Gain, std::span<DACPoint> DACPointStruct) override;
    Q_INVOKABLE void DelDACPoint() override;
    Q_INVOKABLE void SetCurveMileStones(int16_t CurveIndex, int16_t PointsCount, std::span<const DACPoint> PointsArray) override;
    Q_INVOKABLE void ClearFFTMarks() override;
    Q_INVOKABLE void StartVisualFFT(int16_t MeasMode, int32_t picHwnd) override;
    Q_INVOKABLE void Freeze() override;
    Q_INVOKABLE void Unfreeze() override;
    Q_INVOKABLE vb::Bool IsFFTPossible() override;
    Q_INVOKABLE int16_t GetAScanPoints(std::span<int16_t> ArrayPointer) override;
    Q_INVOKABLE int16_t GetFFT(std::span<int16_t> FFTArray, std::span<int16_t> SignalArray) override;
    Q_INVOKABLE void GetFFTMark(int16_t MarkNo, float& Freq, int16_t& x, int16_t& y) override;
    Q_INVOKABLE vb::Bool FindFFTPoints(int16_t Level, float& Result1, float& Result2) override;
    Q_INVOKABLE float FindFFTMax(float Freq1, float Freq2) override;
    Q_INVOKABLE void SetAScanPoints(std::span<const int16_t> PointsArray, int16_t PointsCount) override;
    Q_INVOKABLE void SetFFTValues(std::span<const int16_t> FFTArray, std::span<const int16_t> SignalArray,
                      int16_t SignalPointsCount) override;
    Q_INVOKABLE void SetFFTMarks(std::span<const FFTMark, 3> FFTMarksData) override;
    Q_INVOKABLE int16_t GetAveragedAScan(std::span<int16_t> ArrayPointer) override;
    Q_INVOKABLE void ShowFFTSignal(vb::Bool ShowState) override;
    Q_INVOKABLE void GetDACArray(std::span<int16_t> TheArray) override;
    Q_INVOKABLE vb::Bool CurveVisible(int16_t CurveIndex) const override;
    Q_INVOKABLE void setCurveVisible(int16_t CurveIndex, vb::Bool v) override;
    vb::Bool OfficeMode() const override { return m_officeMode; }
    void setOfficeMode(vb::Bool v) override;
    Q_INVOKABLE void MakeSnapshot() override;
    com::Ref<com::IPicture> Snapshot() const override;
    com::Ref<com::IPicture> FFTSnapshot() const override;
    Q_INVOKABLE void SetCurvature(float Diameter, float Thickness) override;
    float Diameter() const override;
    float Thickness() const override;
    QString GainString() const override { return m_gainString; }
    void setGainString(const QString& v) override;
    float GainValue() const override;
    void setGainValue(float v) override;
    QString OffString() const override;
    void setOffString(const QString& v) override;
    QString MeasString() const override;
    void setMeasString(const QString& v) override;
    int16_t ZoomMeasure() const override;
    void setZoomMeasure(int16_t v) override;
    QString ZoomValue() const override;
    void setZoomValue(const QString& v) override;
    Q_INVOKABLE void SetGates(int16_t Flags, vb::Bool aSwitch, int16_t aThreshold, float aStart, float aWidth,
                              vb::Bool bSwitch, int16_t bThreshold, float bStart, float bWidth) override;
    Q_INVOKABLE int16_t FindAll(int16_t GateIndex, vb::Bool NormalizeToDac, int16_t MeasMode,
                                std::span<EchoResult, 8> resultsArray) override;
    int16_t ColorScheme() const override { return m_colorScheme; }
    void setColorScheme(int16_t v) override;
    Q_INVOKABLE void MeasOff() override;
    Q_INVOKABLE void CalibrateZero() override;
    vb::Bool FreezePeak() const override;
    void setFreezePeak(vb::Bool v) override;
    QString MeasUnit() const override { return m_measUnit; }
    void setMeasUnit(const QString& v) override;
    vb::Bool TOFDMode() const override;
    void setTOFDMode(vb::Bool v) override;
    float DBMM() const override;
    void setDBMM(float v) override;
    Q_INVOKABLE void AllowSmallZoom() override;
    Q_INVOKABLE void NoZoomGain() override;
    Q_INVOKABLE void DisableSmallZoom() override;
    Q_INVOKABLE void ClearCurvePoints() override;
    Q_INVOKABLE void SetCurveShifts(float Shift1, float Shift2, float Shift3) override;

    // Late bound, the echoes come as 16 floats: time and amplitude of each.
    Q_INVOKABLE int16_t FindAll(int16_t GateIndex, vb::Bool NormalizeToDac, int16_t MeasMode,
                                vb::Array<float>& resultsArray);

    // --- forms::IPlacedControl ---------------------------------------------
    forms::Control* Place(forms::Form& form, const QString& name, forms::Control* container) override;
    forms::Control* Window() const override;

    // --- the control framework's side --------------------------------------
    // Load (the saved values, defaults for what is missing) or save.
    void DoPropExchange(forms::PropExchange& px);
    // The defaults, as for a new control without stored data.
    void ResetState();
    // Window creation and destruction; OnCreate answers -1 when it fails.
    int OnCreate();
    void OnDestroy();
    // Copies the current frame into the window's painter.
    // The display over `within` (what a paint repaints), by default all of it.
    void OnDraw(QPainter& dc, const QRegion& within = QRegion(0, 0, 1 << 14, 1 << 14));
    // Host told the persisted state changed (cleared by the host).
    bool isModified() const { return m_modified; }
    void setModifiedFlag(bool m) { m_modified = m; }
    // The design-mode or run-mode the container says.
    bool AmbientUserMode() const;
    bool isRunning() const { return m_acqThread.joinable(); }

    // Display drawing (the window thread, or the acquisition thread under the lock).
    void DrawBackground();
    void PresentTrace();

    // The timebase and the point map from the current settings.
    void SetupTimebase();
    void BuildPointMap();

    // State the tests and the drawing read.
    const CDibSurface& frame() const { return m_frame; }
    const CDibSurface& background() const { return m_background; }
    const CDibSurface& smallFrame() const { return m_smallFrame; }
    const CDibSurface& smallBackground() const { return m_smallBackground; }
    const CGate& gateA() const { return m_gateA; }
    const CGate& gateB() const { return m_gateB; }
    CFreezeIndicator* indicator() const;
    int16_t zeroCorrection() const { return m_zeroCorrection; }
    uint16_t rejectLevel() const { return m_rejectLevel; }
    QString valueFormat() const { return m_valueFormat; }
    bool boardPresent() const { return m_boardPresent; }
    uint32_t rangeSamples() const { return m_rangeSamples; }
    uint32_t endSample() const { return m_endSample; }
    uint8_t clockCode() const { return m_clockCode; }
    int pointMapSize() const;
    std::span<const uint32_t> samplesPerPoint() const { return {m_samplesPerPoint.data(), size_t(pointMapSize())}; }
    std::span<const uint16_t> trace() const { return {m_trace.data(), size_t(m_pointCount)}; }
    std::span<const uint16_t> averagedTrace() const { return m_avgTrace; }
    int32_t pointCount() const { return m_pointCount; }
    int cycles() const { return m_cycles.load(); }
    const std::array<DACPoint, kMaxDacPoints>& dacPoints() const { return m_curvePoints[0]; }
    int16_t dacPointCount() const { return m_dacPointCount; }
    std::span<const float, kTracePoints> dacGain() const { return m_dacGain; }
    const std::array<uint16_t, kTracePoints>& curve(int i) const { return m_curve[i]; }

    // Spectrum state (the mouse handling and the tests read and set it).
    std::span<const uint16_t, kSpectrumBins> spectrum() const { return m_spectrum; }
    const std::array<SpectrumMark, 3>& fftMarks() const { return m_fftMarks; }
    int32_t fftPeakBin() const { return m_fftPeakBin; }
    int32_t fftPeakRow() const { return m_fftPeakRow; }
    int32_t fftMeasMode() const { return m_fftMeasMode; }
    const CFFTSignalDlg& fftSignalDlg() const { return m_fftSignalDlg; }
    CFFTScreenWnd* fftScreen() const { return m_fftScreen.data(); }
    // The rows from a time signal of up to 4096 values (the rest taken as 0).
    void setSpectrumSignalForTest(std::span<const float> signal);

    // One acquisition cycle's work (the thread calls it; tests too): arms
    // and reads one shot, builds the trace, renders it. False when the board
    // never reported the shot complete or a stop was requested meanwhile.
    bool AcquireOnce();
    // Builds the trace from a shot already taken (read address written, data
    // port at the first sample).
    void ReadShot();
    // The pause after a cycle that took e ms.
    static constexpr int kCyclePeriodMs = 40;
    static int PauseAfter(double elapsedMs)
    {
        return elapsedMs < kCyclePeriodMs ? int(kCyclePeriodMs - elapsedMs) : 10;
    }

    // --- gate measurement, curved geometry, stored traces -------------------
    // The echo searches of FindGateEcho; any combination may be asked.
    enum EchoSearch { EchoFlank = 1, EchoMaximum = 2, EchoFirstPeak = 4 };
    struct GateEcho {
        int32_t crossing = -1; // column of the first threshold crossing
        int32_t value = -1;    // value of the maximum or first peak
        int32_t peak = -1;     // column of that value
    };
    GateEcho FindGateEcho(const CGate& gate, int searches);
    // Sound path s to the distance along the surface and the depth below it.
    float SurfaceDistance(float s) const;
    float DepthBelowSurface(float s) const;
    float legPath() const { return m_legPath; }
    float legAngle() const { return m_legAngle; }
    bool legReachesInner() const { return m_legReachesInner; }
    const std::array<QString, 8>& zoomTexts() const { return m_zoomTexts; }
    int32_t markerIndex(int k) const { return m_markerIndex[k]; }
    std::array<int32_t, 2> markerOffset(int k) const { return {m_markerOffset[k][0], m_markerOffset[k][1]}; }
    bool frozen() const { return m_frozen; }
    bool storedShown() const { return m_storedShown; }
    std::span<const uint16_t> storedTrace() const { return {m_storedTrace.data(), size_t(m_pointCount)}; }
    // A value with the readout format of the current unit.
    QString formatValue(float v) const;

    // --- mouse and zoomed view ----------------------------------------------
    // The cursors in use: over a gate bar, over a gate end, plain, spectrum measurement.
    enum Cursor { CursorBar = 202, CursorHandle = 203, CursorPlain = 204, CursorSpectrum = 208 };
    // Window messages, at client pixels.
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk();
    // A key pressed while zoomed is consumed (keyCode set to 0); the arrows raise ZoomKey.
    void OnKeyDown(int& keyCode);
    void OnKillFocus();
    // The host's client area changed size while zoomed.
    void LayOutZoom();
    bool zoomed() const { return m_zoomed; }
    int cursorInUse() const { return m_cursor; }
    int dragKind() const { return m_dragKind; }
    int hoverGate() const { return m_hoverGate; }
    const CZoomPanel& zoomPanel() const { return m_zoomPanel; }
    QRect zoomRect() const { return m_zoomRect; }

signals:
    void GateMouseMove(int16_t GateIndex, float NewStart, float NewWidth, int16_t NewThreshold);
    void HighestFFTChanged();
    void NewFFTMeasure(int16_t MeasMode, float Result1, float Result2);
    void BeforeZoom();
    void AfterZoom();
    void ZoomKey(int16_t KeyIndex);
    void DBMMChange(int16_t PointCount, pirel35::events::DACPointBuffer& DACPointStruct);
    void DBMMCancelled(float& Gain);
    void Error(int16_t Number, QString Description);

private:
    friend class Pirel35Window;
    using Lock = std::unique_lock<TraceLock>;

    [[noreturn]] static void getNotSupported();
    [[noreturn]] static void setNotSupported();
    void requireRunTimeGet() const;
    void requireRunTimeSet() const;
    void SetModifiedFlag() { m_modified = true; }
    void redraw(); // WM_REDRAW_DISPLAY
    void retime();
    // The lock while acquisition runs and the display is not frozen (or, with
    // always, whenever acquisition runs); otherwise none.
    Lock lockIfLive(bool always = false) const;
    // A gate setting: kept, handed to the gate's geometry, then shown.
    template <class T>
    void changeGate(T& field, T value, CGate& gate, void (CGate::*apply)(T));
    void invalidate();
    void requestRepaint(); // from the acquisition thread
    // The window thread's repaint of what the traces presented since the last one changed.
    void invalidatePresented();

    void forBothGates(void (CGate::*set)(float), float v);
    void applyColorScheme();
    void BuildCurveProfile(int count, std::span<const DACPoint> points, std::array<uint16_t, kTracePoints>& profile,
                           bool isDac);
    void BuildDbPerMmCurve();
    void ResetAveraging();
    void AveragingStep();
    void AcquireThreadProc();
    void AcquireLoop();
    void AcquisitionFailed(const QString& description); // window thread
    bool waitForShot();
    bool stopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    // How many samples the decimating readers take for this many points.
    uint32_t decimatedReads(int points, uint32_t skip) const;
    void readDirect(int mode, uint32_t skip);
    void readDecimating(int mode, uint32_t skip);
    void readDecimatingRf(uint32_t skip);
    void applyDacGain(int mode);
    // A raw sample as a trace value of display mode Mode (0..2 rectified, 3 RF).
    template <int Mode>
    uint16_t convertAs(uint16_t raw) const;
    // Raw samples to trace values of `mode`, in place.
    void convertBlock(int mode, std::span<uint16_t> samples) const;
    void DrawSmallBackground();
    void drawGateMark(CDibSurface& s, const CGate& g, int index);
    void drawTrace(bool rf);
    void presentSmallTrace();
    void writeAddress(uint32_t address);

    // Spectrum, DAC recording and curve overlays.
    void AcquireSpectrumSignal();
    void ComputeSpectrum();
    void DrawSpectrum();
    void drawFFTMarkIcons(QPainter& dc) const;
    void UpdateFFTMarkColumns();
    void EndVisualFFT(); // the right button ends an interactive measurement
    // Frees the cursor, restores the plain one, leaves the measurement mode
    // and removes the frequency label (the end of every interactive measurement).
    void finishVisualFFT();
    void DrawCurves(CDibSurface& s, bool small);

    // Gate measurement helpers.
    int pointOfColumn(int c) const;
    int columnOfPoint(int p) const;
    bool pointsAreColumns() const { return m_pointCount >= kTracePoints && !m_tofdMode; }
    int timingColumn(const CGate& gate, bool& found);
    void updateZoomTexts();
    void repaintMeasured();
    int16_t copyTrace(std::span<const uint16_t> from, std::span<int16_t> to);
    int32_t pointsToHandOut() const;
    void drawSpectrumSnapshot(QImage& picture) const;
    // Mouse and zoom helpers.
    QPoint logicalPoint(int x, int y) const;
    void setCursorInUse(int id);
    void drawDragOutline(CDibSurface& s);
    void ZoomIn();
    void ZoomOut();
    void SpectrumMouseMove(int x, int y);
    void SpectrumClick(int x, int y);

    // Persisted properties.
    float m_usVelocity = 3255, m_range = 100, m_displayDelay = 0, m_probeDelay = 0;
    bool m_ttMode = false;
    int16_t m_displayMode = 0;
    float m_gateAStart = 30, m_gateAWidth = 40;
    int16_t m_gateAThreshold = 30;
    bool m_gateAVisible = false;
    float m_gateBStart = 60, m_gateBWidth = 20;
    int16_t m_gateBThreshold = 40;
    bool m_gateBVisible = false;
    int16_t m_prf = 500;
    bool m_smallScreen = false;
    int32_t m_measMode = 0;
    int16_t m_probeAngle = 0;
    int32_t m_dacMode = 0;
    int16_t m_curveMode = 0;
    float m_highestFFT = 10, m_highFFT = 10, m_lowFFT = 10;
    int16_t m_reject = 0;
    int16_t m_averaging = 1;
    float m_diameter = -1, m_thickness = -1;
    QString m_gainString = QStringLiteral("Gain");
    bool m_officeMode = false;
    int16_t m_colorScheme = 0;

    // Run-time state.
    float m_angleRad = 0, m_angleCos = 1, m_angleSin = 0;
    CGate m_gateA, m_gateB;
    CDibSurface m_background, m_frame, m_smallBackground, m_smallFrame;
    // Each layout's line a trace at a time (what a new trace repaints) and
    // how often its background was drawn.
    PresentedLine m_line{kColumns, kRows}, m_smallLine{kSmallWidth, kSmallRows};
    static_assert(kColumns <= PresentedLine::kBand * PresentedLine::kBands);
    uint64_t m_backgroundDraws = 0, m_smallBackgroundDraws = 0;
    std::array<uint8_t, gdi::IndexedImage::kTableBytes> m_palette{};
    bool m_frozen = false;
    bool m_peakHold = false;
    bool m_tofdMode = false;
    float m_dbmm = 0;
    // The host's DBMM takes 0.0009 dB/mm or more; every stored value is 0 or
    // at least that, so one test serves the setter and each later rebuild.
    static constexpr float kMinDbmm = 0.0009f;
    bool dbmmActive() const { return m_dbmm >= kMinDbmm; }
    float m_gainChange = 0, m_gainValue = 0;
    QString m_measUnit = QStringLiteral("mm");
    QString m_valueFormat = QStringLiteral("%3.1f mm");
    QString m_offString, m_measString;
    int16_t m_zoomMeasure = 0;
    QString m_zoomValue;
    bool m_smallZoomAllowed = false, m_noZoomGain = false, m_zoomed = false;
    int32_t m_markerIndex[2] = {-1, -1};
    int32_t m_markerOffset[2][2] = {{0, 0}, {0, 0}};
    std::array<DACPoint, kMaxDacPoints> m_curvePoints[3]{};
    std::array<uint16_t, kTracePoints> m_curve[3]{};
    int16_t m_dacPointCount = 0;
    std::array<float, kTracePoints> m_dacGain{};
    float m_curveShift[3] = {0, 0, 0};
    bool m_curveShiftsSet = false;
    bool m_curveVisible[3] = {false, false, false};
    std::array<SpectrumMark, 3> m_fftMarks{};
    int32_t m_fftMeasMode = -1;
    int32_t m_fftMarkCount = 0;
    int32_t m_fftPeakBin = -1, m_fftPeakRow = -1;
    std::array<float, kFFTSize> m_fftData{};
    std::array<uint16_t, kSpectrumBins> m_spectrum{};
    CFFTSignalDlg m_fftSignalDlg;
    QPointer<CFFTScreenWnd> m_fftScreen;
    QRect m_fftClipRect;
    std::unique_ptr<QObject> m_fftEndWatch; // sees the right button during a measurement
    bool m_storedShown = false;
    int16_t m_zeroCorrection = 0;
    bool m_boardPresent = false;
    std::array<uint16_t, 8> m_ports{};
    bool m_portsConfigured = false;
    bool m_modified = false;
    bool m_created = false;

    // Acquisition.
    std::thread m_acqThread;
    std::thread::id m_windowThread = std::this_thread::get_id();
    std::atomic<bool> m_stop{false};
    sys::Interrupt m_wake; // ends the pause between cycles when a stop comes
    std::atomic<bool> m_repaintPosted{false};
    std::atomic<int> m_cycles{0};
    mutable TraceLock m_traceLock;
    uint32_t m_rangeSamples = 0, m_endSample = 0;
    uint8_t m_clockCode = 0;
    std::array<uint32_t, kMaxPoints> m_samplesPerPoint{};
    std::array<uint16_t, kMaxPoints> m_trace{}, m_peakTrace{}, m_storedTrace{};
    std::array<std::array<uint16_t, kMaxPoints>, 8> m_avgRing{};
    int m_avgIndex = 0;
    std::array<uint16_t, kMaxPoints> m_avgTrace{};
    int32_t m_pointCount = 0;
    int32_t m_traceMode = 0;
    uint16_t m_rejectLevel = 0;

    // Curved geometry (derived by SetCurvature only), flank offsets, readout texts.
    float m_outerRadius = -1, m_legPath = -1, m_legAngle = 0;
    bool m_legReachesInner = false, m_curvedGeometry = false;
    int32_t m_flankOffset[2] = {0, 0};
    std::array<QString, 8> m_zoomTexts;
    CZoomPanel m_zoomPanel;
    // Mouse drag and hover.
    int m_hoverGate = 0; // 0 none, 1 gate A, 2 gate B
    bool m_cursorChanged = false;
    int m_dragKind = 0; // 0 none, else the zone of CGate::HitTest
    int m_dragStart[2] = {0, 0};
    CGate::Pixels m_dragPreview{0, 0, 0};
    bool m_ignoreNextMove = false;
    int m_cursor = CursorPlain;
    // Zoomed view: the host's client area, the scale back to display units,
    // what zooming changed and restores.
    QRect m_zoomRect, m_savedRect;
    double m_zoomScaleX = 1, m_zoomScaleY = 1;
    std::vector<QPointer<QWidget>> m_hiddenSiblings;
    int m_savedBorderStyle = -1, m_savedWindowState = 0;
    com::Ref<com::IPicture> m_snapshot, m_fftSnapshot;

    // The window (owned by its form) and its indicator.
    QPointer<Pirel35Window> m_window;
    QPointer<CFreezeIndicator> m_indicator;
};

} // namespace pirel35
