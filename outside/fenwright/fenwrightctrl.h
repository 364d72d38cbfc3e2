#pragma once
// The nozzle module's volume imaging control (see interface/fenwright.h). It
// records a nozzle scan tick by tick (work mode 0) or shows a stored one (1,
// also when the caller never sets a work mode). The recording, drawing,
// cursor, measuring, timer and shared members are the imaging core's
// (outside/volumeimaging); this class adds the nozzle geometry and its
// drawing, its blocks, its members and its own events.
#include <outside/fenwright/interface/fenwright.h>

#include "scan.h"

#include <outside/volumeimaging/imagingctrl.h>
#include <outside/volumeimaging/printsurface.h>

#include <com/picture.h>
#include <forms/activex.h>
#include <vb/array.h>
#include <vb/variant.h>

#include <QLabel>
#include <QPointer>
#include <array>
#include <memory>



namespace fenwright {

class FenwrightCtrl;
class NozzleSketch;

using volumeimaging::View;
using volumeimaging::ViewGeometry;

class CFenwright : public forms::ControlObject<FenwrightCtrl, _Fenwright> {};

class FenwrightCtrl : public volumeimaging::ImagingCtrl, public forms::ControlWithObject<CFenwright> {
    Q_OBJECT
    Q_PROPERTY(vb::Variant ParamSource READ ParamSource WRITE setParamSource)
    Q_PROPERTY(bool NoiseCheck READ NoiseCheck WRITE setNoiseCheck)
    Q_PROPERTY(int32_t ProfileMode READ ProfileMode)
    Q_PROPERTY(float CursorX READ CursorX)
    Q_PROPERTY(float CursorY READ CursorY)
    Q_PROPERTY(float CursorLCoordinate READ CursorLCoordinate)
    Q_PROPERTY(float ProfileL READ CursorLCoordinate)
    Q_PROPERTY(bool ProcessingOn READ ProcessingOn)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(com::Ref<com::IPicture> ProcessingPicture READ ProcessingPicture)
    Q_PROPERTY(QString ProcessingCaption READ ProcessingCaption)
    Q_PROPERTY(QString ProcessingText READ ProcessingText)
    Q_PROPERTY(int16_t ProcessingCount READ ProcessingCount)
    Q_PROPERTY(bool PatternBlack READ PatternBlack WRITE setPatternBlack)
    Q_CLASSINFO("dispid:WorkMode", "1")
    Q_CLASSINFO("dispid:SmallView", "2")
    Q_CLASSINFO("dispid:ParamSource", "7")
    Q_CLASSINFO("dispid:ShowAngle", "8")
    Q_CLASSINFO("dispid:ShowCoordinate", "9")
    Q_CLASSINFO("dispid:FiltrationLevel", "11")
    Q_CLASSINFO("dispid:ProfileMode", "13")
    Q_CLASSINFO("dispid:CursorX", "14")
    Q_CLASSINFO("dispid:CursorY", "15")
    Q_CLASSINFO("dispid:CursorLCoordinate", "16")
    Q_CLASSINFO("dispid:Zoomed", "17")
    Q_CLASSINFO("dispid:SetupWeld", "20")
    Q_CLASSINFO("dispid:SetupAScanArea", "21")
    Q_CLASSINFO("dispid:AddIndication", "22")
    Q_CLASSINFO("dispid:ClearImage", "24")
    Q_CLASSINFO("dispid:SendImageData", "25")
    Q_CLASSINFO("dispid:LoadImageData", "26")
    Q_CLASSINFO("dispid:ResumeScan", "29")
    Q_CLASSINFO("dispid:PauseScan", "30")
    Q_CLASSINFO("dispid:SetupLayout", "32")
    Q_CLASSINFO("dispid:Measure", "36")
    Q_CLASSINFO("dispid:SetColors", "37")
    Q_CLASSINFO("dispid:Redraw", "40")
    Q_CLASSINFO("dispid:Profile", "41")
    Q_CLASSINFO("dispid:ProfilingOff", "42")
    Q_CLASSINFO("dispid:ZoomView", "43")
    Q_CLASSINFO("dispid:PrintView", "44")
    Q_CLASSINFO("dispid:SetupWeldInch", "45")
    Q_CLASSINFO("dispid:SetupNozzle", "46")
    Q_CLASSINFO("dispid:ToggleOption", "47")
    Q_CLASSINFO("dispid:ShowActive", "49")
    Q_CLASSINFO("dispid:GetPointValue", "52")
    Q_CLASSINFO("dispid:DrawIndication", "54")
    Q_CLASSINFO("dispid:LoadDefectData", "55")
    Q_CLASSINFO("dispid:AddPoint", "56")
    Q_CLASSINFO("dispid:SendDefectData", "57")
    Q_CLASSINFO("dispid:ProcessingOn", "58")
    Q_CLASSINFO("dispid:PointCount", "59")
    Q_CLASSINFO("dispid:ClearLastPoint", "60")
    Q_CLASSINFO("dispid:ClearAllPoints", "61")
    Q_CLASSINFO("dispid:SetupProbe", "62")
    Q_CLASSINFO("dispid:SetDacArray", "63")
    Q_CLASSINFO("dispid:ProcessingPicture", "64")
    Q_CLASSINFO("dispid:ProcessingCaption", "65")
    Q_CLASSINFO("dispid:ProcessingText", "66")
    Q_CLASSINFO("dispid:ProcessingCount", "67")
    Q_CLASSINFO("dispid:PrintProcessing", "68")
    Q_CLASSINFO("dispid:PatternBlack", "69")

public:
    FenwrightCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~FenwrightCtrl() override;

