/*
 * Collects scan readings into a map, draws it and lets a host form post-process it through a
 * late-bound interface. The host starts the pace, the control raises ScanTick, and the host
 * answers each tick by calling DrawIndication with an echo trace. Readings go into m_data, while
 * everything that only shapes the picture (captions, colour window, points, filters) goes into
 * m_view, and the drawing and report code reads both. Settings are not pushed in: the control
 * raises request events whose by-reference arguments the host fills, so they must be answered
 * before a scan can be read correctly. Measuring, profiling and the region of interest then work
 * on the stored map through one shared cursor.
 */
#pragma once
// The multi-view map control (see interface/tarrant.h). It paces the
// acquisition, builds the depth and amplitude maps from the ticks it is
// handed (scandata.h), draws them (views.h), stores them after a data file
// and reads them back, and offers the post-processing tools of the map.
#include <outside/tarrant/interface/tarrant.h>
#include <outside/mapimaging/mapctrl.h>

#include "scandata.h"
#include "views.h"

#include <com/picture.h>
#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QPointer>
#include <memory>
#include <span>

namespace tarrant {

// The declaration alone is enough for CTarrant below, which only names the control as a template
// argument and so has to stand before the class that in turn derives from
// ControlWithObject<CTarrant>.
class TarrantCtrl;
class ZoomPanel;

class CTarrant : public forms::ControlObject<TarrantCtrl, _Tarrant> {};

// Several properties are published under two names that share one getter and one dispid, such as
// RoiStart and ReportValueA with dispid 8. A new second name therefore needs both its Q_PROPERTY
// and its class info entry, and the entries must keep the order the note below asks for. The
// dispids are what early-bound callers hold, so they must not be renumbered.
class TarrantCtrl : public mapimaging::MapCtrl, public forms::ControlWithObject<CTarrant> {
    Q_OBJECT
    Q_PROPERTY(float RoiStart READ RoiStart)
    Q_PROPERTY(float ReportValueA READ RoiStart)
    Q_PROPERTY(float RoiExtent READ RoiExtent)
    Q_PROPERTY(float ReportValueB READ RoiExtent)
    Q_PROPERTY(int32_t SmallView READ SmallView WRITE setSmallView)
    Q_PROPERTY(QString CaptionA READ CaptionA WRITE setCaptionA)
    Q_PROPERTY(QString CaptionB READ CaptionB WRITE setCaptionB)
    Q_PROPERTY(int32_t TopViewKind READ TopViewKind WRITE setTopViewKind)
    Q_PROPERTY(bool NoiseCheck READ NoiseCheck WRITE setNoiseCheck)
    Q_PROPERTY(bool ShowCoordinate READ NoiseCheck WRITE setNoiseCheck)
    Q_PROPERTY(bool SectionView READ SectionView WRITE setSectionView)
    Q_PROPERTY(bool ShowAngle READ SectionView WRITE setSectionView)
    Q_PROPERTY(bool RoiActive READ RoiActive)
    Q_PROPERTY(bool ReportValueC READ RoiActive)
    Q_PROPERTY(bool ScanPositionValue READ ScanPositionValue)
    Q_PROPERTY(com::Ref<com::IPicture> PointPicture READ PointPicture)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(bool ReportValueD READ ReportValueD)
    Q_PROPERTY(int32_t ReadingCount READ ReadingCount)
    Q_PROPERTY(int32_t TickCount READ TickCount)
    // An alias before its canonical name, so that a dispid names the canonical member.
    Q_CLASSINFO("dispid:Zoomed", "2")
    Q_CLASSINFO("dispid:ReportValueA", "8")
    Q_CLASSINFO("dispid:RoiStart", "8")
    Q_CLASSINFO("dispid:ReportValueB", "9")
    Q_CLASSINFO("dispid:RoiExtent", "9")
    Q_CLASSINFO("dispid:SmallView", "12")
    Q_CLASSINFO("dispid:CaptionA", "13")
    Q_CLASSINFO("dispid:CaptionB", "14")
    Q_CLASSINFO("dispid:TopViewKind", "17")
    Q_CLASSINFO("dispid:ShowCoordinate", "18")
    Q_CLASSINFO("dispid:NoiseCheck", "18")
    Q_CLASSINFO("dispid:ShowAngle", "19")
    Q_CLASSINFO("dispid:SectionView", "19")
    Q_CLASSINFO("dispid:ReportValueC", "20")
    Q_CLASSINFO("dispid:RoiActive", "20")
    Q_CLASSINFO("dispid:ScanPositionValue", "23")
    Q_CLASSINFO("dispid:RealShapeCaption", "24")
    Q_CLASSINFO("dispid:ResetImage", "25")
    Q_CLASSINFO("dispid:DrawIndication", "26")
    Q_CLASSINFO("dispid:ClearImage", "27")
    Q_CLASSINFO("dispid:SetColorsDefault", "28")
    Q_CLASSINFO("dispid:ResumeScan", "31")
    Q_CLASSINFO("dispid:PauseScan", "32")
    Q_CLASSINFO("dispid:SetColorsDefault2", "33")
    Q_CLASSINFO("dispid:SetColorsGray", "47")
    Q_CLASSINFO("dispid:SetColorsThermal", "48")
    Q_CLASSINFO("dispid:PrintView", "50")
    Q_CLASSINFO("dispid:GetPoint", "51")
    Q_CLASSINFO("dispid:GetPointValues", "51")
    Q_CLASSINFO("dispid:GetPrintSize", "53")
    Q_CLASSINFO("dispid:PrintReport", "54")
    Q_CLASSINFO("dispid:ShowRealShape", "57")
    Q_CLASSINFO("dispid:ShowActive", "58")
    Q_CLASSINFO("dispid:SelectPoint", "62")
    Q_CLASSINFO("dispid:PointPicture", "63")
    Q_CLASSINFO("dispid:AppendDataToFile", "70")
    Q_CLASSINFO("dispid:LoadFromFile", "71")
    Q_CLASSINFO("dispid:ZoomView", "72")
    Q_CLASSINFO("dispid:Measure", "73")
    Q_CLASSINFO("dispid:Profile", "74")
    Q_CLASSINFO("dispid:ProfilingOff", "75")
    Q_CLASSINFO("dispid:AmplitudeFilterOn", "76")
    Q_CLASSINFO("dispid:AmplitudeFilterOff", "77")
    Q_CLASSINFO("dispid:DepthFilterOn", "78")
    Q_CLASSINFO("dispid:DepthFilterOff", "79")
    Q_CLASSINFO("dispid:SetTofPoint", "80")
    Q_CLASSINFO("dispid:ClearLastTofPoint", "81")
    Q_CLASSINFO("dispid:ClearAllTofPoints", "82")
    Q_CLASSINFO("dispid:PointCount", "83")
    Q_CLASSINFO("dispid:PolygonOn", "84")
    Q_CLASSINFO("dispid:RoiOn", "85")
    Q_CLASSINFO("dispid:RoiOff", "86")
    Q_CLASSINFO("dispid:ReportValueD", "87")
    Q_CLASSINFO("dispid:EndProcessing", "88")
    Q_CLASSINFO("dispid:PrintZoom", "89")
    Q_CLASSINFO("dispid:CallLog", "90")
    Q_CLASSINFO("dispid:MapField", "93")
    Q_CLASSINFO("dispid:ReadingCount", "91")
    Q_CLASSINFO("dispid:TickCount", "92")

public:
    TarrantCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~TarrantCtrl() override;

