/*
 * Presents the control in two ways: properties and invokable methods, tied to dispids by class
 * info, take calls in, and signals serve as its events. Calls change m_data or m_view and answer
 * through return values, reference arguments or a following event. The request signals run the
 * other way: handlers fill the reference arguments before the emit returns, so they must be
 * connected directly. The cursor functions are public, which lets a script take the same path as
 * mouse and keys.
 */
#pragma once
// The corrosion map control (see interface/kilvane.h). It paces the
// acquisition, builds the thickness map from the ticks it is handed
// (mapdata.h), draws it (views.h), stores it after a data file and reads it
// back, and offers the post-processing tools of the map.
#include <outside/kilvane/interface/kilvane.h>
#include <outside/mapimaging/mapctrl.h>

#include "mapdata.h"
#include "views.h"

#include <com/picture.h>
#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QPointer>
#include <memory>
#include <span>

namespace kilvane {

class KilvaneCtrl;
// Defined only in the .cpp, so code that deletes the panel, the destructor included, has to stay
// there.
class ProfilePanel;

// The COM object that the class table creates; it is tied to KilvaneCtrl, which does the work.
class CKilvane : public forms::ControlObject<KilvaneCtrl, _Kilvane> {};

// The base MapCtrl calls the protected overrides below for painting, settings, ticks and the
// mouse; this class supplies the map behind them. A new property or method needs its Q_CLASSINFO
// number to match the one in the interface header.
class KilvaneCtrl : public mapimaging::MapCtrl, public forms::ControlWithObject<CKilvane> {
    Q_OBJECT
    Q_PROPERTY(int32_t SmallView READ SmallView WRITE setSmallView)
    Q_PROPERTY(bool NoiseCheck READ NoiseCheck WRITE setNoiseCheck)
    Q_PROPERTY(bool NoiseDetected READ NoiseDetected)
    Q_PROPERTY(bool SectionView READ SectionView WRITE setSectionView)
    Q_PROPERTY(QString CaptionA READ CaptionA WRITE setCaptionA)
    Q_PROPERTY(QString CaptionB READ CaptionB WRITE setCaptionB)
    Q_PROPERTY(QString CaptionC READ CaptionC WRITE setCaptionC)
    Q_PROPERTY(QString CaptionD READ CaptionD WRITE setCaptionD)
    Q_PROPERTY(QString CaptionE READ CaptionE WRITE setCaptionE)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(float DepthFilterLevel READ DepthFilterLevel)
    Q_PROPERTY(bool RoiActive READ RoiActive)
    Q_PROPERTY(float MapRegionDepth READ MapRegionDepth)
    Q_PROPERTY(float MapRegionThick READ MapRegionThick)
    Q_PROPERTY(bool MapReady READ MapReady)
    Q_PROPERTY(float GainChange READ GainChange WRITE setGainChange)
    Q_PROPERTY(com::Ref<com::IPicture> PointPicture READ PointPicture)
    Q_PROPERTY(int32_t ReadingCount READ ReadingCount)
    Q_CLASSINFO("dispid:Zoomed", "1")
    Q_CLASSINFO("dispid:SmallView", "3")
    Q_CLASSINFO("dispid:NoiseCheck", "5")
    Q_CLASSINFO("dispid:NoiseDetected", "6")
    Q_CLASSINFO("dispid:SectionView", "7")
    Q_CLASSINFO("dispid:CaptionA", "8")
    Q_CLASSINFO("dispid:CaptionB", "9")
    Q_CLASSINFO("dispid:CaptionC", "10")
    Q_CLASSINFO("dispid:PointCount", "11")
    Q_CLASSINFO("dispid:DepthFilterLevel", "12")
    Q_CLASSINFO("dispid:CaptionD", "13")
    Q_CLASSINFO("dispid:CaptionE", "14")
    Q_CLASSINFO("dispid:RoiActive", "17")
    Q_CLASSINFO("dispid:MapRegionDepth", "18")
    Q_CLASSINFO("dispid:MapRegionThick", "19")
    Q_CLASSINFO("dispid:MapReady", "20")
    Q_CLASSINFO("dispid:DrawIndication", "21")
    Q_CLASSINFO("dispid:AppendDataToFile", "22")
    Q_CLASSINFO("dispid:LoadFromFile", "23")
    Q_CLASSINFO("dispid:ClearImage", "24")
    Q_CLASSINFO("dispid:SetColors", "25")
    Q_CLASSINFO("dispid:ResumeScan", "26")
    Q_CLASSINFO("dispid:PauseScan", "27")
    Q_CLASSINFO("dispid:AddPoint", "28")
    Q_CLASSINFO("dispid:ClearLastPoint", "29")
    Q_CLASSINFO("dispid:ClearAllPoints", "30")
    Q_CLASSINFO("dispid:Measure", "31")
    Q_CLASSINFO("dispid:GetPointValue", "32")
    Q_CLASSINFO("dispid:DepthFilterOn", "33")
    Q_CLASSINFO("dispid:DepthFilterOff", "34")
    Q_CLASSINFO("dispid:ProfilingOn", "35")
    Q_CLASSINFO("dispid:ProfilingOff", "36")
    Q_CLASSINFO("dispid:ZoomOff", "38")
    Q_CLASSINFO("dispid:PolygonOn", "39")
    Q_CLASSINFO("dispid:ZoomOn", "40")
    Q_CLASSINFO("dispid:GetPrintSize", "41")
    Q_CLASSINFO("dispid:PrintView", "42")
    Q_CLASSINFO("dispid:GetPrintArea", "43")
    Q_CLASSINFO("dispid:GetZoomSize", "45")
    Q_CLASSINFO("dispid:PrintZoom", "46")
    Q_CLASSINFO("dispid:RoiOn", "47")
    Q_CLASSINFO("dispid:RoiOff", "48")
    Q_CLASSINFO("dispid:GetPrintAreaEx", "49")
    Q_CLASSINFO("dispid:ShowRealShape", "50")
    Q_CLASSINFO("dispid:ShowActive", "51")
    Q_CLASSINFO("dispid:RealShapeCaption", "52")
    Q_CLASSINFO("dispid:GetScanPoint", "56")
    Q_CLASSINFO("dispid:SelectPrintPage", "58")
    Q_CLASSINFO("dispid:PointPicture", "59")
    Q_CLASSINFO("dispid:GainChange", "66")
    Q_CLASSINFO("dispid:CallLog", "80")
    Q_CLASSINFO("dispid:MapField", "82")
    Q_CLASSINFO("dispid:ReadingCount", "81")

public:
    KilvaneCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~KilvaneCtrl() override;