    // ---- set-up
    vb::Variant ParamSource() const { return m_paramSource.variant(); }
    void setParamSource(const vb::Variant& source);
    // ShowAngle: the swivel check, ticks beyond the ParamSource limit marked.
    // ShowCoordinate: the coordinate read-out and the noise check, uncoupled
    // ticks marked; NoiseCheck the noise check alone.
    bool ShowAngle() const override { return m_showAngle; }
    void setShowAngle(bool on) override;
    void setShowCoordinate(bool on) override;
    bool NoiseCheck() const { return look().noiseCheck; }
    void setNoiseCheck(bool on);
    // SkipDistance comes back as the L the views reach (never shorter than the weld).
    Q_INVOKABLE void SetupWeld(float Base, float WeldWidth, float WeldThick, float& SkipDistance, float ScanIndex,
                               bool& AboveWeld);
    Q_INVOKABLE void SetupWeldInch(float Base, float WeldWidth, float WeldThick, float& SkipDistance,
                                   float ScanIndex, bool& AboveWeld);
    // Width and Height (the weld sketch) come back as drawn: 8 to 120 pixels each.
    Q_INVOKABLE void SetupAScanArea(int16_t Left, int16_t& Width, int16_t& Height, int16_t Top);
    Q_INVOKABLE void SetupLayout(int16_t A, int16_t B, int16_t C, int16_t D);
    Q_INVOKABLE void SetupProbe(float USVelocity, float ProbeDelay, float DisplayDelay, float Range,
                                int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float XValue, int16_t& RF,
                                int16_t Mode, float WeldThick, int16_t DacCurve);
    // The 400 DAC points, or 0 or an empty array for none (error 9 for fewer).
    Q_INVOKABLE void SetDacArray(const vb::Variant& points);
    Q_INVOKABLE void SetupNozzle(float& ProbeX, QString& Caption, int16_t Left, int16_t Bottom, int16_t Mode);
    Q_INVOKABLE void ToggleOption();
    Q_INVOKABLE void ShowActive(bool Active);

    // ---- recording
    // The places in the order the modules hand them: first the travel along the weld (round the nozzle:
    // the nozzle module's X, the planar module's L), then the place across it (the nozzle's L, the
    // planar's P, or Y and X for an indication's point); this control keeps them as its X and L.
    Q_INVOKABLE void DrawIndication(float Travel, float Across, float SwivelAbs, bool& Noise,
                                    vb::Array<int16_t>& Trace, float& Level, float Swivel);
    Q_INVOKABLE void AddIndication(float& Travel, float& Across, float& Depth, int16_t& Size);
    Q_INVOKABLE void GetScanPoint(float& Travel, float& Across, float& Depth, int16_t& Size);
    Q_INVOKABLE void PutScanPoint(float& Travel, float& Across, float& Depth, int16_t& Size);
    Q_INVOKABLE void SendImageData();
    Q_INVOKABLE void SendDefectData();
    Q_INVOKABLE void LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data);
    Q_INVOKABLE void LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size);

    // ---- stored scan
    void Profile(int32_t Mode) override;
    // Ending profiling is the caller's here: no event.
    void ProfilingOff() override;
    void ZoomView(int32_t View) override;
    int32_t ProfileMode() const;
    // The window's L is the travel along the weld (this control's X), its X the place across it (our L).
    float CursorX() const { return overlay().cursorL; }
    float CursorY() const { return overlay().cursorDepth; }
    float CursorLCoordinate() const { return overlay().cursorX; }
    Q_INVOKABLE float GetPointValue(int32_t& Axis, int32_t& Second);
    Q_INVOKABLE void PrintView(int32_t& Width, int32_t& Height, int32_t& hDC);
    Q_INVOKABLE void AddPoint();
    Q_INVOKABLE void ClearLastPoint();
    Q_INVOKABLE void ClearAllPoints();
    Q_INVOKABLE void PrintProcessing(int16_t& Index);
    Q_INVOKABLE void SelectProcessing(int16_t& Index);
    bool ProcessingOn() const { return hasTraces(); }
    int16_t PointCount() const { return int16_t(recoveryPointCount()); }
    com::Ref<com::IPicture> ProcessingPicture() const { return selectedTrace(); }
    QString ProcessingCaption() const { return selectedCaption(); }
    QString ProcessingText() const { return selectedText(); }
    // The number (from 1) of the point whose result is current, 0 for none.
    int16_t ProcessingCount() const { return int16_t(selectedRecoveryPoint() + 1); }
    bool PatternBlack() const { return look().patternBlack; }
    void setPatternBlack(bool on);

    // ---- for tests and the host's own use
    const Scan& scan() const { return m_scan; }
    int32_t zoomed() const { return m_zoom; }
    bool sketchShown() const;
    QLabel* sidePanel() const { return m_panel; }
    // The events whose trigger is the operator's (keys, see NOTES.md).
    void raiseModeChanged(bool f1, bool f2, bool f3);
    void raisePrintPage(int32_t view, bool note);
    int16_t raiseGainShift();
    void raiseProcessingDone();
    // A measuring point of that value taken, as Enter takes one where the cursor stands.
    void takePointValue(int32_t axis, int32_t second, float value) { measureEvent(axis, second, value); }
    // The cursor put at (L, X, depth); raises CursorReadout while profiling, as a move does.
    void putCursor(float l, float x, float depth);

