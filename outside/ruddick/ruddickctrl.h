#pragma once
// The volume imaging control (see interface/ruddick.h). It records a scan tick
// by tick (work mode 0) or shows a stored one (1); what it keeps is a Scan
// (scan.h). The recording, drawing, cursor and timer are the shared imaging
// control's (outside/volumeimaging); this class adds its layout, its set-up,
// its blocks, the A-scan area and the recovery points.
#include <outside/ruddick/interface/ruddick.h>

#include "scan.h"

#include <outside/volumeimaging/imagingctrl.h>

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

using volumeimaging::View;
using volumeimaging::ViewGeometry;

class CRuddick : public forms::ControlObject<RuddickCtrl, _Ruddick> {};

class RuddickCtrl : public volumeimaging::ImagingCtrl, public forms::ControlWithObject<CRuddick> {
    Q_OBJECT
    Q_PROPERTY(vb::Variant ParamSource READ ParamSource WRITE setParamSource)
    Q_PROPERTY(bool NoiseCheck READ ShowAngle WRITE setShowAngle)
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
    vb::Variant ParamSource() const { return m_paramSource.variant(); }
    void setParamSource(const vb::Variant& source);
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

    // ---- recording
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
    // Ending profiling is the window's: no read-out event.
    void ProfilingOff() override;
    // Zooming a view asks the window where its overview goes.
    void ZoomView(int32_t View) override;
    Q_INVOKABLE void PrintView(int32_t& Width, int32_t& Height, int32_t hDC);
    Q_INVOKABLE void AddPoint(bool Area);
    Q_INVOKABLE void ClearLastPoint();
    Q_INVOKABLE void ClearAllPoints();
    Q_INVOKABLE void SelectProcessing(int16_t& Index);
    // The plate-crossing module's name for the same member.
    Q_INVOKABLE void PrintProcessing(int16_t& Index) { SelectProcessing(Index); }
    bool ProcessingOn() const { return hasTraces(); }
    int16_t PointCount() const { return int16_t(recoveryPointCount()); }
    com::Ref<com::IPicture> ProcessingPicture() const { return selectedTrace(); }
    QString ProcessingCaption() const { return selectedCaption(); }
    QString ProcessingText() const { return selectedText(); }
    int16_t ProcessingCount() const { return int16_t(recoveryPointCount()); }
    bool PatternBlack() const { return look().patternBlack; }
    void setPatternBlack(bool on);

    // ---- for tests and the host's own use
    const Scan& scan() const { return m_scan; }
    bool active() const { return m_active; }
    // The events whose trigger is the operator's (keys, see NOTES.md).
    int16_t raiseGainShift();
    void raiseProcessingDone();

signals:
    // ScanTick, ModeChanged, ImageData, CursorReadout, MeasureReadout and
    // PrintPage are the shared control's.
    void GainShift(int16_t& Value);
    void DefectData(const vb::Array<uint8_t>& Data, int32_t Size);
    void ViewResized(int32_t& Wnd, int16_t& X, int16_t& Y);
    void ViewChanged(int32_t Unused);
    void PointsChanged(int32_t Unused);
    void ProcessingDone(int32_t Unused);

protected:
    volumeimaging::Recording& recording() override { return m_scan; }
    const volumeimaging::Recording& recording() const override { return m_scan; }
    ViewGeometry layout(QSize size) const override;
    void drawBackdrop(QPainter& p, const ViewGeometry& g) const override;
    const std::vector<int16_t>* shownTrace() const override;
    bool operatorKey(int keyCode, int shift) override;

public:
    void ClearImage() override;

private:
    // The distance the on-line windows hand for a probe that sees nothing:
    // -2 x the zone limit, or 2 x the zone limit + the probe's front.
    bool offImage(float X) const;
    void addIndication(const QString& member, float L, float X, float Depth, int16_t Size);
    void setWeld(float length, float width, float haz, float thickness, float zoneLimit, float scanIndex, bool inch);

    Scan m_scan;
    // The trace of the last tick, when it was off the image (the core's placeless tick).
    std::vector<int16_t> m_offTrace;
    volumeimaging::ParameterSource m_paramSource;
    std::unique_ptr<ShapeWindow> m_shape;
};

} // namespace ruddick
