/*
 * Gathers scan geometry, sample columns, indexed images, evaluation tools and their display state
 * in one QObject. A host calls it through the virtual overrides or, late-bound, through the
 * meta-object declarations that repeat them. Painting, mouse and key events come from
 * Zunder35Window, which forwards them and holds a com::Ref to the object. The control asks its
 * host for data and reports changes through signals, some of which bring answers back in reference
 * parameters. Markers, Region and Snapshot are plain values, so evaluation state can be copied,
 * kept in a vector and rendered apart from the current state.
 */
#pragma once
// CZunder35Ctrl: the B-scan control. The object holds the whole state and
// answers _DZunder35 early-bound and late-bound by dispid; its window (a
// forms::ControlBase) is built when the host places it on a form. Everything
// runs on the window thread of the host.
#include "ascanwnd.h"
#include "columns.h"
#include "confinement.h"
#include "geometry.h"
#include "filterwnd.h"
#include "palette.h"
#include "readout.h"
#include "scrollarrow.h"

#include <controls/bscan/zunder35/interface/zunder35.h>
#include <com/server.h>
#include <forms/propertybag.h>
#include <forms/site.h>
#include <gdi/font.h>
#include <gdi/indexedimage.h>
#include <vb/array.h>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace zunder35 {

class Zunder35Window;

// The class as the library registers it, and its type library.
const com::ClassEntry& classEntry();
const com::TypeLibInfo& typeLib();

// The five markers of the evaluation tools; -1 when not set.
struct Markers {
    int32_t lengthRed = -1, lengthGreen = -1; // image columns
    int32_t depthRed = -1, depthGreen = -1;   // image rows
    int32_t ascan = -1;                       // scan column

    // Clears the pair of one measurement: 0 length, 1 depth.
    void clearPair(int mode)
    {
        // Every value but 0 takes the depth branch, so a caller must rule out other modes first.
        // The ascan marker is not part of a pair and stays as it is.
        if (mode == 0)
            lengthRed = lengthGreen = -1;
        else
            depthRed = depthGreen = -1;
    }
};

// One snapshot: the evaluation state the host can restore or render.
struct Snapshot {
    bool normalised = false;
    // Wider than the control's own int16_t m_filterLevel, so a level copied back from here is
    // narrowed and must fit 16 bits.
    int32_t filterLevel = 245;
    float gainChange = 0;
    Markers markers;
    int32_t scroll = 0;
    // Only the three inputs of the region are kept. The node range and the threshold in samples
    // are derived values, and regionFor takes exactly these three numbers to build them again. The
    // defaults equal those of Region.
    int32_t roiStart = 0, roiWidth = 200, roiThreshold = 10;
};

// The region of interest and what it gives on the sound path.
struct Region {
    // A start of 50 with a width of 100 spans 50/200 to 150/200, the middle half of the range; the
    // default 0 and 200 spans all of it.
    int32_t start = 0, width = 200, threshold = 10; // two-hundredths of the range; percent
    NodeRange nodes;
    // Goes with the default threshold of 10 percent above. Changing one default without the other
    // would leave a fresh Region that contradicts itself.
    int32_t thresholdSamples = 102;
    bool state = false;
};

