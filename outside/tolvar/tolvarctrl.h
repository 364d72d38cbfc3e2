#pragma once
// The floor-map control (see interface/tolvar.h). It paces the recording,
// keeps one sample per cell of the floor map (floormap.h) and draws its
// levels in one of three scales, writes its data block to a file and reads
// it back, and offers the post-processing of the map: a level filter, a
// two-point measure, the virtual A-scan of the cell under the cursor and the
// pictures of the report.
#include <outside/mapimaging/mapctrl.h>
#include <outside/mapimaging/mapgrid.h>
#include <outside/mapimaging/marking.h>
#include <outside/tolvar/interface/tolvar.h>

#include "floormap.h"
#include "mapnote.h"

#include <forms/activex.h>
#include <forms/controlbase.h>

#include <QImage>
#include <QPointer>
#include <optional>
#include <span>

namespace tolvar {

class TolvarCtrl;

class CTolvar : public forms::ControlObject<TolvarCtrl, _Tolvar> {};

class TolvarCtrl : public mapimaging::MapCtrl, public forms::ControlWithObject<CTolvar> {
    Q_OBJECT
    Q_PROPERTY(int32_t Palette READ Palette WRITE setPalette)
    Q_PROPERTY(bool SpaceReleased READ SpaceReleased WRITE setSpaceReleased)
    Q_PROPERTY(bool NormalizeToDac READ NormalizeToDac WRITE setNormalizeToDac)
    Q_PROPERTY(bool DacAvailable READ DacAvailable)
    Q_PROPERTY(bool VirtualAScanOn READ VirtualAScanOn WRITE setVirtualAScanOn)
    Q_PROPERTY(float VirtualScanPos READ VirtualScanPos)
    Q_PROPERTY(float CursorAngle READ CursorAngle)
    Q_PROPERTY(float VirtualScanRange READ VirtualScanRange)
    Q_PROPERTY(float MapSizeL READ MapSizeL)
    Q_PROPERTY(float MapSizeX READ MapSizeX)
    Q_PROPERTY(QString ReportText READ ReportText)
    Q_CLASSINFO("dispid:Palette", "1")
    Q_CLASSINFO("dispid:SpaceReleased", "2")
    Q_CLASSINFO("dispid:NormalizeToDac", "3")
    Q_CLASSINFO("dispid:DacAvailable", "4")
    Q_CLASSINFO("dispid:SetRangeAndBase", "5")
    Q_CLASSINFO("dispid:SetRangeAndBaseInch", "6")
    Q_CLASSINFO("dispid:SetAScanRange", "7")
    Q_CLASSINFO("dispid:AddValues", "8")
    Q_CLASSINFO("dispid:ClearImage", "9")
    Q_CLASSINFO("dispid:PauseScan", "10")
    Q_CLASSINFO("dispid:ResumeScan", "11")
    Q_CLASSINFO("dispid:PulserParam", "12")
    Q_CLASSINFO("dispid:AppendDataToFile", "13")
    Q_CLASSINFO("dispid:LoadFromFile", "14")
    Q_CLASSINFO("dispid:FilterOn", "15")
    Q_CLASSINFO("dispid:FilterOff", "16")
    Q_CLASSINFO("dispid:Measure", "17")
    Q_CLASSINFO("dispid:ClearMeasure", "18")
    Q_CLASSINFO("dispid:ShowVirtualAScan", "19")
    Q_CLASSINFO("dispid:HideVirtualAScan", "20")
    Q_CLASSINFO("dispid:VirtualAScanOn", "21")
    Q_CLASSINFO("dispid:VirtualScanPos", "22")
    Q_CLASSINFO("dispid:CursorAngle", "23")
    Q_CLASSINFO("dispid:VirtualScanRange", "24")
    Q_CLASSINFO("dispid:MapSizeL", "25")
    Q_CLASSINFO("dispid:MapSizeX", "26")
    Q_CLASSINFO("dispid:MapValue", "27")
    Q_CLASSINFO("dispid:SetupPrint", "28")
    Q_CLASSINFO("dispid:PrintView", "29")
    Q_CLASSINFO("dispid:PrintVirtualAScan", "30")
    Q_CLASSINFO("dispid:ReportText", "31")
    Q_CLASSINFO("dispid:ScaleColor", "32")
    Q_CLASSINFO("dispid:CallLog", "40")
    Q_CLASSINFO("dispid:MapField", "41")

public:
    static constexpr QSize kMapSize{427, 427}, kTraceSize{205, 160};
    // The level the filter starts at and the step of its keys (Page Up, Page Down).
    static constexpr int kFilterStart = 127, kFilterStep = 8;

    TolvarCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~TolvarCtrl() override;

    int32_t Palette() const { return m_data.palette; }
    void setPalette(int32_t v);
    bool SpaceReleased() const { return m_spaceReleased; }
    void setSpaceReleased(bool v) { m_spaceReleased = v; }
    bool NormalizeToDac() const { return m_normalise; }
    void setNormalizeToDac(bool v);
    bool DacAvailable() const { return m_data.curve.size() == size_t(kDacPoints); }

