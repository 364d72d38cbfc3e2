#pragma once
// The attenuation (shadow) amplitude map control (see interface/selvane.h).
// It paces the acquisition, builds the amplitude map in dB from the ticks it
// is handed (shadowmap.h), draws it in one of five colourings, stores it
// after a data file and reads it back, and offers the post-processing tools
// of the map: measuring, an amplitude filter, a polygon and a region of
// interest, up to ten marked points, and the pictures of the reports.
#include <outside/corvex2006/interface/probeobject.h>
#include <outside/mapimaging/mapctrl.h>
#include <outside/mapimaging/marking.h>
#include <outside/selvane/interface/selvane.h>

#include "colouring.h"
#include "shadowmap.h"

#include <com/picture.h>
#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QImage>
#include <cmath>
#include <optional>
#include <span>

namespace selvane {

class SelvaneCtrl;

class CSelvane : public forms::ControlObject<SelvaneCtrl, _Selvane> {};

class SelvaneCtrl : public mapimaging::MapCtrl, public forms::ControlWithObject<CSelvane> {
    Q_OBJECT
    Q_PROPERTY(int16_t ColorMode READ ColorMode)
    Q_PROPERTY(int16_t NumberOfColors READ NumberOfColors)
    Q_PROPERTY(int16_t ReportValueA READ NumberOfColors)
    Q_PROPERTY(int16_t ColorInterval READ ColorInterval)
    Q_PROPERTY(int16_t ReportValueB READ ColorInterval)
    Q_PROPERTY(int16_t ColorOrigin READ ColorOrigin)
    Q_PROPERTY(int16_t ReportValueC READ ColorOrigin)
    Q_PROPERTY(float FiltrationLevel READ FiltrationLevel)
    Q_PROPERTY(bool PolygonActive READ PolygonActive)
    Q_PROPERTY(int16_t TofPointCount READ TofPointCount)
    Q_PROPERTY(bool RoiActive READ RoiActive)
    Q_PROPERTY(com::Ref<com::IPicture> MapPicture READ MapPicture)
    Q_PROPERTY(com::Ref<com::IPicture> ReportValueE READ MapPicture)
    Q_PROPERTY(com::Ref<com::IPicture> PointPicture READ PointPicture)
    Q_PROPERTY(float ReportValueF READ ReportValueF)
    Q_PROPERTY(float ReportValueG READ ReportValueG)
    Q_PROPERTY(int32_t ReadingCount READ ReadingCount)
    Q_CLASSINFO("dispid:ColorMode", "2")
    Q_CLASSINFO("dispid:NumberOfColors", "7")
    Q_CLASSINFO("dispid:ColorInterval", "8")
    Q_CLASSINFO("dispid:ColorOrigin", "9")
    Q_CLASSINFO("dispid:Zoomed", "13")
    Q_CLASSINFO("dispid:FiltrationLevel", "14")
    Q_CLASSINFO("dispid:PolygonActive", "15")
    Q_CLASSINFO("dispid:TofPointCount", "16")
    Q_CLASSINFO("dispid:SetColorsDefault", "18")
    Q_CLASSINFO("dispid:SetColorsGray", "19")
    Q_CLASSINFO("dispid:SetColorsThermal", "20")
    Q_CLASSINFO("dispid:ResumeScan", "21")
    Q_CLASSINFO("dispid:PauseScan", "22")
    Q_CLASSINFO("dispid:ClearImage", "23")
    Q_CLASSINFO("dispid:SetColorsDefault2", "25")
    Q_CLASSINFO("dispid:Measure", "28")
    Q_CLASSINFO("dispid:EndProcessing", "30")
    Q_CLASSINFO("dispid:CustomFilter", "31")
    Q_CLASSINFO("dispid:AmplitudeFilterOff", "32")
    Q_CLASSINFO("dispid:PolygonOn", "33")
    Q_CLASSINFO("dispid:PrintView", "35")
    Q_CLASSINFO("dispid:GetPrintSize", "36")
    Q_CLASSINFO("dispid:PrintReport", "37")
    Q_CLASSINFO("dispid:SetTofPoint", "38")
    Q_CLASSINFO("dispid:ClearLastTofPoint", "39")
    Q_CLASSINFO("dispid:ClearAllTofPoints", "40")
    Q_CLASSINFO("dispid:GetTofPoint", "41")
    Q_CLASSINFO("dispid:SetColorsDefault3", "44")
    Q_CLASSINFO("dispid:RoiOn", "49")
    Q_CLASSINFO("dispid:RoiOff", "50")
    Q_CLASSINFO("dispid:RoiActive", "51")
    Q_CLASSINFO("dispid:ResetImage", "52")
    Q_CLASSINFO("dispid:DrawIndication", "53")
    Q_CLASSINFO("dispid:MapPicture", "58")
    Q_CLASSINFO("dispid:PointPicture", "59")
    Q_CLASSINFO("dispid:SelectPoint", "60")
    Q_CLASSINFO("dispid:ReportValueF", "61")
    Q_CLASSINFO("dispid:ReportValueG", "62")
    Q_CLASSINFO("dispid:AppendDataToFile", "70")
    Q_CLASSINFO("dispid:LoadFromFile", "71")
    Q_CLASSINFO("dispid:CallLog", "80")
    Q_CLASSINFO("dispid:MapField", "82")
    Q_CLASSINFO("dispid:ReadingCount", "81")

public:
    SelvaneCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~SelvaneCtrl() override;

