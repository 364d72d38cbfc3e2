#pragma once
// The base of the volume imaging controls: what they all do the same way.
// Recording (work mode 0) with the 40 ms scan timer between ResumeScan and
// PauseScan; indications coloured by level index; a stored scan (work mode 1)
// with the cursor moved by mouse and arrows, Enter taking measuring points,
// the profiling line; zoom, PrintView, the call log and the operator's keys
// (Ctrl+M, Ctrl+P). A control adds its layout (layout()), the drawing of its
// own set-up (drawBackdrop()), its block and its members; see NOTES.md.
#include "calllogctrl.h"
#include "recording.h"
#include "views.h"

#include <com/picture.h>

#include <QMetaProperty>
#include <QPointer>
#include <QRegion>
#include <forms/controlbase.h>
#include <vb/array.h>
#include <vb/variant.h>

#include <QStringList>
#include <limits>
#include <optional>
#include <span>

namespace volumeimaging {

// A parameter object a control reads at every tick (a swivel limit), handed
// as a ParamSource. Its Value property is found once, when the object is
// handed, and read through the object's meta-object at each read: the value
// itself is never kept. An object whose Value is no such property is asked
// by name.
class ParameterSource {
public:
    ParameterSource& operator=(const vb::Variant& source);
    const vb::Variant& variant() const { return source_; }
    bool isObject() const { return source_.isObject(); }
    // As ImagingCtrl::parameterValue gives it: the Value, or -1 when there is none.
    float value() const;

private:
    vb::Variant source_;
    QPointer<QObject> object_;
    QMetaProperty property_;
};

class ImagingCtrl : public CallLogCtrl {
    Q_OBJECT
    // The members every control answers the same way; each control gives them
    // their dispids (Q_CLASSINFO) in its own class.
    Q_PROPERTY(int32_t WorkMode READ WorkMode WRITE setWorkMode)
    Q_PROPERTY(int32_t SmallView READ SmallView WRITE setSmallView)
    Q_PROPERTY(bool ShowAngle READ ShowAngle WRITE setShowAngle)
    Q_PROPERTY(bool ShowCoordinate READ ShowCoordinate WRITE setShowCoordinate)
    Q_PROPERTY(bool Zoomed READ Zoomed WRITE setZoomed)
    Q_PROPERTY(int16_t FiltrationLevel READ FiltrationLevel WRITE setFiltrationLevel)
    // What the control holds of the scan now, for tests and scripts.
    Q_PROPERTY(int32_t TickCount READ TickCount)
    Q_PROPERTY(int32_t IndicationCount READ IndicationCount)
    Q_PROPERTY(QString CoordinateShown READ coordinateShown)

public:
    static constexpr int32_t kRecording = 0, kStoredScan = 1;
    static constexpr int32_t kSideView = 0, kEndView = 1;

    ~ImagingCtrl() override;

    int32_t WorkMode() const { return m_workMode; }
    void setWorkMode(int32_t mode);
    int32_t SmallView() const { return m_smallView; }
    void setSmallView(int32_t view);
    // The noise check (uncoupled ticks marked) and the coordinate read-out by default.
    virtual bool ShowAngle() const { return m_look.noiseCheck; }
    virtual void setShowAngle(bool on);
    virtual bool ShowCoordinate() const { return m_overlay.showCoordinate; }
    virtual void setShowCoordinate(bool on);
    bool Zoomed() const { return m_zoomed; }
    void setZoomed(bool on);
    int16_t FiltrationLevel() const { return m_look.filtration; }
    void setFiltrationLevel(int16_t level);
    Q_INVOKABLE void SetColors(int16_t Count, vb::Array<int32_t>& Colors);
    // Clearing drops the recovery points as well.
    Q_INVOKABLE virtual void ClearImage();
    Q_INVOKABLE void ResumeScan();
    Q_INVOKABLE void PauseScan();
    Q_INVOKABLE virtual void Redraw();
    Q_INVOKABLE virtual void Profile(int32_t Mode);
    Q_INVOKABLE virtual void ProfilingOff();
    Q_INVOKABLE void Measure(int32_t Kind);
    Q_INVOKABLE virtual void ZoomView(int32_t View);
    int32_t TickCount() const { return int32_t(recording().ticks.size()); }
    // The coordinate read-out of the last tick as the screen shows it ("" before the first tick).
    QString coordinateShown() const
    {
        return recording().ticks.empty() ? QString() : readoutText(recording().ticks.back());
    }
    int32_t IndicationCount() const { return int32_t(recording().indications.size()); }