    // ---- views and captions
    int32_t SmallView() const { return m_view.smallView; }
    void setSmallView(int32_t view);
    bool SectionView() const { return m_view.sectionView; }
    void setSectionView(bool on);
    // The five captions share one array, A at index 0 to E at 4, and their setters share
    // setCaption, so each change is logged and repainted alike.
    QString CaptionA() const { return m_view.captions[0]; }
    QString CaptionB() const { return m_view.captions[1]; }
    QString CaptionC() const { return m_view.captions[2]; }
    QString CaptionD() const { return m_view.captions[3]; }
    QString CaptionE() const { return m_view.captions[4]; }
    void setCaptionA(const QString& t) { setCaption(0, t); }
    void setCaptionB(const QString& t) { setCaption(1, t); }
    void setCaptionC(const QString& t) { setCaption(2, t); }
    void setCaptionD(const QString& t) { setCaption(3, t); }
    void setCaptionE(const QString& t) { setCaption(4, t); }
    Q_INVOKABLE void SetColors(std::span<const int32_t> Colors);
    float GainChange() const { return m_gainChange; }
    // Stored and logged for reading back; the map is not redrawn.
    void setGainChange(float db);

    // ---- acquisition
    bool NoiseCheck() const { return m_noiseCheck; }
    void setNoiseCheck(bool on);
    // Changes only in DrawIndication while NoiseCheck is on; switching the check off keeps the
    // last value.
    bool NoiseDetected() const { return m_noiseDetected; }
    // False only while rebuild changes the colour range, which handlers of ModeChanged(1) can see.
    bool MapReady() const { return !m_busy; }
    Q_INVOKABLE void ClearImage();
    // X comes before L here, while the map's own cursor and last reading hold L first. For a valid
    // tick the order is alarm, map, then readout, so a ThicknessReadout handler sees the map
    // already updated.
    Q_INVOKABLE void DrawIndication(float& X, float& L, bool& Valid, std::span<const int16_t> A,
                                    std::span<const int16_t> B, std::span<const int16_t> C);
    Q_INVOKABLE void GetScanPoint(float& X, float& L);
    Q_INVOKABLE vb::Bool AppendDataToFile(QString& Path);
    Q_INVOKABLE vb::Bool LoadFromFile(QString& FileName, int32_t& Offset);

