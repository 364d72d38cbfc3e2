#pragma once
// The expert module's imaging control (see interface/drossel.h). While
// scanning it records the probe's track along the weld tick by tick, with
// the last trace, the indications in the top and side or end view, and on
// request a raw-data B-scan made of the traces it is fed; it sends and loads
// its two blocks. The recording, drawing, timer, cursor and shared members
// are the imaging core's (outside/volumeimaging); this class adds the weld
// geometry and section, the raw-data B-scans, the A-scan tracking and its
// own members and events.
#include <outside/drossel/interface/drossel.h>

#include "bscanview.h"
#include "scan.h"

#include <outside/volumeimaging/acrossweld.h>
#include <outside/volumeimaging/imagingctrl.h>
#include <outside/volumeimaging/printsurface.h>

#include <com/picture.h>
#include <forms/activex.h>
#include <vb/variant.h>

#include <QLabel>
#include <QPointer>
#include <array>
#include <optional>
#include <span>

namespace drossel {

class DrosselCtrl;

using volumeimaging::View;
using volumeimaging::ViewGeometry;

class CDrossel : public forms::ControlObject<DrosselCtrl, _Drossel> {};

class DrosselCtrl : public volumeimaging::ImagingCtrl, public forms::ControlWithObject<CDrossel> {
    Q_OBJECT
    Q_PROPERTY(bool NoiseCheckOn READ ShowAngle WRITE setNoiseCheckOn)
    Q_PROPERTY(vb::Variant SwivelLimitSource READ SwivelLimitSource WRITE setSwivelLimitSource)
    Q_PROPERTY(vb::Variant TopRootValue READ topRootValue WRITE setTopRootValue)
    Q_PROPERTY(vb::Variant BottomRootValue READ bottomRootValue WRITE setBottomRootValue)
    Q_PROPERTY(vb::Variant BeadWidthValue READ beadWidthValue WRITE setBeadWidthValue)
    Q_PROPERTY(int16_t StoredBScanCount READ StoredBScanCount)
    Q_PROPERTY(float BaseValue READ BaseValue)
    Q_PROPERTY(float WeldWidthValue READ WeldWidthValue)
    Q_PROPERTY(float ThickValue READ ThickValue)
    Q_PROPERTY(bool NormalizeToDac READ NormalizeToDac WRITE setNormalizeToDac)
    Q_PROPERTY(int32_t BScanPixelHeight READ BScanPixelHeight)
    Q_PROPERTY(bool AScanShown READ AScanShown)
    Q_PROPERTY(bool PatternBlack READ PatternBlack WRITE setPatternBlack)
    Q_PROPERTY(com::Ref<com::IPicture> PointPicture READ PointPicture)
    Q_PROPERTY(QString PointText READ PointText)
    Q_PROPERTY(QString PointText2 READ PointText2)
    Q_PROPERTY(int16_t PointNumber READ PointNumber)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(bool ProcessingOn READ ProcessingOn)
    Q_PROPERTY(bool AScanTracking READ AScanTracking WRITE setAScanTracking)
    Q_PROPERTY(bool RawCapture READ RawCapture)
    Q_CLASSINFO("dispid:SmallView", "2")
    Q_CLASSINFO("dispid:NoiseCheckOn", "3")
    Q_CLASSINFO("dispid:SwivelLimitSource", "4")
    Q_CLASSINFO("dispid:Zoomed", "5")
    Q_CLASSINFO("dispid:StoredBScanCount", "6")
    Q_CLASSINFO("dispid:FiltrationLevel", "7")
    Q_CLASSINFO("dispid:BaseValue", "8")
    Q_CLASSINFO("dispid:WeldWidthValue", "9")
    Q_CLASSINFO("dispid:ThickValue", "10")
    Q_CLASSINFO("dispid:ShowCoordinate", "18")
    Q_CLASSINFO("dispid:TopRootValue", "19")
    Q_CLASSINFO("dispid:BottomRootValue", "20")
    Q_CLASSINFO("dispid:NormalizeToDac", "21")
    Q_CLASSINFO("dispid:BeadWidthValue", "23")
    Q_CLASSINFO("dispid:SetColors", "24")
    Q_CLASSINFO("dispid:SetupGeometry", "25")
    Q_CLASSINFO("dispid:AddIndication", "26")
    Q_CLASSINFO("dispid:StartRawScan", "28")
    Q_CLASSINFO("dispid:ResumeScan", "29")
    Q_CLASSINFO("dispid:PauseScan", "30")
    Q_CLASSINFO("dispid:SendImageData", "31")
    Q_CLASSINFO("dispid:LoadImageData", "32")
    Q_CLASSINFO("dispid:ClearImage", "33")
    Q_CLASSINFO("dispid:Measure", "34")
    Q_CLASSINFO("dispid:Profile", "35")
    Q_CLASSINFO("dispid:BScanPosition", "36")
    Q_CLASSINFO("dispid:SelectBScan", "37")
    Q_CLASSINFO("dispid:Redraw", "38")
    Q_CLASSINFO("dispid:ProfilingOff", "39")
    Q_CLASSINFO("dispid:GetPointValue", "40")
    Q_CLASSINFO("dispid:CloseView", "41")
    Q_CLASSINFO("dispid:BScanColors", "42")
    Q_CLASSINFO("dispid:BScanMeasure", "43")
    Q_CLASSINFO("dispid:ShowAScan", "44")
    Q_CLASSINFO("dispid:BScanPixelHeight", "45")
    Q_CLASSINFO("dispid:GetBScanValue", "46")
    Q_CLASSINFO("dispid:ZoomView", "47")
    Q_CLASSINFO("dispid:BScanFilterOn", "48")
    Q_CLASSINFO("dispid:BScanFilterOff", "50")
    Q_CLASSINFO("dispid:PrintView", "51")
    Q_CLASSINFO("dispid:GetBScanSize", "52")
    Q_CLASSINFO("dispid:DrawBScan", "53")
    Q_CLASSINFO("dispid:AScanShown", "54")
    Q_CLASSINFO("dispid:DrawAScan", "55")
    Q_CLASSINFO("dispid:DrawIndication", "56")
    Q_CLASSINFO("dispid:DrawAScanPoint", "57")
    Q_CLASSINFO("dispid:SetupProbe", "58")
    Q_CLASSINFO("dispid:SetDacArray", "59")
    Q_CLASSINFO("dispid:SelectPoint", "60")
    Q_CLASSINFO("dispid:PatternBlack", "61")
    Q_CLASSINFO("dispid:PointPicture", "62")
    Q_CLASSINFO("dispid:PointText", "63")
    Q_CLASSINFO("dispid:PointText2", "64")
    Q_CLASSINFO("dispid:PointNumber", "65")
    Q_CLASSINFO("dispid:PointCount", "67")
    Q_CLASSINFO("dispid:ClearLastPoint", "68")
    Q_CLASSINFO("dispid:ClearAllPoints", "69")
    Q_CLASSINFO("dispid:AddPoint", "70")
    Q_CLASSINFO("dispid:LoadDefectData", "71")
    Q_CLASSINFO("dispid:SendDefectData", "72")
    Q_CLASSINFO("dispid:ProcessingOn", "73")
    Q_CLASSINFO("dispid:SendRawData", "75")
    Q_CLASSINFO("dispid:ClearRawData", "76")
    Q_CLASSINFO("dispid:StopScan", "77")
    Q_CLASSINFO("dispid:AScanTracking", "90")
    Q_CLASSINFO("dispid:CallLog", "91")

public:
    DrosselCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~DrosselCtrl() override;