    // ---- for tests and the host's own use
    ViewGeometry geometry() const;
    bool scanning() const { return m_scanning; }
    const Look& look() const { return m_look; }
    // The control's picture as it paints it, at its size.
    QImage viewImage() const;
    // The same picture laid out and drawn at another size (a print), the kept picture left as it is.
    QImage imageAt(QSize size) const;
    // How often the kept picture was drawn whole.
    int wholeDraws() const { return m_painter.wholeDraws(); }
    // The events whose trigger is the operator's (keys, see NOTES.md).
    void raiseModeChanged(int32_t mode);
    void raisePrintPage(int32_t view, int32_t flag);
    // Moves the cursor (profiling line, measuring point) to a pixel, as the mouse does.
    void pointAt(QPoint px);
    // Takes the cursor as the next measuring point, as Enter does.
    void takeMeasurePoint();
    // Unzoomed: the size the control had when it was zoomed (its design size before any zoom).
    QSize normalSize() const { return m_normalSize; }
    QSize zoomedSize() const { return {840, 600}; }
    int32_t zoomView() const { return m_zoomView; }

signals:
    void ScanTick();
    void ModeChanged(int32_t Mode);
    void ImageData(int32_t Size, const vb::Array<uint8_t>& Data);
    void MeasureReadout(int32_t Kind, int32_t SecondPoint, float Value);
    void CursorReadout(int32_t Kind, float Value1, float Value2);
    void PrintPage(int32_t View, int32_t Unused);

protected:
    ImagingCtrl(forms::Form& form, const QString& name, forms::Control* container);

    // ---- what a control adds
    virtual Recording& recording() = 0;
    virtual const Recording& recording() const = 0;
    // Where the views go at `size` (zoom: zoomView(), small view: SmallView()).
    virtual ViewGeometry layout(QSize size) const = 0;
    // What the control's set-up adds to the empty views; part of the kept picture.
    virtual void drawBackdrop(QPainter& p, const ViewGeometry& g) const {}
    // The trace the A-scan view shows, if any.
    virtual const std::vector<int16_t>* shownTrace() const { return nullptr; }
    // What the control draws over the overlay (a view of its own), at every paint.
    virtual void drawOver(QPainter& p, const ViewGeometry& g) const {}
    // The coordinate read-out of a tick ("L <L>  X <X>", `coordinateReadout`), on the screen and in a picture.
    virtual QString coordinateText(const Tick& t) const { return coordinateReadout(t); }
    // The part of the control a new tick changes, repainted alone: the tick's
    // point of the track, the probe's mark where it was and where it is, the
    // place read out over the track, the A-scan. A control whose drawOver
    // changes with the ticks adds what it draws there.
    virtual QRegion tickArea(const ViewGeometry& g, const Tick* before, const Tick& now) const;
    // Each tick of the scan timer; the default raises ScanTick.
    virtual void scanTick() { emit ScanTick(); }
    // Keys of the focused control, asked before the shared Ctrl+M and Ctrl+P and
    // for Escape when no profile is open; true when taken.
    virtual bool operatorKey(int keyCode, int shift) { return false; }
    // Every key of the focused control, asked before anything else (a view of the control's own that
    // takes the arrows); true when taken.
    virtual bool viewKey(int keyCode, int shift) { return false; }
    // The shared events as the core raises them; a control whose events take
    // other arguments raises its own instead. Each default emits the signal.
    virtual void measureEvent(int32_t kind, int32_t second, float value) { emit MeasureReadout(kind, second, value); }
    virtual void cursorEvent(int32_t kind, float value1, float value2) { emit CursorReadout(kind, value1, value2); }
    // The profile of `mode` ended by itself (Escape) or by ProfilingOff.
    virtual void profilingEnded(int32_t mode) { emit CursorReadout(mode, -1, 0); }
    // The cursor's value on a measuring axis (0 along the scan, 1 across the weld, 2 depth): its L, X, depth.
    virtual float measuredValue(int32_t kind) const;
    // A place (L, X) as the recovered A-scan's texts name it.
    virtual QString placeText(float l, float x) const;