    // ---- post-processing
    int16_t PointCount() const { return int16_t(m_view.points.size()); }
    Q_INVOKABLE void AddPoint();
    Q_INVOKABLE void ClearLastPoint();
    Q_INVOKABLE void ClearAllPoints();
    Q_INVOKABLE void Measure(int32_t Axis);
    // Index counts the points of the running measurement from 0, not those made by AddPoint.
    Q_INVOKABLE float GetPointValue(int32_t Axis, int32_t Index) const;
    // -1 means the filter is off; a level moved by key stays at 0 or above, so the two do not mix.
    float DepthFilterLevel() const { return m_view.depthFilter.value_or(-1.0f); }
    Q_INVOKABLE void DepthFilterOn();
    Q_INVOKABLE void DepthFilterOff();
    Q_INVOKABLE void ProfilingOn();
    Q_INVOKABLE void ProfilingOff();
    Q_INVOKABLE void ZoomOn();
    Q_INVOKABLE void ZoomOff();
    Q_INVOKABLE void PolygonOn();
    bool RoiActive() const { return m_roiActive; }
    // The colour range runs from this depth to depth plus thickness: 2 and 12 cover 2 to 14.
    float MapRegionDepth() const { return m_view.mapDepth; }
    float MapRegionThick() const { return m_view.mapThick; }
    // The range is taken once, at the call; later readings or a new polygon need another RoiOn.
    Q_INVOKABLE void RoiOn();
    Q_INVOKABLE void RoiOff();

    // ---- printing
    Q_INVOKABLE void GetPrintSize(int32_t& Width, int32_t& Height);
    // The size in pixels of the image PrintZoom sends, computed without drawing it.
    Q_INVOKABLE void GetZoomSize(int32_t& Width, int32_t& Height);
    Q_INVOKABLE void PrintView(int32_t hDC);
    Q_INVOKABLE void PrintZoom(int32_t hDC);
    // Chooses by zero-based index the point that PointPicture draws; the choice lasts until the
    // point goes or the map is cleared or loaded.
    Q_INVOKABLE void SelectPrintPage(int16_t Index);
    // Drawn anew at each read from the present map and view, not kept from the time of selection.
    com::Ref<com::IPicture> PointPicture() const;
    // A is L, B is X and C the thickness, or -1 without one.
    Q_INVOKABLE void GetPrintArea(int16_t Index, float& A, float& B, float& C, int32_t Flag);
    // The order differs from GetPrintArea: A is L, E is X, C the thickness, D whether there is one
    // and H its percentage of the nominal wall.
    Q_INVOKABLE void GetPrintAreaEx(int16_t Index, float& A, int16_t& H, float& C, bool& D, float& E);