    // ---- views and captions
    int32_t SmallView() const { return m_view.smallView; }
    void setSmallView(int32_t view);
    int32_t TopViewKind() const { return m_view.topViewKind; }
    void setTopViewKind(int32_t kind);
    bool SectionView() const { return m_view.sectionView; }
    void setSectionView(bool on);
    QString CaptionA() const { return m_view.captions[0]; }
    QString CaptionB() const { return m_view.captions[1]; }
    void setCaptionA(const QString& t) { setCaption(0, t); }
    void setCaptionB(const QString& t) { setCaption(1, t); }
    Q_INVOKABLE void SetColorsDefault(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                      std::span<const int32_t> ColorTable);
    Q_INVOKABLE void SetColorsDefault2(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                       std::span<const int32_t> ColorTable);
    Q_INVOKABLE void SetColorsGray(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                   std::span<const int32_t> ColorTable);
    Q_INVOKABLE void SetColorsThermal(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval,
                                      std::span<const int32_t> ColorTable);

    // ---- acquisition
    bool NoiseCheck() const { return m_view.showCoordinate; }
    // Reached under two names, NoiseCheck and ShowCoordinate, which both end in
    // m_view.showCoordinate; writing one changes what the other reads.
    void setNoiseCheck(bool on);
    // Turns false when a tick lies more than one scan index behind the tick before it. With an
    // index of 2 mm a step from 18 to 17 is still good, one from 17 to 14.5 is not.
    bool ScanPositionValue() const { return m_positionOk; }
    Q_INVOKABLE void ResetImage();
    Q_INVOKABLE void ClearImage();
    // The position comes as X before L, the reverse of GetPointValues, so arguments cannot be
    // passed from one to the other in the same order. An array that is too short raises error 9
    // before the tick is counted.
    Q_INVOKABLE void DrawIndication(float& X, float& L, bool& Valid, std::span<const int16_t> Trace,
                                    std::span<const int16_t> A, std::span<const int16_t> B);
    // Writes behind whatever the file already holds. The file has to exist: a missing path gives
    // False and no file is created.
    Q_INVOKABLE vb::Bool AppendDataToFile(QString& Path);
    // Offset counts bytes from 1, so a map appended to 432 bytes of other data is loaded with 433.
    // A refused load gives False and leaves the control with no readings and no ticks, not with
    // the map it had before.
    Q_INVOKABLE vb::Bool LoadFromFile(QString& FileName, int32_t& Offset);