// QObject has to stay the first base, because moc requires it. Each dispid entry ties a number
// from 1 to 46 to the name of a property or invokable below, so a renamed member needs its entry
// renamed too. The numbers are what late-bound hosts call by: a new member takes a new number, and
// existing ones must not be reassigned.
class CZunder35Ctrl : public QObject, public com::Object<_DZunder35, forms::IPlacedControl> {
    Q_OBJECT
    Q_CLASSINFO("dispid:WorkingMode", "1")
    Q_CLASSINFO("dispid:MeasUnit", "2")
    Q_CLASSINFO("dispid:ScanLength", "3")
    Q_CLASSINFO("dispid:WeldThick", "4")
    Q_CLASSINFO("dispid:ProbeAngle", "5")
    Q_CLASSINFO("dispid:SkipNo", "6")
    Q_CLASSINFO("dispid:Initialized", "7")
    Q_CLASSINFO("dispid:ColorMode", "8")
    Q_CLASSINFO("dispid:Time", "9")
    Q_CLASSINFO("dispid:Date", "10")
    Q_CLASSINFO("dispid:Dirty", "11")
    Q_CLASSINFO("dispid:Comments", "12")
    Q_CLASSINFO("dispid:EncoderName", "13")
    Q_CLASSINFO("dispid:FiltLevel", "14")
    Q_CLASSINFO("dispid:GainChange", "15")
    Q_CLASSINFO("dispid:HasDac", "16")
    Q_CLASSINFO("dispid:Normalized", "17")
    Q_CLASSINFO("dispid:CommentsCharset", "18")
    Q_CLASSINFO("dispid:SnapshotsCount", "19")
    Q_CLASSINFO("dispid:SnapshotPicture", "20")
    Q_CLASSINFO("dispid:SnapshotAScan", "21")
    Q_CLASSINFO("dispid:TmpGainChange", "22")
    Q_CLASSINFO("dispid:Initialize", "23")
    Q_CLASSINFO("dispid:SetAScan", "24")
    Q_CLASSINFO("dispid:StartScan", "25")
    Q_CLASSINFO("dispid:StopScan", "26")
    Q_CLASSINFO("dispid:SaveToFile", "27")
    Q_CLASSINFO("dispid:LoadFromFile", "28")
    Q_CLASSINFO("dispid:StartMeasurement", "29")
    Q_CLASSINFO("dispid:ClearMeasurement", "30")
    Q_CLASSINFO("dispid:GetMeasMarker", "31")
    Q_CLASSINFO("dispid:RestoreAScan", "32")
    Q_CLASSINFO("dispid:StopAScanRestore", "33")
    Q_CLASSINFO("dispid:StartFiltering", "34")
    Q_CLASSINFO("dispid:StopFiltering", "35")
    Q_CLASSINFO("dispid:StartGainChange", "36")
    Q_CLASSINFO("dispid:StopGainChange", "37")
    Q_CLASSINFO("dispid:AddSnapshot", "38")
    Q_CLASSINFO("dispid:DeleteSnapshot", "39")
    Q_CLASSINFO("dispid:RestoreSnapshot", "40")
    Q_CLASSINFO("dispid:GetSnapshot", "41")
    Q_CLASSINFO("dispid:Instrument", "42")
    Q_CLASSINFO("dispid:StartROI", "43")
    Q_CLASSINFO("dispid:ROIState", "44")
    Q_CLASSINFO("dispid:StopROI", "45")
    Q_CLASSINFO("dispid:Mode08", "46")
    Q_PROPERTY(int32_t WorkingMode READ WorkingMode WRITE setWorkingMode)
    Q_PROPERTY(int32_t MeasUnit READ MeasUnit)
    Q_PROPERTY(float ScanLength READ ScanLength)
    Q_PROPERTY(float WeldThick READ WeldThick)
    Q_PROPERTY(int16_t ProbeAngle READ ProbeAngle)
    Q_PROPERTY(int16_t SkipNo READ SkipNo)
    Q_PROPERTY(vb::Bool Initialized READ Initialized)
    Q_PROPERTY(int16_t ColorMode READ ColorMode WRITE setColorMode)
    Q_PROPERTY(int16_t Time READ Time WRITE setTime)
    Q_PROPERTY(QString Date READ Date WRITE setDate)
    Q_PROPERTY(vb::Bool Dirty READ Dirty)
    Q_PROPERTY(QString Comments READ Comments WRITE setComments)
    Q_PROPERTY(QString EncoderName READ EncoderName WRITE setEncoderName)
    Q_PROPERTY(float FiltLevel READ FiltLevel)
    Q_PROPERTY(float GainChange READ GainChange)
    Q_PROPERTY(vb::Bool HasDac READ HasDac)
    Q_PROPERTY(vb::Bool Normalized READ Normalized WRITE setNormalized)
    Q_PROPERTY(int32_t CommentsCharset READ CommentsCharset WRITE setCommentsCharset)
    Q_PROPERTY(int16_t SnapshotsCount READ SnapshotsCount)
    Q_PROPERTY(com::Ref<com::IPicture> SnapshotPicture READ SnapshotPicture)
    Q_PROPERTY(com::Ref<com::IPicture> SnapshotAScan READ SnapshotAScan)
    Q_PROPERTY(float TmpGainChange READ TmpGainChange WRITE setTmpGainChange)
    Q_PROPERTY(vb::Bool ROIState READ ROIState)
    Q_PROPERTY(vb::Bool Mode08 READ Mode08 WRITE setMode08)

public:
    CZunder35Ctrl();
    ~CZunder35Ctrl() override;

