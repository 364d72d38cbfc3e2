#pragma once
// The post-processing TOFD map (see interface/tofdpp.h): it loads the file the
// on-line map wrote, processes the map (map.h), measures on it through the
// small panels of its tools, keeps up to ten snapshots and reports every state
// change through one event. Its members are named once; the callers' other
// names are aliases declared beside them.
#include <outside/tofd/interface/tofdpp.h>

#include "map.h"
#include "scan.h"
#include "toolpanel.h"

#include <outside/volumeimaging/calllogctrl.h>

#include <com/picture.h>
#include <forms/activex.h>

#include <QPointer>
#include <optional>

namespace tofd {

class TofdPPCtrl;

class CTofdPP : public forms::ControlObject<TofdPPCtrl, _TofdPP> {};

// A measurement on the map: a length (two positions) or a height (two
// points, each at its own position with its time and depth: the first at
// start, the second at end); missing values are -1.
struct Mark {
    int32_t kind = LengthMeasure;
    float start = -1, end = -1;
    float time1 = -1, depth1 = -1, time2 = -1, depth2 = -1;
    bool printed = false;
    bool operator==(const Mark&) const = default;
};

// What a snapshot keeps, and what the current map is: the processing, the
// marks and the recovered A-scan.
struct MapState {
    Processing processing;
    std::vector<Mark> marks;
    int32_t recoveredTrace = -1;
    float recoveredPosition = -1;
};

class TofdPPCtrl : public volumeimaging::CallLogCtrl, public forms::ControlWithObject<CTofdPP> {
    Q_OBJECT
    Q_PROPERTY(bool Rectified READ Rectified WRITE setRectified)
    Q_PROPERTY(int16_t Palette READ Palette WRITE setPalette)
    Q_PROPERTY(int32_t InchUnits READ InchUnits)
    Q_PROPERTY(float ProbeBase READ ProbeBase)
    Q_PROPERTY(int16_t ReportLength READ ReportLength)
    Q_PROPERTY(float SoundVelocity READ SoundVelocity)
    Q_PROPERTY(float ProbeDelayTime READ ProbeDelayTime)
    Q_PROPERTY(int16_t ScanStep READ ScanStep)
    Q_PROPERTY(QString ScanLength READ ScanLength)
    Q_PROPERTY(bool RecoverActive READ RecoverActive)
    Q_PROPERTY(int16_t MeasureCount READ MeasureCount)
    Q_PROPERTY(bool Linearized READ Linearized)
    Q_PROPERTY(bool LateralOn READ LateralOn)
    Q_PROPERTY(bool StraighteningOn READ StraighteningOn)
    Q_PROPERTY(float CurrentGainChange READ CurrentGainChange)
    Q_PROPERTY(int32_t CommentCharset READ CommentCharset)
    Q_PROPERTY(QString Comments READ Comments)
    Q_PROPERTY(int16_t SnapshotTotal READ SnapshotTotal)
    Q_PROPERTY(com::Ref<com::IPicture> MapPicture READ MapPicture)
    Q_PROPERTY(float ViewGainChange READ ViewGainChange)
    Q_PROPERTY(float ViewBase READ ViewBase)
    Q_PROPERTY(float ViewVelocity READ ViewVelocity)
    Q_PROPERTY(float ViewProbeDelay READ ViewProbeDelay)
    Q_PROPERTY(int16_t PointCount READ PointCount)
    Q_PROPERTY(bool ViewLateralOn READ ViewLateralOn)
    Q_PROPERTY(bool ViewStraighteningOn READ ViewStraighteningOn)
    Q_PROPERTY(com::Ref<com::IPicture> AScanPicture READ AScanPicture)
    Q_PROPERTY(float AScanPosition READ AScanPosition)
    Q_PROPERTY(com::Ref<com::IPicture> ViewMapPicture READ ViewMapPicture)
    Q_PROPERTY(int16_t SnapshotPointCount READ SnapshotPointCount)
    Q_PROPERTY(int16_t ZoomIndex READ ZoomIndex WRITE setZoomIndex)
    Q_PROPERTY(int16_t ZoomMaxIndex READ ZoomMaxIndex)
    Q_PROPERTY(int16_t ViewZoomIndex READ ViewZoomIndex)
    Q_PROPERTY(int16_t Logic READ Logic WRITE setLogic)
    Q_PROPERTY(int16_t Contrast READ Contrast WRITE setContrast)
    Q_PROPERTY(float TmpGainChange READ TmpGainChange WRITE setTmpGainChange)
    // The callers' other names of the same properties.
    Q_PROPERTY(int32_t UnitsInch READ InchUnits)
    Q_PROPERTY(float Velocity READ SoundVelocity)
    Q_PROPERTY(float ProbeDelay READ ProbeDelayTime)
    Q_PROPERTY(bool RecoveryActive READ RecoverActive)
    Q_PROPERTY(float GainChangeDb READ CurrentGainChange)
    Q_PROPERTY(int32_t CommentsCharset READ CommentCharset)
    Q_PROPERTY(int16_t ReportValueA READ SnapshotTotal)
    Q_PROPERTY(com::Ref<com::IPicture> ReportValueB READ MapPicture)
    Q_PROPERTY(float MapGainChange READ ViewGainChange)
    Q_PROPERTY(float SnapshotValueA READ ViewBase)
    Q_PROPERTY(float SnapshotValueB READ ViewVelocity)
    Q_PROPERTY(float SnapshotValueC READ ViewProbeDelay)
    Q_PROPERTY(int16_t SnapshotValueD READ PointCount)
    Q_PROPERTY(bool SnapshotValueE READ ViewLateralOn)
    Q_PROPERTY(bool SnapshotValueF READ ViewStraighteningOn)
    Q_PROPERTY(com::Ref<com::IPicture> SnapshotValueG READ AScanPicture)
    Q_PROPERTY(float SnapshotValueH READ AScanPosition)
    Q_PROPERTY(com::Ref<com::IPicture> SnapshotValueI READ ViewMapPicture)
    Q_PROPERTY(int16_t PrintPointCount READ SnapshotPointCount)
    Q_PROPERTY(int16_t ReportValueC READ ZoomMaxIndex)
    Q_PROPERTY(int16_t ReportValueE READ ViewZoomIndex)
    Q_PROPERTY(int16_t ReportValueF READ Logic WRITE setLogic)
    Q_PROPERTY(int16_t ReportValueG READ Contrast WRITE setContrast)
    Q_CLASSINFO("dispid:Rectified", "1")
    Q_CLASSINFO("dispid:Palette", "2")
    Q_CLASSINFO("dispid:InchUnits", "3")
    Q_CLASSINFO("dispid:ProbeBase", "4")
    Q_CLASSINFO("dispid:ReportLength", "5")
    Q_CLASSINFO("dispid:SoundVelocity", "6")
    Q_CLASSINFO("dispid:ProbeDelayTime", "7")
    Q_CLASSINFO("dispid:ScanStep", "8")
    Q_CLASSINFO("dispid:ScanLength", "10")
    Q_CLASSINFO("dispid:RecoverActive", "12")
    Q_CLASSINFO("dispid:MeasureCount", "13")
    Q_CLASSINFO("dispid:Linearized", "14")
    Q_CLASSINFO("dispid:LateralOn", "15")
    Q_CLASSINFO("dispid:StraighteningOn", "16")
    Q_CLASSINFO("dispid:CurrentGainChange", "17")
    Q_CLASSINFO("dispid:CommentCharset", "18")
    Q_CLASSINFO("dispid:Comments", "19")
    Q_CLASSINFO("dispid:SnapshotTotal", "20")
    Q_CLASSINFO("dispid:MapPicture", "21")
    Q_CLASSINFO("dispid:ViewGainChange", "22")
    Q_CLASSINFO("dispid:ViewBase", "23")
    Q_CLASSINFO("dispid:ViewVelocity", "24")
    Q_CLASSINFO("dispid:ViewProbeDelay", "25")
    Q_CLASSINFO("dispid:PointCount", "26")
    Q_CLASSINFO("dispid:ViewLateralOn", "27")
    Q_CLASSINFO("dispid:ViewStraighteningOn", "28")
    Q_CLASSINFO("dispid:AScanPicture", "29")
    Q_CLASSINFO("dispid:AScanPosition", "30")
    Q_CLASSINFO("dispid:ViewMapPicture", "31")
    Q_CLASSINFO("dispid:LoadFromFile", "33")
    Q_CLASSINFO("dispid:ApplySettings", "34")
    Q_CLASSINFO("dispid:RecoverOn", "35")
    Q_CLASSINFO("dispid:RecoverOff", "36")
    Q_CLASSINFO("dispid:MeasureStart", "37")
    Q_CLASSINFO("dispid:ClearLastMark", "38")
    Q_CLASSINFO("dispid:ClearAllMarks", "39")
    Q_CLASSINFO("dispid:LateralWaveOn", "40")
    Q_CLASSINFO("dispid:LateralWaveOff", "41")
    Q_CLASSINFO("dispid:StraightenOn", "42")
    Q_CLASSINFO("dispid:StraightenOff", "43")
    Q_CLASSINFO("dispid:LinearizeOn", "44")
    Q_CLASSINFO("dispid:LinearizeOff", "45")
    Q_CLASSINFO("dispid:GainChangeOff", "46")
    Q_CLASSINFO("dispid:GainChangeOn", "47")
    Q_CLASSINFO("dispid:SnapshotAdd", "48")
    Q_CLASSINFO("dispid:SnapshotDelete", "49")
    Q_CLASSINFO("dispid:SnapshotRestore", "50")
    Q_CLASSINFO("dispid:MarkOn", "51")
    Q_CLASSINFO("dispid:SelectSnapshot", "52")
    Q_CLASSINFO("dispid:PointText", "54")
    Q_CLASSINFO("dispid:SnapshotPointCount", "55")
    Q_CLASSINFO("dispid:PointInSnapshot", "56")
    Q_CLASSINFO("dispid:ZoomIndex", "57")
    Q_CLASSINFO("dispid:ZoomMaxIndex", "58")
    Q_CLASSINFO("dispid:ZoomPercent", "59")
    Q_CLASSINFO("dispid:ViewZoomIndex", "60")
    Q_CLASSINFO("dispid:FlipHorizontal", "61")
    Q_CLASSINFO("dispid:Logic", "62")
    Q_CLASSINFO("dispid:Contrast", "63")
    Q_CLASSINFO("dispid:InitDisplay", "64")
    Q_CLASSINFO("dispid:ApplyDisplay", "65")

public:
    TofdPPCtrl(forms::Form& form, const QString& name, forms::Control* container);
    ~TofdPPCtrl() override;