    // ---- colourings (the counts, the origin's entries and the further colours' interval)
    int16_t ColorMode() const { return m_data.colouring.mode; }
    int16_t NumberOfColors() const { return m_data.colouring.numberOfColors; }
    int16_t ColorInterval() const { return m_data.colouring.interval; }
    int16_t ColorOrigin() const { return m_data.colouring.origin; }
    Q_INVOKABLE void SetColorsDefault(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);
    Q_INVOKABLE void SetColorsDefault2(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);
    Q_INVOKABLE void SetColorsThermal(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);
    Q_INVOKABLE void SetColorsGray(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);
    Q_INVOKABLE void SetColorsDefault3(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);
    Q_INVOKABLE void SetColorsPositive(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);
    Q_INVOKABLE void SetColorsPlain(int16_t NumberOfColors, int16_t OriginLength, int16_t Interval);

    // ---- acquisition
    Q_INVOKABLE void ResetImage();
    Q_INVOKABLE void ClearImage();
    Q_INVOKABLE void DrawIndication(float& X, float& L, bool Valid, std::span<const int16_t> Trace);
    Q_INVOKABLE vb::Bool AppendDataToFile(QString& Path);
    Q_INVOKABLE vb::Bool LoadFromFile(QString& FileName, int32_t& Offset);

    // ---- post-processing
    Q_INVOKABLE void Measure(int32_t Kind);
    Q_INVOKABLE void EndProcessing();
    // Reported at or below 0 in either colouring (the host turns the sign for the
    // positive scale); above 0 while nothing is filtered.
    float FiltrationLevel() const { return m_filter ? -std::abs(*m_filter) : 1.0f; }
    Q_INVOKABLE void CustomFilter();
    Q_INVOKABLE void AmplitudeFilterOff();
    bool PolygonActive() const { return m_marks.polygonMode || m_marks.polygonClosed; }
    Q_INVOKABLE void PolygonOn();
    bool RoiActive() const { return m_roi.has_value(); }
    Q_INVOKABLE void RoiOn();
    Q_INVOKABLE void RoiOff();
    int16_t TofPointCount() const { return int16_t(m_data.points.size()); }
    Q_INVOKABLE void SetTofPoint();
    Q_INVOKABLE void ClearLastTofPoint();
    Q_INVOKABLE void ClearAllTofPoints();
    Q_INVOKABLE void GetTofPoint(int16_t Index, float& L, float& X, float& A) const;
    Q_INVOKABLE void GetPoint(int16_t Index, float& L, float& X, float& A) const { GetTofPoint(Index, L, X, A); }
    Q_INVOKABLE void SelectPoint(int16_t Index);
    com::Ref<com::IPicture> PointPicture() const;
    com::Ref<com::IPicture> MapPicture() const;
    float ReportValueF() const;
    float ReportValueG() const;