    Q_INVOKABLE void SetRangeAndBase(int32_t Range, int32_t Base);
    Q_INVOKABLE void SetRangeAndBaseInch(float& Range, float& Base);
    Q_INVOKABLE void SetAScanRange(double Start, double Stop, int32_t RF);
    Q_INVOKABLE void AddValues(float X, float L, float& Angle, std::span<const int16_t> Values);
    Q_INVOKABLE void ClearImage();
    Q_INVOKABLE float PulserParam(int16_t Index) const;
    Q_INVOKABLE void setPulserParam(int16_t Index, float Value);
    Q_INVOKABLE vb::Bool AppendDataToFile(QString& Path);
    Q_INVOKABLE vb::Bool LoadFromFile(QString& Path);

    // ---- post-processing
    Q_INVOKABLE void FilterOn();
    Q_INVOKABLE void FilterOff();
    Q_INVOKABLE void Measure(int32_t Axis);
    Q_INVOKABLE void ClearMeasure(int32_t Axis);
    Q_INVOKABLE float MapValue(int32_t Axis, int32_t Step) const;
    Q_INVOKABLE void ShowVirtualAScan(int32_t hWnd, int32_t X, int32_t Y);
    Q_INVOKABLE void HideVirtualAScan();
    bool VirtualAScanOn() const { return m_virtualOn; }
    void setVirtualAScanOn(bool on);
    float VirtualScanPos() const { return m_scanPos; }
    float CursorAngle() const { return m_cursorAngle; }
    float VirtualScanRange() const { return float(m_data.spanStop - m_data.spanStart); }
    float MapSizeL() const { return m_data.base; }
    float MapSizeX() const { return m_data.base; }
    Q_INVOKABLE void SetupPrint(int32_t hWnd, int32_t Flag, int32_t X, int32_t Y, int32_t Size);
    Q_INVOKABLE void PrintView(int32_t hDC);
    Q_INVOKABLE void PrintVirtualAScan(int32_t hDC);
    QString ReportText() const;
    Q_INVOKABLE int32_t ScaleColor(int16_t& Level) const;

    // ---- for tests, scripts and the host's own use
    const FloorMap& data() const { return m_data; }
    int32_t sampleCount() const { return int32_t(m_data.samples.size()); }
    // The level a cell shows now, or nothing for an empty cell.
    std::optional<int> levelAt(int32_t col, int32_t row) const;
    std::optional<int> filterLevel() const { return m_filter; }
    QImage mapImage() const;
    QImage traceImage() const;
    bool virtualAScanShown() const { return m_virtualShown; }
    QPoint virtualAScanPlace() const { return m_virtualAt; }
    // The box the virtual A-scan shows in on the window the caller named
    // (nullptr when it shows over the map's own picture, or not at all).
    QWidget* virtualAScanBox() const { return m_virtualBox.data(); }
    // The trace of the cell under the cursor (empty there).
    std::vector<int16_t> cursorTrace() const;
    // The cursor to a point of the map (L, X), as the mouse or the arrows move it.
    void moveCursor(float l, float x);
    // The cursor taken, as a click on the map or Enter does.
    void takeCursor();
    // The filter's level, as its keys move it.
    void setFilterLevel(int level);
    mapimaging::GridPlacement placement(QSize size) const;

signals:
    void AddValuesRequest();
    void DacRequest(int16_t& Valid, int16_t& Curve, std::span<int16_t> Address);
    void FilterLevelChanged(int32_t Level);
    void CursorReadout(int32_t Axis, int32_t Point, float Value);
    void MeasureEnded();
    void VirtualAScanChanged();
    void VirtualScanMoved();

protected:
    void drawPicture(QPainter& p, QSize size) const override;
    void drawOverlay(QPainter& p, QSize size) const override;
    QSizeF mapField() const override { return QSizeF(m_data.base, m_data.base); }
    QSize keptSize() const override { return kMapSize; }
    void askForSettings() override { askForCurve(); }
    void raiseScanTick() override { emit AddValuesRequest(); }
    void paintRealShape(QPainter& p, QSize size) const override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

private:
    void askForCurve();
    // VirtualAScanOn to on, VirtualAScanChanged raised when it changes.
    void switchVirtualAScan(bool on);
    void keyDown(int& keyCode, int shift);
    void setFrame(float range, float base);
    void drawMap(QPainter& p, QSize size) const;
    void drawMarks(QPainter& p, QSize size) const;
    // The colour of a cell of the map; nothing for none or a filtered one.
    std::optional<QRgb> cellColour(int col, int row) const;
    QRect liveArea() const;
    // The virtual A-scan drawn again where it shows.
    void updateVirtualAScan();
    mapimaging::MapGrid grid() const;

    FloorMap m_data;
    mapimaging::Marking m_marks;
    bool m_spaceReleased = true, m_normalise = false, m_virtualOn = false, m_virtualShown = false;
    // What the probe window is told of the map and whether the probe is off it.
    FloorMapNote m_note;
    std::optional<int> m_filter;
    std::optional<QPointF> m_live; // the last sample drawn as the cursor only
    std::array<float, 2> m_measure[2]{{-1, -1}, {-1, -1}}; // by axis, the two points
    float m_scanPos = 0, m_cursorAngle = 0;
    QPoint m_virtualAt;
    QPointer<QWidget> m_virtualBox;
};

} // namespace tolvar