signals:
    // ScanTick and ImageData are the core's.
    void ModeChanged(bool F1, bool F2, bool F3);
    void MeasureReadout(int32_t Axis, int32_t Second);
    void MeasureReset(int32_t Axis, int16_t Keep);
    void CursorReadout();
    void ProfilingChanged();
    void PrintPage(int32_t View, int16_t Note, int32_t Width, int32_t Height, int32_t hDC);
    void GainShift(int16_t& Value);
    void DefectData(const vb::Array<uint8_t>& Data, int32_t Size);
    void ViewResized(int32_t& hWnd, int16_t& X, int16_t& Y);
    void ViewChanged();
    void PointsChanged();
    void ProcessingDone(int32_t Point);
    // The planar module's names of three of them, raised after them with the
    // same arguments (what a handler of the first writes, the second sees).
    void ProfileModeChanged();
    void PanelOpening(int32_t& hWnd, int16_t& X, int16_t& Y);
    void PanelClosed();

protected:
    volumeimaging::Recording& recording() override { return m_scan; }
    const volumeimaging::Recording& recording() const override { return m_scan; }
    ViewGeometry layout(QSize size) const override;
    void drawBackdrop(QPainter& p, const ViewGeometry& g) const override;
    const std::vector<int16_t>* shownTrace() const override;
    bool operatorKey(int keyCode, int shift) override;
    void measureEvent(int32_t kind, int32_t second, float value) override;
    void cursorEvent(int32_t kind, float value1, float value2) override;
    void profilingEnded(int32_t mode) override;
    // Axis 0 is the travel along the weld, 1 the place across it.
    float measuredValue(int32_t kind) const override;
    // "L = <travel>, X = <across from the weld's middle>", as the window's profiling line reads the cursor.
    QString placeText(float l, float x) const override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    // The read-out names the axes as the probe window of the module running does: the planar module calls
    // the travel along the weld (this control's X) "L" and the place across it "X".
    QString coordinateText(const volumeimaging::Tick& t) const override;

private:
    void setWeld(const char* member, float base, float width, float thick, float& skip, float scanIndex,
                 bool aboveWeld, bool inch);
    void addIndication(const QString& member, float x, float l, float depth, int16_t size);
    void updateMode(bool noise, float swivelAbs);
    // The limit beyond which ticks are marked: the ParamSource value while the swivel check is on.
    void updateSwivelLimit(float limit);
    void updateSketch();
    void unzoom();
    // The side panel in the place the window names (ViewResized and
    // PanelOpening), showing text and, where given, a picture under it; the
    // window's answer logged where asked (the zoom's).
    void showSidePanel(const QString& text, const QImage& picture = {}, bool logAnswer = false);
    // The side panel shows the recovered A-scan of the last point added:
    // closed when the points go or on Escape (the zoomed view's panel back
    // where a view is zoomed), with PanelClosed.
    void closePointPanel();
    bool m_pointPanel = false;
    // The picture of the current display (view 0) or of one view, on the print surface.
    int32_t onPrintSurface(const QImage& picture);
    QImage pictureOf(int32_t view) const;
    QRect placeOfAScan(QSize size) const;

    Scan m_scan;
    volumeimaging::ParameterSource m_paramSource;
    bool m_showAngle = false;
    bool m_travelIsL = false; // the probe window names this control's X "L" (asked when the read-out is switched on)
    std::vector<int16_t> m_trace; // the last trace handed in
    std::array<std::array<float, 2>, 3> m_measured{};
    std::array<bool, 3> m_mode{true, true, true};
    int32_t m_zoom = NoZoom;
    bool m_drawn = false;
    bool m_option = false; // the nozzle sketch is wanted
    float m_sketchX = 0;
    QString m_sketchCaption;
    std::unique_ptr<NozzleSketch> m_sketch;
    volumeimaging::PrintSurface m_surface;
    QPointer<QLabel> m_panel;
};

} // namespace fenwright
