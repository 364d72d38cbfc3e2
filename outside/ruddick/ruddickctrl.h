#pragma once
// The volume imaging control (see interface/ruddick.h). It records a scan tick
// by tick (work mode 0) or shows a stored one (1); what it keeps is a Scan
// (scan.h), drawn through views.h.
#include <outside/ruddick/interface/ruddick.h>

#include "scan.h"
#include "views.h"

#include <com/picture.h>
#include <forms/activex.h>
#include <forms/controlbase.h>
#include <vb/array.h>
#include <vb/variant.h>

#include <QPointer>
#include <QStringList>

namespace forms {
class Form;
}

namespace ruddick {

class RuddickCtrl;
class ShapeWindow;

class CRuddick : public forms::ControlObject<RuddickCtrl, _Ruddick> {};

class RuddickCtrl : public forms::ControlBase, public forms::ControlWithObject<CRuddick> {
    Q_OBJECT
    Q_PROPERTY(int32_t WorkMode READ WorkMode WRITE setWorkMode)
    Q_PROPERTY(int32_t SmallView READ SmallView WRITE setSmallView)
    Q_PROPERTY(vb::Variant ParamSource READ ParamSource WRITE setParamSource)
    Q_PROPERTY(bool ShowAngle READ ShowAngle WRITE setShowAngle)
    Q_PROPERTY(bool NoiseCheck READ ShowAngle WRITE setShowAngle)
    Q_PROPERTY(bool ShowCoordinate READ ShowCoordinate WRITE setShowCoordinate)
    Q_PROPERTY(bool Zoomed READ Zoomed WRITE setZoomed)
    Q_PROPERTY(int16_t FiltrationLevel READ FiltrationLevel WRITE setFiltrationLevel)
    Q_PROPERTY(bool ProcessingOn READ ProcessingOn)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(com::Ref<com::IPicture> ProcessingPicture READ ProcessingPicture)
    Q_PROPERTY(QString ProcessingCaption READ ProcessingCaption)
    Q_PROPERTY(QString ProcessingText READ ProcessingText)
    Q_PROPERTY(int16_t ProcessingCount READ ProcessingCount)
    Q_PROPERTY(bool PatternBlack READ PatternBlack WRITE setPatternBlack)
    Q_PROPERTY(QString CallLog READ callLogText)
    // What the control holds of the scan now, for tests and scripts.
    Q_PROPERTY(int32_t TickCount READ TickCount)
    Q_PROPERTY(int32_t IndicationCount READ IndicationCount)
    Q_CLASSINFO("dispid:WorkMode", "1")
    Q_CLASSINFO("dispid:SmallView", "2")
    Q_CLASSINFO("dispid:ParamSource", "7")
    Q_CLASSINFO("dispid:ShowAngle", "8")
    Q_CLASSINFO("dispid:ShowCoordinate", "9")
    Q_CLASSINFO("dispid:Zoomed", "10")
    Q_CLASSINFO("dispid:FiltrationLevel", "11")
    Q_CLASSINFO("dispid:SetupWeld", "14")
    Q_CLASSINFO("dispid:SetupWeldInch", "15")
    Q_CLASSINFO("dispid:SetupAScanArea", "16")
    Q_CLASSINFO("dispid:SetupLayout", "17")
    Q_CLASSINFO("dispid:SetColors", "18")
    Q_CLASSINFO("dispid:ClearImage", "19")
    Q_CLASSINFO("dispid:GetScanPoint", "20")
    Q_CLASSINFO("dispid:ResumeScan", "22")
    Q_CLASSINFO("dispid:PauseScan", "23")
    Q_CLASSINFO("dispid:SendImageData", "24")
    Q_CLASSINFO("dispid:LoadImageData", "25")
    Q_CLASSINFO("dispid:Profile", "26")
    Q_CLASSINFO("dispid:ProfilingOff", "27")
    Q_CLASSINFO("dispid:Measure", "28")
    Q_CLASSINFO("dispid:Redraw", "29")
    Q_CLASSINFO("dispid:ZoomView", "32")
    Q_CLASSINFO("dispid:PrintView", "33")
    Q_CLASSINFO("dispid:ShowRealShape", "34")
    Q_CLASSINFO("dispid:ShowActive", "35")
    Q_CLASSINFO("dispid:DrawIndication", "36")
    Q_CLASSINFO("dispid:LoadDefectData", "37")
    Q_CLASSINFO("dispid:AddPoint", "38")
    Q_CLASSINFO("dispid:SendDefectData", "39")
    Q_CLASSINFO("dispid:ClearLastPoint", "40")
    Q_CLASSINFO("dispid:ClearAllPoints", "41")
    Q_CLASSINFO("dispid:SetupProbe", "42")
    Q_CLASSINFO("dispid:SetDacArray", "43")
    Q_CLASSINFO("dispid:SelectProcessing", "44")
    Q_CLASSINFO("dispid:ProcessingOn", "45")
    Q_CLASSINFO("dispid:PointCount", "46")
    Q_CLASSINFO("dispid:ProcessingPicture", "47")
    Q_CLASSINFO("dispid:ProcessingCaption", "48")
    Q_CLASSINFO("dispid:ProcessingText", "49")
    Q_CLASSINFO("dispid:ProcessingCount", "50")
    Q_CLASSINFO("dispid:PatternBlack", "51")
    Q_CLASSINFO("dispid:CallLog", "52")

public:
    RuddickCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~RuddickCtrl() override;