    // ---- set-up
    void setNoiseCheckOn(bool on);
    vb::Variant SwivelLimitSource() const { return m_swivelSource.variant(); }
    void setSwivelLimitSource(const vb::Variant& source);
    // A number or a parameter object; they read back as singles.
    vb::Variant topRootValue() const { return m_scan.geometry.topRoot; }
    void setTopRootValue(const vb::Variant& v);
    vb::Variant bottomRootValue() const { return m_scan.geometry.bottomRoot; }
    void setBottomRootValue(const vb::Variant& v);
    vb::Variant beadWidthValue() const { return m_scan.geometry.beadWidth; }
    void setBeadWidthValue(const vb::Variant& v);
    // The first of the 13 palette colours; error 9 for fewer.
    Q_INVOKABLE void SetColors(std::span<const int32_t> Colors);
    Q_INVOKABLE void SetupGeometry(int16_t Unit, float Base, float WeldWidth, float WeldThick, float ScanIndex,
                                   float SkipDistance, bool AboveWeld, int16_t SkipNo, float ProbeAngle);
    Q_INVOKABLE void SetupProbe(float USVelocity, float ProbeDelay, float DisplayDelay, float Range,
                                int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float XValue, int16_t& RF,
                                int16_t Mode, float WeldThick, int16_t DacCurve);
    // The 400 DAC points, or none for an empty span; error 9 for any other count.
    Q_INVOKABLE void SetDacArray(std::span<const int16_t> Points);

    // ---- scanning
    // A probe position with the current trace (the points GetValues returned):
    // a tick of the track, or P = kOutOfReach for a probe out of reach (not drawn).
    Q_INVOKABLE void DrawAScanPoint(float& P, float& Cross, float Angle, bool& Noise, std::span<const int16_t> Trace,
                                    int16_t& Level);
    // The A-scan tracking's position: the probe marked and trace A shown, nothing recorded.
    Q_INVOKABLE void DrawIndication(float P, float Cross, float Angle, bool& Flag, std::span<int16_t> A,
                                    std::span<int16_t> B, std::span<int16_t> C);
    Q_INVOKABLE void AddIndication(float& Along, float& Cross, float& Depth, int16_t& Size);
    // Stored raw B-scans stay; the track, the indications and the trace go.
    void ClearImage() override;
    bool AScanTracking() const { return m_tracking; }
    void setAScanTracking(bool on);