    // ---- post-processing
    Q_INVOKABLE void ZoomView(int32_t View);
    Q_INVOKABLE void Measure(int32_t Kind);
    Q_INVOKABLE void Profile(int32_t Kind);
    Q_INVOKABLE void ProfilingOff();
    Q_INVOKABLE void AmplitudeFilterOn();
    Q_INVOKABLE void AmplitudeFilterOff();
    Q_INVOKABLE void DepthFilterOn();
    Q_INVOKABLE void DepthFilterOff();
    // Takes the cursor's place as a point. Ten are kept at most; a further call adds none and
    // raises no PointsChanged.
    Q_INVOKABLE void SetTofPoint();
    Q_INVOKABLE void ClearLastTofPoint();
    Q_INVOKABLE void ClearAllTofPoints();
    int16_t PointCount() const { return int16_t(m_view.points.size()); }
    Q_INVOKABLE void PolygonOn();
    // Narrows the colour window to the depths found in the map, or in the closed polygon if there
    // is one. Readings from 5 to 20 mm give a start of 5 and an extent of 15; RoiOff puts the
    // gate's window back.
    Q_INVOKABLE void RoiOn();
    Q_INVOKABLE void RoiOff();
    bool RoiActive() const { return m_roiActive; }
    // This is the start of the window in use, so it also has a value while no region of interest
    // is active: then it is the gate start the host answered.
    float RoiStart() const { return m_view.windowStart; }
    float RoiExtent() const { return m_view.windowExtent; }
    bool ReportValueD() const;
    Q_INVOKABLE void EndProcessing();

    // ---- printing and points
    Q_INVOKABLE void PrintView(int32_t hDC, int32_t Mode);
    Q_INVOKABLE void GetPrintSize(int16_t& Width, int16_t& Height);
    Q_INVOKABLE void PrintReport(int32_t hDC);
    Q_INVOKABLE void PrintZoom(int32_t hDC);
    // Index counts from 0, and an index equal to PointCount raises error 9. Distance comes back as
    // -1 when the map has no reading under the point.
    Q_INVOKABLE void GetPointValues(int16_t& Index, float& L, float& X, float& Distance, float& Amplitude);
    Q_INVOKABLE void GetPoint(int16_t& Index, float& L, float& X, float& Distance, float& Amplitude);
    Q_INVOKABLE void SelectPoint(int16_t& Index);
    com::Ref<com::IPicture> PointPicture() const;