    // --- _DZunder35 -------------------------------------------------------------
    int32_t WorkingMode() const override { return m_workingMode; }
    void setWorkingMode(int32_t v) override;
    int32_t MeasUnit() const override;
    float ScanLength() const override;
    float WeldThick() const override;
    int16_t ProbeAngle() const override;
    int16_t SkipNo() const override;
    vb::Bool Initialized() const override;
    int16_t ColorMode() const override { return m_colorMode; }
    void setColorMode(int16_t v) override;
    int16_t Time() const override;
    void setTime(int16_t v) override;
    QString Date() const override;
    void setDate(const QString& v) override;
    vb::Bool Dirty() const override;
    QString Comments() const override;
    void setComments(const QString& v) override;
    QString EncoderName() const override;
    void setEncoderName(const QString& v) override;
    float FiltLevel() const override;
    float GainChange() const override;
    vb::Bool HasDac() const override;
    vb::Bool Normalized() const override;
    void setNormalized(vb::Bool v) override;
    int32_t CommentsCharset() const override;
    void setCommentsCharset(int32_t v) override;
    int16_t SnapshotsCount() const override;
    com::Ref<com::IPicture> SnapshotPicture() const override;
    com::Ref<com::IPicture> SnapshotAScan() const override;
    float TmpGainChange() const override;
    void setTmpGainChange(float v) override;
    Q_INVOKABLE vb::Bool Initialize() override;
    // Not Q_INVOKABLE, so the meta-object does not know this form; late-bound callers reach the
    // vb::Array overload below instead. The span does not own its samples, so anything needed
    // after the call has to be copied.
    void SetAScan(float ProbePosition, std::span<const int16_t> TheSignal) override;
    Q_INVOKABLE void StartScan() override;
    Q_INVOKABLE void StopScan() override;
    Q_INVOKABLE void SaveToFile(const QString& FileName) override;
    Q_INVOKABLE vb::Bool LoadFromFile(const QString& FileName) override;
    Q_INVOKABLE void StartMeasurement(int16_t MeasMode) override;
    Q_INVOKABLE void ClearMeasurement(int16_t ClearMode) override;
    Q_INVOKABLE float GetMeasMarker(int16_t MeasMode, int16_t MarkerColor) override;
    Q_INVOKABLE void RestoreAScan() override;
    Q_INVOKABLE void StopAScanRestore() override;
    Q_INVOKABLE void StartFiltering() override;
    Q_INVOKABLE void StopFiltering() override;
    Q_INVOKABLE void StartGainChange() override;
    Q_INVOKABLE void StopGainChange() override;
    Q_INVOKABLE void AddSnapshot() override;
    Q_INVOKABLE void DeleteSnapshot(int16_t Index) override;
    Q_INVOKABLE void RestoreSnapshot(int16_t Index) override;
    Q_INVOKABLE void GetSnapshot(int16_t Index) override;
    Q_INVOKABLE float Instrument(int16_t Index) const override;
    // Q_PROPERTY has no form for an indexed property, so getter and setter are two invokables.
    // Only the name Instrument has a dispid entry, 42; the setter has none of its own.
    Q_INVOKABLE void setInstrument(int16_t Index, float v) override;
    Q_INVOKABLE void StartROI() override;
    vb::Bool ROIState() const override;
    Q_INVOKABLE void StopROI() override;
    vb::Bool Mode08() const override { return vb::Bool(m_mode08); }
    // Only stores the flag: setting it neither repaints nor marks the control as modified.
    void setMode08(vb::Bool v) override { m_mode08 = bool(v); }

    // The late-bound form of SetAScan: the caller's array of samples.
    Q_INVOKABLE void SetAScan(float ProbePosition, const vb::Array<int16_t>& TheSignal);

    // --- forms::IPlacedControl ----------------------------------------------
    forms::Control* Place(forms::Form& form, const QString& name, forms::Control* container) override;
    forms::Control* Window() const override;