    // ---- loading and settings
    Q_INVOKABLE int16_t LoadFromFile(QString& FileName);
    // The scan that lies in the file from its 1-based Offset to its end (a
    // data file holding it as its last block), read where it lies.
    Q_INVOKABLE int16_t LoadFromFile(QString& FileName, int32_t& Offset);
    Q_INVOKABLE bool ApplySettings(float& Base, float& Velocity, float& ProbeDelay);
    int32_t InchUnits() const { return m_scan.setup.inches; }
    float ProbeBase() const { return m_state.processing.settings.base; }
    float SoundVelocity() const { return m_state.processing.settings.velocity; }
    float ProbeDelayTime() const { return m_state.processing.settings.probeDelay; }
    int16_t ReportLength() const;
    int16_t ScanStep() const;
    QString ScanLength() const;
    QString Comments() const;
    int32_t CommentCharset() const { return m_scan.commentCharset; }

    // ---- display
    bool Rectified() const { return m_display.rectified; }
    void setRectified(bool on);
    int16_t Palette() const { return m_display.palette; }
    void setPalette(int16_t palette);
    int16_t Logic() const { return m_logic; }
    void setLogic(int16_t logic);
    int16_t Contrast() const { return m_contrast; }
    void setContrast(int16_t contrast);
    Q_INVOKABLE void InitDisplay(int16_t Show);
    Q_INVOKABLE void ApplyDisplay(int16_t Redraw);
    int16_t ZoomIndex() const { return m_state.processing.zoom; }
    void setZoomIndex(int16_t option);
    int16_t ZoomMaxIndex() const { return kZoomMax; }
    Q_INVOKABLE int16_t ZoomPercent(int16_t Option) const { return zoomPercent(Option); }
    float TmpGainChange() const { return m_preview.value_or(m_state.processing.gainDb); }
    void setTmpGainChange(float db);
    com::Ref<com::IPicture> MapPicture() const;