    // ---- the shared routines a control's members use
    // Each repaints only what it changes (tickArea, the indication's dots).
    void addTick(Tick t);
    void addIndication(const Indication& d);
    // A tick the window hands without a place (the probe outside the imaged zone, or one that sees nothing):
    // the control keeps no tick for it and its A-scan view shows the new trace (the control's shownTrace),
    // while the probe's mark and the read-out go until a tick with a place comes (addTick, or
    // endPlaceless where the control keeps no further ticks).
    void placelessTick();
    void endPlaceless();
    bool placeless() const { return m_placeless; }
    // A new trace shown without a tick (the probe outside the imaged zone),
    // and the probe's mark at the last tick gone with it when `markGone`.
    void traceChanged(bool markGone);
    // The read-out is made afresh at the next paint (its text changed with no new tick).
    void forgetReadout() { m_shownReadout = {}; }
    // The records were replaced (a loaded block) or the set-up the backdrop draws changed.
    void redrawAll();
    // A control's two blocks loaded (LoadImageData, LoadDefectData): what a block held replaces its part of
    // the records (the set-up and ticks, or the indications), a block refused (nothing) leaves that part
    // empty, and the other block's part stays. Each recovery point then takes its tick from the scan now
    // held (as tickPainting finds it), and the picture is drawn whole.
    template <class Scan>
    void takeImageBlock(Scan& scan, std::optional<Scan> loaded)
    {
        auto indications = std::move(scan.indications);
        auto indicationTicks = std::move(scan.indicationTicks);
        scan = loaded ? std::move(*loaded) : Scan{};
        scan.indications = std::move(indications);
        scan.indicationTicks = std::move(indicationTicks);
        recordsLoaded();
    }
    void takeDefectBlock(std::optional<std::vector<Indication>> loaded, std::vector<uint32_t> ticks);
    // Records replaced otherwise (a control whose one block holds them all): the points' ticks found again,
    // the picture drawn whole.
    void recordsLoaded();
    // The shown view's picture in PrintView's two ways: hDC 0 gives its size, any
    // other draws it over the surface the handle names (error 5 when none).
    QSize printView(int32_t hDC);
    Look& lookToChange() { return m_look; }
    Overlay& overlay() { return m_overlay; }
    const Overlay& overlay() const { return m_overlay; }
    // The work mode a control starts in when the caller never sets one.
    void startInWorkMode(int32_t mode) { m_workMode = mode; }
    // The tick nearest a place in L and X, or nullptr when there is none.
    const Tick* tickNear(float l, float x) const;
    // The tick whose beam painted the place in the top view: the tick of the indication shown there (the
    // strongest the filtration keeps whose dot covers the place's pixel); where none is, the nearest tick.
    const Tick* tickPainting(float l, float x) const;
    // The 13 palette colours (0x00BBGGRR) from the first of `colours`; error 9 for fewer.
    void takeColors(std::span<const int32_t> colours);
    // SetupProbe's twelve values, kept in `probe` and logged.
    void keepProbe(std::array<float, 12>& probe, float USVelocity, float ProbeDelay, float DisplayDelay, float Range,
                   int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float ProbeFront, int16_t RF, int16_t Mode,
                   float WeldThick, int16_t DacCurve);
    // A block as the array an ImageData-like event carries.
    static vb::Array<uint8_t> arrayOf(const QByteArray& block);
    // The 400 points of a DAC curve handed as an array; none for 0 or an empty
    // array; error 9 for an array of fewer points.
    static std::vector<int16_t> dacCurve(const vb::Variant& points);
    // The Value of a parameter object (a swivel limit), or -1 when there is none; asked by name
    // (ParameterSource reads it through the property it found).
    static float parameterValue(const vb::Variant& param);
    friend class ParameterSource;
    // A number, or the Value of a parameter object handed in its place.
    static float valueOf(const vb::Variant& v);