    // ---- the raw-data B-scan
    Q_INVOKABLE void StartRawScan(float X);
    Q_INVOKABLE void SendRawData();
    Q_INVOKABLE void ClearRawData();
    Q_INVOKABLE void StopScan();
    bool RawCapture() const { return m_capture.has_value(); }

    // ---- the blocks
    Q_INVOKABLE void SendImageData();
    Q_INVOKABLE void SendDefectData();
    Q_INVOKABLE void LoadImageData(int32_t& Size, std::span<const uint8_t> Data);
    Q_INVOKABLE void LoadDefectData(std::span<const uint8_t> Data, int32_t& Size);

    // ---- post-processing
    int16_t StoredBScanCount() const { return int16_t(m_scan.bscans.size()); }
    // Error 9 outside 0 ... StoredBScanCount - 1.
    Q_INVOKABLE float BScanPosition(int16_t Index);
    float BaseValue() const { return m_scan.geometry.base; }
    float WeldWidthValue() const { return m_scan.geometry.weldWidth; }
    float ThickValue() const { return m_scan.geometry.weldThick; }
    bool NormalizeToDac() const { return m_bscanLook.normalized; }
    void setNormalizeToDac(bool on);
    // Ends a measurement in progress as well.
    void Redraw() override;
    // 0 the scanning pattern, 1 the top, 2 the side, 3 the end view, the whole control each.
    void ZoomView(int32_t View) override;
    // Shows stored B-scan Index over the whole width (error 9 outside the count).
    Q_INVOKABLE void SelectBScan(int16_t Index);
    // Leaves the B-scan (and its A-scan window), else the zoomed view.
    Q_INVOKABLE void CloseView();
    // The first (0) or second point of the last measurement of Axis (0 L, 1 X, 2 depth; else error 5).
    Q_INVOKABLE float GetPointValue(int32_t Axis, int32_t Second);
    Q_INVOKABLE void BScanColors(int16_t Palette);
    // Axis 1 across the weld, 2 the depth.
    Q_INVOKABLE void BScanMeasure(int16_t Axis);
    Q_INVOKABLE void ShowAScan();
    int32_t BScanPixelHeight() const;
    Q_INVOKABLE float GetBScanValue(int32_t Axis, int32_t Second);
    Q_INVOKABLE void BScanFilterOn();
    Q_INVOKABLE void BScanFilterOff();
    // Each draws into the device context at its own size, clipped to it; hDC 0 draws nothing.
    Q_INVOKABLE void PrintView(int32_t hDC);
    Q_INVOKABLE void GetBScanSize(int32_t& Width, int32_t& Height);
    Q_INVOKABLE void DrawBScan(int32_t hDC);
    bool AScanShown() const { return !m_ascanWindow.isNull(); }
    Q_INVOKABLE void DrawAScan(int32_t hDC);
    // Error 9 outside 0 ... PointCount - 1.
    Q_INVOKABLE void SelectPoint(int16_t Index);
    bool PatternBlack() const { return look().patternBlack; }
    void setPatternBlack(bool on);
    com::Ref<com::IPicture> PointPicture() const { return selectedTrace(); }
    QString PointText() const;
    QString PointText2() const;
    int16_t PointNumber() const { return int16_t(selectedRecoveryPoint() + 1); }
    int16_t PointCount() const { return int16_t(recoveryPointCount()); }
    Q_INVOKABLE void ClearLastPoint();
    Q_INVOKABLE void ClearAllPoints();
    Q_INVOKABLE void AddPoint();
    bool ProcessingOn() const { return hasTraces(); }