    // ---- printing
    Q_INVOKABLE void PrintView(int32_t hDC);
    Q_INVOKABLE void GetPrintSize(int16_t& Width, int16_t& Height);
    Q_INVOKABLE void PrintReport(int32_t hDC);

    // ---- for tests, scripts and the host's own use
    const ShadowMap& data() const { return m_data; }
    int32_t ReadingCount() const;
    QImage viewImage() const;
    QImage mapImage() const;
    QImage reportImage() const;
    const mapimaging::Marking& marks() const { return m_marks; }
    // Where the map stands in a picture of that size.
    mapimaging::GridPlacement placement(QSize size) const;
    // The colour a dB value takes now (the colouring, the region of interest).
    QRgb colourAt(float db) const;
    // The last host window answer (handle, flag, vertical position).
    std::array<int32_t, 3> hostWindow() const { return m_hostWindow; }
    // The cursor to a point of the map (L, X), as the mouse or the arrows move it.
    void moveCursor(float l, float x);
    // The cursor taken, as a click on the map or Enter does.
    void takeCursor();
    // Ends the polygon, as Escape does.
    void closePolygon();
    // The filter's level in dB, as Page Up and Page Down move it.
    void setFiltrationLevel(float db);
    // The control busy (rebuilding its map), as the region of interest makes it.
    void setBusy(bool busy);
    // The print keys' events: Ctrl+P the view page, Ctrl+T the selected (or last) point's page.
    void raisePrintPage();
    void raisePrintPointPage(int16_t index);

signals:
    void ScanTick();
    void ModeChanged(int32_t Busy);
    void ColorModeChanged();
    void AmplitudeReadout(float L, float X, float Db);
    void MeasureReadout(int32_t Which, bool Second, float Value);
    void FiltrationChanged();
    void Warning();
    void PrintPage();
    void TofPointsChanged();
    void GeometryRequest(float& Base, float& RegionWidth, float& ScanIndex, int32_t& Inch);
    void SettingsRequest(int16_t& RF, float& DisplayDelay, float& Range, int32_t& Count, float& Velocity,
                         float& ProbeDelay, float& AStart, float& AWidth, int16_t& Threshold);
    void HostWindowRequest(int32_t& hWnd, int32_t& Flag, int32_t& Y);
    void ReadoutCleared();
    void RoiChanged();
    void PrintPointPage(int16_t PointNo, const QString& Values);
    void PrintPoint(int16_t PointNo, const QString& Values);
    void DacRequest(int16_t& Flag, int16_t& Curve, std::span<int16_t> Buffer);

protected:
    void drawPicture(QPainter& p, QSize size) const override;
    void drawOverlay(QPainter& p, QSize size) const override;
    QSizeF mapField() const override { return QSizeF(double(m_data.grid.cell()) * m_data.grid.cols(), double(m_data.grid.cell()) * m_data.grid.rows()); }
    void askForSettings() override;
    void raiseScanTick() override { emit ScanTick(); }
    void paintRealShape(QPainter& p, QSize size) const override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void setColours(const char* member, int16_t mode, int16_t numberOfColors, int16_t originLength,
                    int16_t interval);
    void keyDown(int& keyCode, int shift);
    void emptyControl();
    float dbAt(QPointF lx) const;
    void drawMap(QPainter& p, QSize size, std::optional<int> onlyPoint) const;
    void drawMarks(QPainter& p, QSize size, std::optional<int> onlyPoint) const;
    // The colour of a cell of the map; nothing for none or a filtered one.
    std::optional<QRgb> cellColour(int col, int row) const;
    const TofPoint& pointAt(int16_t index) const;
    // Tells the probe window the map's extent while the scan runs, and
    // whether the place last handed lay off it (no reading is kept there).
    void tellProbe(bool offMap);

    ShadowMap m_data;
    mapimaging::Marking m_marks;
    std::optional<float> m_filter;
    std::optional<std::pair<float, float>> m_roi; // the dB range the scale spans
    std::array<int32_t, 3> m_hostWindow{};
    int m_selected = -1;
    corvex2006::MapNoteTeller m_note; // the simulated probe window's note, once the scan has started
};

} // namespace selvane