    // ---- set-up
    int32_t WorkMode() const { return m_workMode; }
    void setWorkMode(int32_t mode);
    int32_t SmallView() const { return m_smallView; }
    void setSmallView(int32_t view);
    vb::Variant ParamSource() const { return m_paramSource; }
    void setParamSource(const vb::Variant& source);
    bool ShowAngle() const { return m_state.noiseCheck; }
    void setShowAngle(bool on);
    bool ShowCoordinate() const { return m_state.showCoordinate; }
    void setShowCoordinate(bool on);
    bool Zoomed() const { return m_zoomed; }
    void setZoomed(bool on);
    int16_t FiltrationLevel() const { return m_state.filtration; }
    void setFiltrationLevel(int16_t level);
    Q_INVOKABLE void SetupWeld(float WeldLength, float WeldWidth, float Haz, float Thickness, float& ZoneLimit,
                               float ScanIndex);
    Q_INVOKABLE void SetupWeldInch(float WeldLength, float WeldWidth, float Haz, float Thickness,
                                   float& ZoneLimit, float ScanIndex);
    // The long-weld window's names; they log under their own name.
    Q_INVOKABLE void SetupGeometry(float WeldLength, float WeldWidth, float Haz, float Thickness,
                                   float& ZoneLimit, float ScanIndex);
    Q_INVOKABLE void SetupGeometryInch(float WeldLength, float WeldWidth, float Haz, float Thickness,
                                       float& ZoneLimit, float ScanIndex);
    Q_INVOKABLE void SetupAScanArea(int16_t Left, int16_t& Width, int16_t& Height, int16_t Top);
    Q_INVOKABLE void SetupLayout(int16_t A, int16_t B, int16_t C, int16_t D, int16_t E);
    Q_INVOKABLE void SetupProbe(float USVelocity, float ProbeDelay, float DisplayDelay, float Range,
                                int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float ProbeFront,
                                int16_t& RF, int16_t Mode, float WeldThick, int16_t DacCurve);
    // The 400 DAC points, or 0 (no array) for none.
    Q_INVOKABLE void SetDacArray(const vb::Variant& points);
    Q_INVOKABLE void SetColors(int16_t Count, vb::Array<int32_t>& Colors);

    // ---- recording
    Q_INVOKABLE void ClearImage();
    Q_INVOKABLE void ResumeScan();
    Q_INVOKABLE void PauseScan();
    Q_INVOKABLE void GetScanPoint(float& L, float& X, float& Depth, int16_t Size);
    Q_INVOKABLE void AddScanPoint(float& L, float& X, float& Depth, int16_t Size);
    Q_INVOKABLE void DrawIndication(float& L, float& X, float SwivelAbs, int16_t& Noise, vb::Array<int16_t>& Trace,
                                    int16_t& Level, float Swivel);
    Q_INVOKABLE void SendImageData();
    Q_INVOKABLE void SendDefectData();
    Q_INVOKABLE void LoadImageData(int32_t& Size, vb::Array<uint8_t>& Data);
    Q_INVOKABLE void LoadDefectData(vb::Array<uint8_t>& Data, int32_t& Size);
    Q_INVOKABLE void ShowRealShape(QString& Caption, float& Radius, int16_t X, int16_t Y, int32_t Mode);
    Q_INVOKABLE void ShowActive(bool Active);