    // ---- for tests, scripts and the host's own use
    const MapData& data() const { return m_data; }
    // Both accessors return the live objects, so a caller sees later changes and must not outlive
    // the control.
    const ViewState& viewState() const { return m_view; }
    ViewLayout layout() const;
    QImage viewImage() const;
    QImage zoomImage() const;
    int32_t ReadingCount() const;
    bool profiling() const { return m_profiling; }
    // The cursor to a point of the map (L, X), as the mouse or the arrows move it.
    void moveCursor(float l, float x);
    // The cursor taken, as a click on the map or Enter does: a point of the
    // measurement, a polygon corner.
    void takeCursor();
    // Ends the polygon, as Escape does.
    void closePolygon();
    // The depth filter's level, as Page Up and Page Down move it.
    void setDepthFilterLevel(float level);
    // The print keys' events (see NOTES.md).
    void raisePrintPointPage(int16_t index);
    void raisePrintZoomPage();
    void raisePrintMapPage();

signals:
    // The arguments arrive holding the present values; a handler need only write those it wants
    // changed.
    void GeometryRequest(int32_t& Unit, float& Base, float& RegionWidth, float& RegionDepth, float& RegionThick,
                         float& ScanIndex);
    void SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count, float& Velocity,
                         float& ProbeDelay, float& AStart, float& AWidth, int16_t& Threshold);
    // Sent after NoiseDetected has changed, so the handler can read the new state.
    void AlarmUpdate();
    void ModeChanged(int32_t Busy);
    // All three arguments start at 0; the place is relative to the window named.
    void PanelPlacement(int32_t& hWnd, int16_t& Left, int16_t& Top);
    void ScanTick();
    // -1 stands for a valid tick whose trace gave no thickness.
    void ThicknessReadout(float Value);
    void PanelClosed();
    void PointsChanged();
    // Value is -1 when thickness was asked for at a place without one.
    void MeasureReadout(int32_t Axis, bool Projection, float Value);
    void DepthFilterChanged();
    void PolygonNotice();
    void PrintPointPage(int16_t Index);
    // The flag is true while the depth filter is on.
    void PrintZoomPage(bool ThinnestMarked);
    void PrintMapPage();
    // Points starts as zeros and is written in place; the span is valid only during the signal,
    // and the points are dropped if HasCurve stays 0.
    void DacRequest(int16_t& HasCurve, int16_t& CurveValue, std::span<int16_t> Points);
    void RoiChanged();
    void CurvatureRequest(int16_t& Curved, float& Radius, float& Thick);
    void ProfilingChanged(bool Flag);

protected:
    void drawPicture(QPainter& p, QSize size) const override;
    void drawOverlay(QPainter& p, QSize size) const override;
    // Cell size times columns and rows: cells of 2 in a grid of 150 by 100 make a field of 300 by
    // 200.
    QSizeF mapField() const override { return QSizeF(double(m_data.grid.cell()) * m_data.grid.cols(), double(m_data.grid.cell()) * m_data.grid.rows()); }
    void askForSettings() override;
    // The base class decides when a tick is due; here it only becomes an event.
    void raiseScanTick() override { emit ScanTick(); }
    void paintRealShape(QPainter& p, QSize size) const override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void keyDown(int& keyCode, int shift);
    void setCaption(int i, const QString& text);
    // The one way into and out of a region, used by RoiOn and RoiOff, so both send the same run of
    // events.
    void rebuild(float depth, float thick, bool roi);
    void emptyControl();
    std::optional<float> valueOnAxis(int32_t axis, QPointF lx) const;
    const MeasuringPoint& pointAt(int16_t index) const;

    // What a data file stores and brings back; loading replaces it whole.
    MapData m_data;
    // How the map is shown and what the tools have taken on it; not part of the stored payload.
    ViewState m_view;
    bool m_busy = false;
    // m_noiseDetected starts true, so the first alarm comes with the first invalid tick.
    // m_roiActive keeps askForSettings from overwriting the region's colour range.
    bool m_noiseCheck = false, m_noiseDetected = true, m_roiActive = false, m_profiling = false;
    float m_gainChange = 0;
    // An index into m_view.points, or -1 for none. Code that removes points must put it right, as
    // ClearLastPoint, ClearAllPoints, ClearImage and emptyControl do.
    int m_selected = -1;
    // The host's window owns the panel and may destroy it first; the QPointer then turns null, so
    // test it before use.
    QPointer<ProfilePanel> m_panel;
};

} // namespace kilvane