    // ---- processing
    bool Linearized() const { return m_state.processing.linearized; }
    bool LateralOn() const { return m_state.processing.lateralRow >= 0; }
    bool StraighteningOn() const { return m_state.processing.straightenRow >= 0; }
    float CurrentGainChange() const { return m_state.processing.gainDb; }
    bool RecoverActive() const { return m_tool == Tool::Recovery; }
    Q_INVOKABLE void LinearizeOn();
    Q_INVOKABLE void LinearizeOff();
    Q_INVOKABLE void LateralWaveOn(int32_t hWnd, int16_t X, int16_t Y);
    Q_INVOKABLE void LateralWaveOff();
    Q_INVOKABLE void StraightenOn(int32_t hWnd, int16_t X, int16_t Y);
    Q_INVOKABLE void StraightenOff();
    Q_INVOKABLE void GainChangeOn(int32_t hWnd, int16_t X, int16_t Y);
    Q_INVOKABLE void GainChangeOff();
    Q_INVOKABLE void RecoverOn(int32_t hWnd, int16_t X, int16_t Y);
    Q_INVOKABLE void RecoverOff();
    Q_INVOKABLE void MarkOn(int32_t hWnd, int16_t X, int16_t Y);
    Q_INVOKABLE void FlipHorizontal();