    // ---- stored scan
    Q_INVOKABLE void Redraw();
    Q_INVOKABLE void Profile(int32_t Mode);
    Q_INVOKABLE void ProfilingOff();
    Q_INVOKABLE void Measure(int32_t Kind);
    Q_INVOKABLE void ZoomView(int32_t View);
    Q_INVOKABLE void PrintView(int32_t& Width, int32_t& Height, int32_t hDC);
    Q_INVOKABLE void AddPoint(bool Area);
    Q_INVOKABLE void ClearLastPoint();
    Q_INVOKABLE void ClearAllPoints();
    Q_INVOKABLE void SelectProcessing(int16_t& Index);
    bool ProcessingOn() const;
    int16_t PointCount() const { return int16_t(m_points.size()); }
    int32_t TickCount() const { return int32_t(m_scan.ticks.size()); }
    int32_t IndicationCount() const { return int32_t(m_scan.indications.size()); }
    com::Ref<com::IPicture> ProcessingPicture() const;
    QString ProcessingCaption() const;
    QString ProcessingText() const;
    int16_t ProcessingCount() const { return int16_t(m_points.size()); }
    bool PatternBlack() const { return m_state.patternBlack; }
    void setPatternBlack(bool on);

    // ---- for tests and the host's own use
    const Scan& scan() const { return m_scan; }
    ViewGeometry geometry() const;
    QStringList callLog() const { return m_calls; }
    QString callLogText() const { return m_calls.join(u'\n'); }
    bool scanning() const { return m_scanning; }
    bool active() const { return m_active; }
    QImage viewImage() const;
    // The events whose trigger is the operator's (keys, see NOTES.md).
    void raiseModeChanged(int32_t mode);
    int16_t raiseGainShift();
    void raisePrintPage(int32_t view, int32_t flag);
    void raiseProcessingDone();
    // Moves the cursor (profiling line, measuring point) to a pixel, as the mouse does.
    void pointAt(QPoint px);
    // Takes the cursor as the next measuring point, as Enter does.
    void takeMeasurePoint();
    // Unzoomed: the size the control had when it was zoomed (its design size
    // before any zoom).
    QSize normalSize() const { return m_normalSize; }
    QSize zoomedSize() const { return {840, 600}; }

signals:
    void ScanTick();
    void ModeChanged(int32_t Mode);
    void ImageData(int32_t Size, const vb::Array<uint8_t>& Data);
    void GainShift(int16_t& Value);
    void DefectData(const vb::Array<uint8_t>& Data, int32_t Size);
    void CursorReadout(int32_t Mode, float A, float B);
    void MeasureReadout(int32_t Kind, int32_t Second, float Value);
    void PrintPage(int32_t View, int32_t Flag);
    void ViewResized(int32_t& Wnd, int16_t& X, int16_t& Y);
    void ViewChanged(int32_t Unused);
    void PointsChanged(int32_t Unused);
    void ProcessingDone(int32_t Unused);

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnTimer(int id) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void keyDown(int& keyCode, int shift);
    void log(const QString& call) { m_calls << call; }
    void addIndication(const QString& member, float L, float X, float Depth, int16_t Size);
    void updateTimer();
    void setWeld(float length, float width, float haz, float thickness, float zoneLimit, float scanIndex, bool inch);
    void cursorMoved();
    const std::vector<int16_t>* shownTrace() const;
    const Tick* tickNear(float l, float x) const;

    Scan m_scan;
    DrawState m_state;
    vb::Variant m_paramSource;
    int32_t m_workMode = Recording, m_smallView = SideView, m_zoomView = ZoomPattern, m_mode = 0;
    QSize m_normalSize{560, 400};
    bool m_zoomed = false, m_scanning = false, m_active = true, m_dragging = false;
    std::vector<QPointF> m_points; // recovery points: L, X
    int m_selected = -1;
    QStringList m_calls;
    std::unique_ptr<ShapeWindow> m_shape;
};

} // namespace ruddick