    // --- the control framework's side ---------------------------------------
    // The persistent properties, loaded when the control is placed (or
    // defaulted) and saved with its form's properties.
    void DoPropExchange(forms::PropExchange& px);
    // Separate from m_dirty in the scan state: this flag belongs to the saving of the form's
    // properties, and setting it leaves m_dirty alone.
    bool isModified() const { return m_modified; }
    void setModifiedFlag(bool m) { m_modified = m; }
    bool AmbientUserMode() const;
    int OnCreate();
    // Called from the window's destructor, whose com::Ref still keeps this object alive during the
    // call. m_window may still be non-null at that point, since a QPointer is cleared only when
    // the QObject base is destroyed, which happens later.
    void OnDestroy();
    // The window is set to opaque painting, so nothing erases it first and a pixel left out here
    // can keep old content. The window draws its sunken edge afterwards, over the outermost pixel
    // on each side.
    void OnDraw(QPainter& dc);
    // Horizontal-scroll requests of the arrows (line or page, either way).
    enum ScrollCode { LineLeft, LineRight, PageLeft, PageRight };
    void OnHScroll(ScrollCode code);

    // State the tests and the drawing read.
    const std::optional<Layout>& layout() const { return m_layout; }
    const gdi::IndexedImage& image() const { return m_image; }
    const QImage& background() const { return m_background; }
    const Palette& palette() const { return m_palette; }
    const ColumnStore& columns() const { return m_columns; }
    int32_t scrollPosition() const { return m_scroll; }
    QRect imageRect() const { return m_imageRect; } // left, top, 600 x H
    // Null until the arrow exists and again once Qt has deleted it, because the member is a
    // QPointer. Callers must test the result; the same goes for the right arrow and the tool
    // windows below.
    ScrollArrow* leftArrow() const { return m_leftArrow.data(); }
    ScrollArrow* rightArrow() const { return m_rightArrow.data(); }
    int32_t rangePoints() const { return m_rangePoints; }
    bool rfMode() const { return m_rfMode; }
    int16_t curveMode() const { return m_curveMode; }
    int32_t lastColumn() const { return m_lastColumn; }
    bool scanning() const { return m_scanning; }
    // The scale labels last drawn: text and centre column (client pixels).
    const std::vector<std::pair<QString, int>>& scaleLabels() const { return m_scaleLabels; }

    // --- the evaluation tools (post-processing) ---------------------------------
    // The mouse at client pixels and the focus, as the window gets them.
    void OnMouseMove(int x, int y);
    // Tool clicks arrive on the release of the button; the window's press handler is empty. The
    // right button is forwarded without a position, so its handler cannot depend on where the
    // mouse was.
    void OnLButtonUp(int x, int y);
    void OnRButtonUp();
    void OnKillFocus();
    // A key before the host sees it; true when the control takes it.
    bool PreTranslateKey(int qtKey, bool press);
    // The filter window's level message.
    void OnFilterLevel(int level);
    // Is -1 while no tool is active; endMode returns to that value.
    int32_t interactionMode() const { return m_mode; }
    const Markers& markers() const { return m_markers; }
    const Region& region() const { return m_region; }
    int16_t filterLevel() const { return m_filterLevel; }
    QRect confinementRect() const { return m_confineRect; } // screen pixels
    CAScanWnd* ascanWindow() const { return m_ascanWnd.data(); }
    CReadoutLabel* label() const { return m_label.data(); }
    CFiltWindow* filterWindow() const { return m_filterWnd.data(); }
    const ColumnStore& loadedColumns() const { return m_loadedColumns; }
    const gdi::IndexedImage& baseImage() const { return m_baseImage; }
    // Whether the last SaveToFile wrote its file (the interface reports nothing).
    bool lastSaveSucceeded() const { return m_lastSaveOk; }
    const std::vector<Snapshot>& snapshots() const { return m_snapshots; }
    const gdi::IndexedImage& snapshotImage() const { return m_snapImage; }