    // ---- measurements
    Q_INVOKABLE void MeasureStart(int32_t Kind, int32_t hWnd, int16_t X, int16_t Y);
    Q_INVOKABLE void ClearLastMark();
    Q_INVOKABLE void ClearAllMarks();
    int16_t MeasureCount() const { return int16_t(m_state.marks.size()); }

    // ---- snapshots and the view they select
    Q_INVOKABLE void SnapshotAdd();
    Q_INVOKABLE void SnapshotDelete(int16_t Snapshot);
    Q_INVOKABLE void SnapshotRestore(int16_t Snapshot);
    Q_INVOKABLE void SelectSnapshot(int16_t Snapshot);
    int16_t SnapshotTotal() const { return int16_t(m_snapshots.size()); }
    float ViewGainChange() const { return view().processing.gainDb; }
    float ViewBase() const { return view().processing.settings.base; }
    float ViewVelocity() const { return view().processing.settings.velocity; }
    float ViewProbeDelay() const { return view().processing.settings.probeDelay; }
    bool ViewLateralOn() const { return view().processing.lateralRow >= 0; }
    bool ViewStraighteningOn() const { return view().processing.straightenRow >= 0; }
    int16_t ViewZoomIndex() const { return view().processing.zoom; }
    int16_t PointCount() const { return int16_t(view().marks.size()); }
    int16_t SnapshotPointCount() const;
    Q_INVOKABLE QString PointText(int16_t Index) const;
    Q_INVOKABLE bool PointInSnapshot(int16_t Index) const;
    float AScanPosition() const { return view().recoveredPosition; }
    com::Ref<com::IPicture> AScanPicture() const;
    com::Ref<com::IPicture> ViewMapPicture() const;

    // ---- the callers' other names of the same methods
    Q_INVOKABLE void RecoveryOn(int32_t hWnd, int16_t X, int16_t Y) { RecoverOn(hWnd, X, Y); }
    Q_INVOKABLE void RecoveryOff() { RecoverOff(); }
    Q_INVOKABLE void PrintMap(int16_t Show) { InitDisplay(Show); }
    Q_INVOKABLE void Refresh(int16_t Redraw) { ApplyDisplay(Redraw); }
    using Control::Refresh;
    Q_INVOKABLE QString SnapshotText(int16_t Index) const { return PointText(Index); }
    Q_INVOKABLE bool PointPrinted(int16_t Index) const { return PointInSnapshot(Index); }
    Q_INVOKABLE int16_t ReportValueD(int16_t Option) const { return ZoomPercent(Option); }