    // ---- recovery points: up to kMaxRecoveryPoints places (L, X), one of them selected
    static constexpr int kMaxRecoveryPoints = 10;
    // The cursor's place; false when all are set.
    bool addRecoveryPoint();
    // False when there was none to remove.
    bool removeLastRecoveryPoint();
    bool removeRecoveryPoints();
    // An index out of range selects none.
    void selectRecoveryPoint(int index);
    int recoveryPointCount() const { return int(m_points.size()); }
    int selectedRecoveryPoint() const { return m_selected; }
    // The selected point's place (L, X), if one is selected.
    std::optional<QPointF> selectedPoint() const
    {
        return m_selected < 0 ? std::nullopt : std::optional<QPointF>(m_points[size_t(m_selected)]);
    }
    // Whether the scan holds traces to recover.
    bool hasTraces() const;
    // The selected point's result: the drawn trace of its tick and two lines on it.
    com::Ref<com::IPicture> selectedTrace() const;
    QString selectedCaption() const;
    // The tick recovered at point k (0-based): the one whose beam painted the place when the point was set.
    const Tick* pointTick(int k) const;
    // The recovered A-scan of point k (the drawn trace of its tick) and its caption; null and empty for no
    // such point.
    QImage pointTrace(int k) const;
    QString pointCaption(int k) const;
    QString selectedText() const;

    // The first Size bytes of a caller's block, or nothing when Size does not fit it.
    static std::optional<QByteArrayView> blockOf(const vb::Array<uint8_t>& data, int32_t size);
    static std::optional<QByteArrayView> blockOf(std::span<const uint8_t> data, int32_t size);

    void InitProperties() override;
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnTimer(int id) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseMove(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;

    bool m_active = true; // taking mouse and keys

private:
    void keyDown(int& keyCode, int shift);
    // `area` is to be repainted: at once, or with what the rest of a scan tick changes (OnTimer).
    void changed(const QRegion& area);
    void updateTimer();
    void cursorMoved();
    void endProfiling();
    // The picture over `area` (what a paint repaints; an image's whole
    // rectangle); `screen` for the screen's A-scan view (null for an image).
    void paint(QPainter& p, const ViewGeometry& g, ScanPainter& painter, const QRegion& area,
               TraceView* screen) const;

    mutable ScanPainter m_painter;
    TraceView m_traceView; // the A-scan view as the screen shows it
    mutable GlyphLine m_readout; // the screen's coordinate read-out
    // The last tick's read-out as a tick's repaint found it.
    struct ShownReadout {
        float l = std::numeric_limits<float>::quiet_NaN(), x = std::numeric_limits<float>::quiet_NaN();
        QRect box;
        QFont font;
        QString text;
        QRect area;
    };
    mutable ShownReadout m_shownReadout;
    // The pixels of the read-out of `t` in `box` on the screen.
    QRect readoutArea(const QRect& box, const Tick& t) const;
    Look m_look;
    Overlay m_overlay;
    int32_t m_workMode = kRecording, m_smallView = kSideView, m_zoomView = 0, m_mode = 0;
    QSize m_normalSize{560, 400};
    bool m_zoomed = false, m_scanning = false, m_dragging = false;
    bool m_placeless = false; // the last tick handed had no place (placelessTick)
    bool m_gathering = false; // within a scan tick: what changes is gathered in m_gathered
    QRegion m_gathered;
    // The read-out's text of the last tick: blank while recording with no place.
    QString readoutText(const Tick& t) const;
    std::vector<QPointF> m_points;
    std::vector<qsizetype> m_pointTicks; // each point's tick, -1 for the nearest
    int m_selected = -1;
};

} // namespace volumeimaging