    // Applies a region (start, width, threshold) as the region dialog's OK does.
    void ApplyRegion(int start, int width, int threshold);
    // Test hook: the loaded columns as if read from a file, in post-processing.
    void setLoadedForTest(const ScanGeometry& g, int32_t P, bool rf, int16_t curveMode,
                          std::span<const int16_t> curve, const std::vector<std::vector<int16_t>>& columns);

    // Drawing steps other parts of the control use.
    void ScrollTo(int x);
    void DrawBackground();
    void DrawScale(bool show);
    void DrawProbeStrip();
    void DrawMarkerStrips();
    void ComposeImage(bool repaint);
    void RepaintAllColumns();
    void showView();
    // The image composed again, shown, and the marker strips beside it.
    void redrawWithMarkers();

signals:
    // The reference parameters carry the host's answers, to be read after the emit returns. This
    // needs a direct connection, as a queued one cannot carry non-const references. With no
    // handler connected the variables keep what they held before, so they must be given sensible
    // values first.
    void GeometryRequest(int32_t& MeasUnit, float& ScanLength, float& WeldThick, int16_t& ProbeAngle,
                         int16_t& SkipNo);
    // RequiredRange goes out to the host by value; RFMode and RangePoints come back by reference.
    void AScanInfoRequest(float RequiredRange, vb::Bool& RFMode, int32_t& RangePoints);
    void NewMeasurement(int32_t MeasMode);
    // The window handle travels as a 32-bit integer. Windows handles have only 32 significant
    // bits, also in 64-bit processes, so it can be widened back by sign extension.
    void IHaveAScan(int32_t& parentHWnd, int16_t& AScanLeft, int16_t& AScanTop);
    void AScanClosed();
    void NewAScan(float LPosition);
    void FilterChanged();
    void DACRequest(int16_t& CurveMode, zunder35::events::CurveBuffer CurvePoints);
    // Takes a reference because it asks for a value. GainChangeEvent below carries none, so a
    // handler that wants the number has to read the GainChange property.
    void GainChangeRequest(float& NewGainChange);
    void GainChangeEvent();
    void SnapCountChanged();
    void SnapshotMeasurement(int32_t MeasMode, float Pos1, float Pos2);
    void SnapshotInfo(vb::Bool Normalized, float GainChange, float FiltLevel, float AScanPosition);
    void ROIChanged();
    void IHaveLabel(int32_t& parentHWnd, int16_t& LblLeft, int16_t& LblTop, int16_t& LblWidth, int16_t& LblHeight);

private:
    friend class Zunder35Window;

    // Being noreturn, this can be the last statement of a getter without a dummy return value. It
    // must leave by throwing, since returning from such a function is undefined behaviour.
    [[noreturn]] static void getNotSupported();
    [[noreturn]] static void setNotSupported();
    [[noreturn]] static void setNotSupportedAtRunTime();
    void requireRunTimeGet() const;
    void requireRunTimeSet() const;
    // Depends on the working mode alone and says nothing about whether an image exists, so code
    // that needs the layout must check hasImage() as well.
    bool postProcessing() const { return m_workingMode == zunPostProcessing; }
    // Both conditions count: m_initialized alone does not prove that m_layout holds a value, and
    // dereferencing an empty optional is undefined.
    bool hasImage() const { return m_initialized && m_layout.has_value(); }
    // Differs from the public setModifiedFlag(bool) only in its capital letter and missing
    // argument; this one can set the flag but not clear it.
    void SetModifiedFlag() { m_modified = true; }
    void invalidate(const QRect& r = {});
    void ApplyPalette();
    void PrepareLayout();
    void FreeImage();
    Sampling sampling() const;
    int columnOf(float position) const;
    void storeAndPaint(int c, std::span<const int16_t> s, std::vector<int>& v);
    // Tools.
    QRect toScreen(const QRect& client) const;
    // Both arguments are client pixels, while m_confineRect holds screen pixels. Mixing the two
    // shifts the area by the window's position on the screen; toScreen converts a rectangle.
    void confine(const QRect& clientRect, QPoint clientCursor);
    void endMode(); // m = -1 and the cursor freed
    bool OpenAScanWindow(int mode);
    void CloseAScanWindows(bool fireClosed);
    void ShowColumnInAScanWindow(int p);
    void UpdateLabel(int p);
    void DoGainChange();
    std::array<float, 3> curveOffsets() const;
    // Const and returning by value, so a region can be worked out for a snapshot without
    // disturbing m_region.
    Region regionFor(int start, int width, int threshold) const;
    // The normalised flag is a parameter rather than read from m_normalized, so that a snapshot
    // can be evaluated with its own flag while the current state differs.
    float filterThresholdFor(int level, bool normalised) const;
    void ApplyFilterLevel(int level);
    ReadoutInput readoutInput(int p, const Region& r) const;
    ReadoutInput readoutInput(std::span<const int16_t> samples, const Region& r) const;
    // Image file and snapshots.
    void ResetForLoad();
    Snapshot currentState() const;
    // The region is passed beside the snapshot because Snapshot holds only its start, width and
    // threshold, not the derived nodes and sample threshold.
    void RenderSnapshot(const Snapshot& s, const Region& r);
    void RenderSnapshotAScan(const Snapshot& s, const Region& r);
    float lengthPosition(int32_t marker) const;