    // ---- for tests and the host's own use
    const Scan& scan() const { return m_scan; }
    const std::optional<BScan>& capture() const { return m_capture; }
    int32_t mode() const { return m_mode; }
    std::optional<int16_t> shownBScan() const { return m_shownBScan; }
    // Where the shown B-scan is drawn at the control's size.
    QRect bscanRect() const;
    // Moves the B-scan cursor to a pixel of the control, as the mouse does; Enter takes it as a point.
    void bscanPointAt(QPoint px);
    void takeBScanPoint();
    QLabel* ascanWindow() const { return m_ascanWindow; }
    // The events whose trigger is the operator's (keys, see NOTES.md).
    void raisePrintPage(int32_t view);
    void raisePrintPoint();

signals:
    // ScanTick and ModeChanged are the core's.
    void RawScanStart(int16_t& Count, int16_t& Display, float& XValue);
    void AScanTick();
    void RawScanEnd();
    void AskConfirm(int32_t Reserved, int16_t& Answer);
    void ImageData(int32_t Size, std::span<const uint8_t> Data);
    void MeasureReadout(int32_t Axis, bool Second, float Value);
    void ProfileReadout(int32_t Kind, bool Active, float First, float Second);
    void BScanMeasureReadout(int32_t Axis, bool Second, float Value);
    void ProbePositionReadout(float X);
    void BScanFilterLevel(float Level);
    void PrintPage(int32_t View, bool Filtered, int32_t Width, int32_t Height, int32_t SourceDC);
    void DacRequest(int16_t& CurveMode, std::span<int16_t> Data);
    void DefectData(std::span<const uint8_t> Data, int32_t Size);
    void AScanWindowOpening(int32_t& ParentWnd, int32_t& X, int32_t& Y);
    void AScanWindowClosed();
    void PointsChanged();
    void PrintPoint();
    void PointCountRequest(int32_t& Value);

protected:
    volumeimaging::Recording& recording() override { return m_scan; }
    const volumeimaging::Recording& recording() const override { return m_scan; }
    ViewGeometry layout(QSize size) const override;
    void drawBackdrop(QPainter& p, const ViewGeometry& g) const override;
    void drawOver(QPainter& p, const ViewGeometry& g) const override;
    QRegion tickArea(const ViewGeometry& g, const volumeimaging::Tick* before,
                     const volumeimaging::Tick& now) const override;
    const std::vector<int16_t>* shownTrace() const override;
    void scanTick() override;
    bool operatorKey(int keyCode, int shift) override;
    bool viewKey(int keyCode, int shift) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    void measureEvent(int32_t kind, int32_t second, float value) override;
    void cursorEvent(int32_t kind, float value1, float value2) override;
    void profilingEnded(int32_t mode) override;
    // "L <along>  X <across from the weld's middle>", as the post-processing read-outs name a place.
    QString coordinateText(const volumeimaging::Tick& t) const override;

private:
    // The rect of the side or end view, where a raw capture shows its B-scan instead.
    QRect smallRect(QSize size) const;
    float sectionValue(const char* member, const vb::Variant& v, float& field);
    void noiseFlag(bool noisy);
    void changeMode(int32_t mode);
    void keep(std::span<const int16_t> trace, size_t points);
    void endCapture();
    int16_t checkedBScan(int16_t index) const;
    const BScan* shown() const;
    std::vector<int16_t> cursorTrace() const;
    void updateAScanWindow();
    void closeAScanWindow();
    // Draws `picture` into the surface an hDC names (clipped to it); 0 names none, another unknown one is error 5.
    static void drawInto(int32_t hDC, const QImage& picture);
    volumeimaging::AcrossWeld across() const { return {m_scan.geometry.weldWidth}; }
    // X across the weld as the post-processing reads it: from its middle.
    float fromMiddle(float cross) const { return across().fromMiddle(cross); }
    // The probe's place across as the window hands it (the front's distance from the zero edge beside the
    // weld, the index point's over it: the window adds no weld width) in the frame of the indications.
    float probeCross(float cross) const { return across().fromZeroEdge(cross); }
    // A B-scan column's place as the read-outs give it: its columns keep the probe's place as the window
    // handed it, and read from the weld's middle as a tick taken there does.
    float columnAcross(const BScan& b, int column) const { return fromMiddle(probeCross(b.cross[size_t(column)])); }

    Scan m_scan;
    volumeimaging::ParameterSource m_swivelSource;
    std::vector<int16_t> m_trace; // the last trace handed in
    size_t m_points = 0;          // the points GetValues gives, as PointCountRequest answered
    std::optional<BScan> m_capture;
    std::vector<int16_t> m_rawDac = std::vector<int16_t>(size_t(kDacPoints), 0);
    int16_t m_rawCurveMode = 0;
    std::optional<QPointF> m_tracked; // the tracking's probe position
    bool m_tracking = false, m_noisy = false;
    int32_t m_mode = ModeScanning;
    // post-processing
    std::optional<int32_t> m_zoom;
    std::array<std::array<float, 2>, 3> m_measured{};
    std::optional<int16_t> m_shownBScan;
    BScanLook m_bscanLook;
    int m_bColumn = 0, m_bRow = 0;
    bool m_bDragging = false;
    std::optional<int16_t> m_bMeasure;
    std::vector<QPoint> m_bMarks; // column and row of the points taken
    std::array<std::array<float, 2>, 3> m_bMeasured{};
    QPointer<QLabel> m_ascanWindow;
    volumeimaging::PrintSurface m_surface;
};

} // namespace drossel