    // ---- for tests
    ToolPanel* panel() const { return m_panel.data(); }
    // The map cursor: the trace (in the order shown) and the sample it stands on.
    int32_t cursorTrace() const { return m_cursorTrace; }
    int32_t cursorSample() const { return m_cursorSample; }
    // What the next successful load answers (nullopt: the control's own check);
    // a value below 0 makes the load fail.
    void setLoadResult(std::optional<int16_t> result) { m_forcedResult = result; }
    // The separator a point's text joins its parts with (the window's text 694).
    void setPointSeparator(const QString& separator) { m_separator = separator; }
    const Scan& scan() const { return m_scan; }
    QImage mapImage() const;

signals:
    void RecoverEnded();
    void RecoverReadout(float Position);
    void HeightReadout(float Position, float Time1, float Depth1, float Time2, float Depth2);
    void ReadoutsCleared();
    void LengthReadout(float Start, float End);
    void MeasuresChanged();
    void LateralWaveChanged();
    void WarningRaised();
    void StraighteningChanged();
    void ToolWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y);
    void GainChangeRequest(float& NewGain);
    void GainChanged();
    void SnapshotsChanged();
    void Unhandled();
    void SettingsChecked(int16_t Result);
    void ProcessingChanged(bool Linearized, bool Straightened, bool LateralRemoved, bool SettingsValid);
    void RecoverWindowPlace(int32_t& hWnd, int16_t& X, int16_t& Y);
    void PrintPoint(int16_t Index, const QString& Text, float Position);
    void LengthMeasureAllowed(bool Allowed);

protected:
    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;

private:
    enum class Tool { None, Lateral, Straighten, Gain, Recovery, Mark, Length, Height };
    struct Snapshot {
        MapState state;
        QImage map, ascan;
    };

    const MapState& view() const;
    QSize mapSize() const;
    void reprocess();
    void clearMap();
    // LoadFromFile of the scan from byte `from` (0-based) to the end of the file.
    int16_t load(const QString& FileName, qint64 from);
    // Raised events go into the call log too, so that tests see calls and events in their order.
    void raised(const QString& line) { log(QStringLiteral("> ") + line); }
    void raiseProcessingChanged();
    // Opens the tool's panel where the caller says (asking the window when the
    // handle names no window); false when the map has nothing to work on.
    bool openTool(Tool tool, int32_t hWnd, int16_t x, int16_t y, const QString& title);
    void closePanel();
    void panelKey(PanelKey key);
    void take();
    void printLast();
    float cursorPosition() const;
    // The trace one position along the scan from `from` (direction -1 or +1):
    // the first of those the map shows in the next column that has any, so
    // that a key moves the cursor however many traces the scan recorded
    // while the probes stood still; `from` at the scan's end.
    int32_t traceBeside(int32_t from, int direction) const;
    void recoverAtCursor();
    QString markText(const Mark& m) const;
    QString unit() const { return m_scan.setup.inches ? QStringLiteral(" in") : QStringLiteral(" mm"); }

    Scan m_scan;
    bool m_loaded = false;
    MapState m_state;
    Processed m_processed;
    Display m_display;
    int16_t m_logic = Positive, m_contrast = Natural;
    std::optional<float> m_preview;
    std::vector<Snapshot> m_snapshots;
    int16_t m_selected = 0;
    Tool m_tool = Tool::None;
    std::optional<Mark> m_pending;
    int32_t m_cursorTrace = 0, m_cursorSample = 0;
    QPointer<ToolPanel> m_panel;
    std::optional<int16_t> m_forcedResult;
    // The window splits a point's text into printed lines at its text 694, "|".
    QString m_separator = QStringLiteral("|");
};

} // namespace tofd