    // Persisted properties.
    int32_t m_workingMode = 0, m_measUnit = 0;
    float m_scanLength = 0, m_weldThick = 0;
    int16_t m_probeAngle = 0, m_skipNo = 0, m_colorMode = 0, m_time = 0;
    QString m_comments, m_encoderName;
    int32_t m_commentsCharset = 0;

    // Scan and image state.
    bool m_userMode = true, m_initialized = false, m_dirty = false, m_scanning = false, m_mode08 = false;
    bool m_rfMode = false;
    int32_t m_rangePoints = 0;
    int16_t m_curveMode = 0;
    // The braces zero the whole array; without them the points would hold indeterminate values
    // until a curve is supplied. The same holds for m_instrument.
    std::array<int16_t, kCurvePoints> m_curve{};
    std::array<float, kInstrumentValues> m_instrument{};
    QString m_date;
    std::optional<Layout> m_layout;
    gdi::IndexedImage m_image, m_baseImage, m_snapImage;
    ColumnStore m_columns, m_loadedColumns, m_snapColumns;
    // Kept as a member so that its capacity survives from one column to the next and painting many
    // columns does not allocate each time. Its content means nothing between calls.
    std::vector<int> m_nodeValues; // scratch of one column's sampling
    // Starts at -1 because 0 is already a valid column.
    int32_t m_lastColumn = -1;
    int32_t m_scroll = 0;
    bool m_arrowsWereVisible = false;

    // Evaluation state.
    int32_t m_mode = -1;
    Markers m_markers;
    bool m_normalized = false;
    float m_gainChange = 0;
    int16_t m_filterLevel = kNoFilter;
    // Depends on both the filter level and the normalised flag, as the parameters of
    // filterThresholdFor show. A change to either leaves this value stale until it is derived
    // again.
    float m_filterThreshold = -20.0f;
    Region m_region;
    std::vector<Snapshot> m_snapshots;
    bool m_lastSaveOk = false;
    bool m_snapshotRoiState = false, m_inSnapshotInfo = false;

    // Display.
    Palette m_palette;
    QImage m_background, m_work;
    QRect m_imageRect;
    // Starts at the same kWidth and kHeight to which the window fixes itself, so the client size
    // is usable before a window exists.
    int m_clientWidth = kWidth, m_clientHeight = kHeight;
    gdi::FontDesc m_scaleFont, m_textFont, m_symbolFont;
    std::vector<std::pair<QString, int>> m_scaleLabels;
    com::Ref<com::IPicture> m_snapshotPicture, m_snapshotAScan;
    bool m_modified = false;
    bool m_created = false;

    // Tools.
    Confinement m_confinement;
    QRect m_confineRect;
    int m_currentMarker = 0; // 0 red, 1 green
    bool m_gainRequest = false;
    QPointer<CAScanWnd> m_ascanWnd;
    QPointer<CReadoutLabel> m_label;
    QPointer<CFiltWindow> m_filterWnd;

    // Must not become a counted reference: the window already holds a com::Ref to this object, and
    // a cycle would keep both alive for good. The QPointer turns null by itself when the form
    // deletes the window.
    QPointer<Zunder35Window> m_window;
    QPointer<ScrollArrow> m_leftArrow, m_rightArrow;
};

} // namespace zunder35