    // ---- for tests, scripts and the host's own use
    const ScanData& data() const { return m_data; }
    const ViewState& viewState() const { return m_view; }
    ViewLayout layout() const;
    QImage viewImage(bool withCursor = true) const;
    QImage zoomImage() const;
    QImage reportPicture() const { return reportImage(m_data, m_view); }
    // Differs from TickCount: a tick without an echo in the gate stores no reading, so five ticks
    // of which one finds an echo leave this at 1.
    int32_t ReadingCount() const { return m_data.readingCount(); }
    int32_t TickCount() const { return m_data.ticks; }
    std::optional<int32_t> zoomedView() const { return m_zoomView; }
    // The cursor to a point of the map (L, X), as the mouse or the arrows move it.
    void moveCursor(float l, float x);
    // The cursor taken, as a click on the map or Enter does.
    void takeCursor();
    // Ends the polygon, as Escape does.
    void closePolygon();
    // Closes the zoomed view, as Escape does.
    void closeZoom();
    // The levels Page Up and Page Down move.
    void setDepthFilterLevel(float level);
    // Reported through AmplitudeFilterChanged. Switching the filter on reports 127 and switching
    // it off reports 255.
    void setAmplitudeFilterLevel(int16_t level);
    void setProfileDepth(float depth);
    // The print keys' events (see NOTES.md).
    void raisePrintPage();
    void raisePrintPointPage();
    void raisePrintZoomPage();

signals:
    // The arguments are references because the handler's values are the answer. They are read when
    // the emit returns, so a handler has to be connected directly; a queued one would be too late.
    void SettingsRequest(int16_t& RFDisplay, float& DisplayDelay, float& Range, int32_t& PointCount,
                         float& Velocity, float& ProbeDelay, float& GateStart, float& GateWidth,
                         int16_t& GateThreshold);
    void DacRequest(int16_t& DacOn, int16_t& CurveMode, std::span<int16_t> Curve);
    void CurvatureRequest(int16_t& Curved, float& Radius, float& GateEnd);
    void GeometryRequest(int32_t& Units, float& ArcBase, float& RegionWidth, float& GateStart, float& GateWidth,
                         float& ScanIndex);
    void ModeChanged(int32_t Active);
    // AlarmCheck and AlarmUpdate are two names of one event position, and both are raised for a
    // tick, valid or not.
    void AlarmCheck();
    void AlarmUpdate();
    void ScanTick();
    void RoiChanged();
    void PrintPage();
    void PrintPointPage(int16_t& Index);
    // The next three signals are names of one event position and carry the same values for a tick.
    // A negative Depth means that the tick had no reading.
    void CurrentReadout(float Depth, float Amplitude);
    void ThicknessReadout(float Depth, float Amplitude);
    void DepthAmplitudeReadout(float Depth, float Amplitude);
    void ViewResized(int32_t& Window, int32_t& X, int32_t& Y);
    void ViewChanged();
    void MeasureReadout(int32_t Kind, int32_t IsSecond, float Value);
    void CursorReadout(int32_t Kind, float X, float Y);
    void DepthFilterChanged(float Level);
    void PointsChanged();
    void PolygonWarning();
    void AmplitudeFilterChanged(int16_t Level);
    void PrintZoomPage(int32_t View);

protected:
    void drawPicture(QPainter& p, QSize size) const override;
    void drawOverlay(QPainter& p, QSize size) const override;
    // Cell size times cell count, so the field is a whole number of cells: 50 columns and 20 rows
    // of 2 mm make 100 by 40.
    QSizeF mapField() const override { return QSizeF(double(m_data.depth.cell()) * m_data.depth.cols(), double(m_data.depth.cell()) * m_data.depth.rows()); }
    void askForSettings() override;
    void raiseScanTick() override { emit ScanTick(); }
    void paintRealShape(QPainter& p, QSize size) const override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void keyDown(int& keyCode, int shift);
    void setCaption(int i, const QString& text);
    void setColours(const char* method, Scheme scheme, int16_t colours, int16_t origin, int16_t interval,
                    std::span<const int32_t> table);
    void readingsGone();
    void useWindow(float start, float extent);
    void emptyControl();
    std::optional<float> valueOf(int32_t kind, QPointF lx) const;
    const SetPoint& pointAt(int16_t index) const;
    void readCursor();
    void raiseReadout(float depth, float amplitude);
    void raiseAlarm();

    ScanData m_data;
    ViewState m_view;
    bool m_roiActive = false, m_positionOk = true;
    bool m_amplitudeKeys = false;
    // Empty until a tick has come, so that a first tick has no predecessor to be measured against.
    std::optional<float> m_lastL; // of the last tick
    std::optional<int32_t> m_zoomView;
    int32_t m_lastZoomView = ViewTop;
    // Points count from 0, so -1 can stand for no selection.
    int m_selected = -1;
    // A guarded pointer: the panel sits in a window the host names, and this turns null by itself
    // if the panel is destroyed along with that window.
    QPointer<ZoomPanel> m_panel;
};

} // namespace tarrant
