/*
 * Keeps a weld scan's recording on screen and lets the operator work on it. While recording, a
 * timer runs the scan tick; the ticks and indications it brings are appended to the recording, and
 * just the areas they change are repainted. A paint copies the painter's kept picture, puts the
 * A-scan trace in and draws the overlay with cursor, read-out and points on top. On a stored scan,
 * mouse and keys move the overlay's cursor, which feeds profiling, measuring and recovery points.
 * Code that replaces records must make the painter forget its picture, and the points and their
 * tick indexes must change together.
 */
#include "imagingctrl.h"

#include <com/dispatch.h>
#include <com/error.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/vbconst.h>
#include <gdi/bandregion.h>
#include <gdi/rastercopy.h>

#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace volumeimaging {

namespace {
constexpr int kScanTimer = 1;
// 40 ms make 25 ticks a second at most.
constexpr int kTickMs = 40;

// The probe's mark at tick `t`: its square and its pen around the tick's
// pixel, within the track view.
QRect probeMarkArea(const ViewGeometry& g, const Tick& t)
{
    const View track = g.trackView();
    // Four pixels to each side of the centre: a tick at pixel (100, 50) takes columns 96 to 104
    // and rows 46 to 54, cut to the track view.
    return QRect(g.pixel(track, t.l, t.x) - QPoint(4, 4), QSize(9, 9)).intersected(g.rect(track));
}

} // namespace

ImagingCtrl::ImagingCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container)
{
    connect(this, &Control::KeyDown, this, &ImagingCtrl::keyDown);
    m_look.colors = greyPalette();
    // Every paint covers what it repaints (picture, or white beyond it): the
    // form need not paint its back under the control first.
    if (widget())
        widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

ImagingCtrl::~ImagingCtrl() = default;

void ImagingCtrl::InitProperties()
{
    if (widget())
        widget()->resize(normalSize());
}

// Laid out afresh at each call from the widget's present size, so a resize needs no notice here.
// Without a widget the normal size stands in.
ViewGeometry ImagingCtrl::geometry() const { return layout(widget() ? widget()->size() : normalSize()); }

// ---- set-up -------------------------------------------------------------------

void ImagingCtrl::setWorkMode(int32_t mode)
{
    m_workMode = mode;
    log(QStringLiteral("WorkMode ") + num(mode));
    // The timer depends on the work mode as well as on scanning: leaving the recording mode stops
    // it, and coming back while scanning starts it again.
    updateTimer();
    InvalidateControl();
}

void ImagingCtrl::setSmallView(int32_t view)
{
    // A value other than kEndView counts as the side view, while the log keeps the value as it was
    // handed in.
    m_smallView = view == kEndView ? kEndView : kSideView;
    log(QStringLiteral("SmallView ") + num(view));
    InvalidateControl();
}

void ImagingCtrl::setShowAngle(bool on)
{
    // The flag goes into the look as noiseCheck, which the picture is drawn with, not into the
    // overlay.
    m_look.noiseCheck = on;
    log(QStringLiteral("ShowAngle ") + num(on));
    InvalidateControl();
}

void ImagingCtrl::setShowCoordinate(bool on)
{
    m_overlay.showCoordinate = on;
    log(QStringLiteral("ShowCoordinate ") + num(on));
    InvalidateControl();
}

void ImagingCtrl::setZoomed(bool on)
{
    // The size is noted just on the way from normal to zoomed. A second True would otherwise store
    // the zoomed size as the normal one.
    if (on && !m_zoomed)
        m_normalSize = QSize(qRound(Parent().scaleToPixelsX(Width())), qRound(Parent().scaleToPixelsY(Height())));
    m_zoomed = on;
    log(QStringLiteral("Zoomed ") + num(on));
    // The new size holds at once: the window reads it straight after.
    const QSize size = on ? zoomedSize() : normalSize();
    // The sizes are in pixels and Move takes the parent's scale units.
    Move(Left(), Top(), Parent().pixelsToScaleX(size.width()), Parent().pixelsToScaleY(size.height()));
    InvalidateControl();
}

void ImagingCtrl::setFiltrationLevel(int16_t level)
{
    // A level below 0 becomes 0 and one above kNoFiltration becomes kNoFiltration; the log shows
    // the level that was asked for.
    m_look.filtration = std::clamp<int16_t>(level, 0, kNoFiltration);
    log(QStringLiteral("FiltrationLevel ") + num(level));
}

void ImagingCtrl::SetColors(int16_t Count, vb::Array<int32_t>& Colors)
{
    // A refused call throws before anything is taken or logged, so the old palette stays whole.
    if (Count != kLevels || Colors.count() < kLevels)
        throw com::Error(5);
    takeColors(Colors.span());
    log(QStringLiteral("SetColors 13"));
}

void ImagingCtrl::takeColors(std::span<const int32_t> colours)
{
    if (colours.size() < size_t(kLevels))
        throw com::Error(9);
    // The top byte is cut off, which leaves the three colour bytes. Entries beyond kLevels are
    // ignored.
    for (int i = 0; i < kLevels; ++i)
        m_look.colors[size_t(i)] = uint32_t(colours[size_t(i)]) & 0x00FFFFFF;
    InvalidateControl();
}

// ---- recording ----------------------------------------------------------------

void ImagingCtrl::updateTimer()
{
    // Both conditions are needed, so whoever changes m_scanning or m_workMode calls this
    // afterwards.
    if (m_scanning && m_workMode == kRecording)
        SetTimer(kScanTimer, kTickMs);
    else
        KillTimer(kScanTimer);
}

void ImagingCtrl::OnTimer(int id)
{
    // A timer event that arrives after PauseScan is dropped here.
    if (id != kScanTimer || !m_scanning)
        return;
    // The window answers a tick with its calls (the echoes' points, the
    // tick's place and trace) before the event returns: what they change is
    // gathered and asked to be repainted once, when the tick is over.
    struct Gathering {
        // The work is in the destructor so that an error thrown by the tick's handlers also ends
        // the gathering; otherwise later changes would pile up without a repaint. The gathered
        // area is emptied before the update, ready for the next tick.
        ImagingCtrl& c;
        ~Gathering()
        {
            c.m_gathering = false;
            const QRegion area = std::exchange(c.m_gathered, QRegion());
            if (!area.isEmpty() && c.widget())
                c.widget()->update(area);
        }
    };
    m_gathering = true;
    Gathering gathering{*this};
    scanTick();
}

// The one way to ask for a partial repaint: within a tick the area is added to the gathered one,
// outside a tick it goes to the widget at once.
void ImagingCtrl::changed(const QRegion& area)
{
    if (m_gathering)
        m_gathered += area;
    else if (widget())
        widget()->update(area);
}

void ImagingCtrl::ResumeScan()
{
    // Resuming outside the recording mode sets the flag alone; the timer starts once the mode is
    // recording.
    m_scanning = true;
    log(QStringLiteral("ResumeScan"));
    updateTimer();
}

void ImagingCtrl::PauseScan()
{
    m_scanning = false;
    log(QStringLiteral("PauseScan"));
    updateTimer();
}

void ImagingCtrl::ClearImage()
{
    // The points hold indexes into the ticks, so they go with them, and the selection goes with
    // the points. The painter forgets its picture because it keeps what it has already drawn.
    recording().clearImage();
    m_placeless = false;
    m_points.clear();
    m_pointTicks.clear();
    m_selected = -1;
    m_painter.forget();
    log(QStringLiteral("ClearImage"));
    InvalidateControl();
}

// Gathers what one new tick changes on screen: its pixel on the track, the key if the tick is
// marked, the probe's mark and the read-out at the old and the new place, and the changed part of
// the trace. `before` is null for the first tick. Whatever else a tick comes to alter on screen
// has to be added here, or it stays stale.
QRegion ImagingCtrl::tickArea(const ViewGeometry& g, const Tick* before, const Tick& now) const
{
    QRegion area;
    if (g.extent().drawable) {
        const View track = g.trackView();
        const QRect trackRect = g.rect(track);
        area += QRect(g.pixel(track, now.l, now.x), QSize(1, 1));
        // A marked tick may bring its mark's key.
        if (tickMark(m_look, now))
            area += keyArea(g);
        if (m_overlay.probeMark) {
            for (const Tick* t : {before, &now})
                if (t)
                    area += probeMarkArea(g, *t);
        }
        // The read-out's text where it was and where it goes.
        if (m_overlay.showCoordinate && widget()) {
            const QRect box = readoutBox(trackRect);
            // The old tick goes first: its text is normally still held from the last call, and the
            // new tick's text is the one left for paint to use.
            for (const Tick* t : {before, &now})
                if (t)
                    area += readoutArea(box, *t).intersected(trackRect);
        }
    }
    if (const std::vector<int16_t>* trace = shownTrace())
        area += m_traceView.changedBy(g.rect(View::AScan), *trace);
    return area;
}

QRect ImagingCtrl::readoutArea(const QRect& box, const Tick& t) const
{
    // Asked for the tick before, then for the new one: the text of each is
    // made and measured once.
    ShownReadout& r = m_shownReadout;
    // The entry is looked up by place, box and font. The text depends on m_placeless as well,
    // which is why forgetReadout is called wherever placelessTick or endPlaceless changes that
    // flag.
    if (r.l != t.l || r.x != t.x || r.box != box || r.font != widget()->font()) {
        r = {t.l, t.x, box, widget()->font(), readoutText(t), {}};
        r.area = m_readout.areaTopRight(r.font, box, r.text);
    }
    return r.area;
}

// A tick without a place. The first of a row repaints the whole control, since the probe's mark
// goes and the read-out turns blank; those that follow change the trace alone.
void ImagingCtrl::placelessTick()
{
    if (m_placeless) {
        traceChanged(false);
        return;
    }
    m_placeless = true;
    forgetReadout();
    InvalidateControl();
}

void ImagingCtrl::endPlaceless()
{
    if (!m_placeless)
        return;
    // The flag changes before the repaint is asked for, and the held text is dropped: the next
    // tick may have the same place as the blank read-out and would otherwise show its blank.
    m_placeless = false;
    forgetReadout();
    InvalidateControl();
}

QString ImagingCtrl::readoutText(const Tick& t) const
{
    // The blank is a space and not an empty text, because paint takes an empty coordinate as one
    // still to be made.
    return m_placeless && m_workMode == kRecording ? QStringLiteral(" ") : coordinateText(t);
}

void ImagingCtrl::addTick(Tick t)
{
    endPlaceless();
    auto& ticks = recording().ticks;
    ticks.push_back(std::move(t));
    // Both pointers are taken after the push, which may have moved the ticks in memory.
    if (widget())
        changed(tickArea(geometry(), ticks.size() > 1 ? &ticks[ticks.size() - 2] : nullptr, ticks.back()));
}

// Repaints for a new trace without a new tick. With `markGone` the area of the mark at the last
// tick is added, so that it is wiped too.
void ImagingCtrl::traceChanged(bool markGone)
{
    if (!widget())
        return;
    const ViewGeometry g = geometry();
    QRegion area;
    if (const std::vector<int16_t>* trace = shownTrace())
        area += m_traceView.changedBy(g.rect(View::AScan), *trace);
    const auto& ticks = recording().ticks;
    if (markGone && g.extent().drawable && !ticks.empty())
        area += probeMarkArea(g, ticks.back());
    changed(area);
}

void ImagingCtrl::addIndication(const Indication& d)
{
    Recording& r = recording();
    // Its tick is the next one recorded: a window hands a tick's echoes before its track point.
    r.indicationTicks.resize(r.indications.size(), kNoTick);
    r.indications.push_back(d);
    r.indicationTicks.push_back(uint32_t(r.ticks.size()));
    if (!widget())
        return;
    const ViewGeometry g = geometry();
    if (!g.extent().drawable)
        return;
    // The indication's dot in each view.
    std::array<QRect, 3> dots;
    size_t i = 0;
    for (const QPoint c : {g.topPixel(d.l, d.x), g.sidePixel(d.l, d.depth), g.endPixel(d.x, d.depth)})
        dots[i++] = QRect(c - QPoint(1, 1), QSize(3, 3));
    changed(gdi::rectsRegion(dots));
}

void ImagingCtrl::redrawAll()
{
    // A plain invalidation would show the kept picture again, still with the old records in it.
    m_painter.forget();
    InvalidateControl();
}

void ImagingCtrl::takeDefectBlock(std::optional<std::vector<Indication>> loaded, std::vector<uint32_t> ticks)
{
    Recording& r = recording();
    // No loaded block empties both lists, so indications of an earlier scan do not stay behind.
    r.indications = loaded ? std::move(*loaded) : std::vector<Indication>{};
    r.indicationTicks = loaded ? std::move(ticks) : std::vector<uint32_t>{};
    recordsLoaded();
}

void ImagingCtrl::recordsLoaded()
{
    m_placeless = false;
    // A point's tick was an index into the ticks that were replaced.
    const Tick* first = recording().ticks.data();
    // Each point is looked up again by its place among the new ticks; −1 marks a point for which
    // there is none.
    for (size_t k = 0; k < m_points.size(); ++k) {
        const Tick* t = tickPainting(float(m_points[k].x()), float(m_points[k].y()));
        m_pointTicks[k] = t ? t - first : -1;
    }
    redrawAll();
}

// Compares squared distances over all ticks, along and across the weld alike. Of equally near
// ticks the first is kept; without ticks the result is null.
const Tick* ImagingCtrl::tickNear(float l, float x) const
{
    const Tick* best = nullptr;
    float bestD = 0;
    for (const Tick& t : recording().ticks) {
        const float d = (t.l - l) * (t.l - l) + (t.x - x) * (t.x - x);
        if (!best || d < bestD) {
            best = &t;
            bestD = d;
        }
    }
    return best;
}

// The tick behind what the operator sees at a place: that of the indication shown there, or else
// the nearest tick. The search is in pixels, so its result depends on the control's present size
// and filtration.
const Tick* ImagingCtrl::tickPainting(float l, float x) const
{
    const Recording& r = recording();
    const ViewGeometry g = geometry();
    if (g.shows(View::Top) && g.extent().drawable) {
        // The indications' 3 x 3 dots over the place's pixel; the strongest the filtration keeps is the one shown.
        const QPoint at = g.topPixel(l, x);
        const Tick* best = nullptr;
        // The lower size wins. With sizes 5, 2 and 2 over the pixel the second 2 is taken; an
        // indication without a tick leaves the best one as it was.
        int16_t bestSize = kLevels;
        for (size_t i = 0; i < r.indications.size(); ++i) {
            const Indication& d = r.indications[i];
            const QPoint c = g.topPixel(d.l, d.x);
            if (std::abs(c.x() - at.x()) > 1 || std::abs(c.y() - at.y()) > 1 || !keeps(m_look.filtration, d.size) ||
                d.size > bestSize) // of equals the last, as the painter shows it
                continue;
            if (const Tick* t = r.tickOf(i)) {
                best = t;
                bestSize = d.size;
            }
        }
        if (best)
            return best;
    }
    return tickNear(l, x);
}

void ImagingCtrl::keepProbe(std::array<float, 12>& probe, float USVelocity, float ProbeDelay, float DisplayDelay,
                            float Range, int16_t AThreshold, int16_t SkipNo, int16_t ProbeAngle, float ProbeFront,
                            int16_t RF, int16_t Mode, float WeldThick, int16_t DacCurve)
{
    // The order of the twelve values is the order of the log line, and whoever reads `probe`
    // relies on it as well. The int16_t values fit a float exactly.
    probe = {USVelocity,        ProbeDelay, DisplayDelay, Range,       float(AThreshold), float(SkipNo),
             float(ProbeAngle), ProbeFront, float(RF),    float(Mode), WeldThick,         float(DacCurve)};
    QStringList values;
    for (float v : probe)
        values << num(v);
    log(QStringLiteral("SetupProbe ") + values.join(u' '));
}

vb::Array<uint8_t> ImagingCtrl::arrayOf(const QByteArray& block)
{
    return vb::Array<uint8_t>::fromVector(std::vector<uint8_t>(block.begin(), block.end()));
}

// Something other than an array, or an array with nothing in it, means no curve and gives an empty
// one. Too few points are an error, and points beyond kDacPoints are left out.
std::vector<int16_t> ImagingCtrl::dacCurve(const vb::Variant& points)
{
    const vb::Array<int16_t> a = points.isArray() ? points.toArray<int16_t>() : vb::Array<int16_t>();
    if (!a.isAllocated() || a.count() == 0)
        return {};
    if (a.count() < kDacPoints)
        throw com::Error(9);
    const auto span = a.span();
    return {span.begin(), span.begin() + kDacPoints};
}

// Takes a plain number or an object with a Value. A failure goes on to the caller, unlike in
// parameterValue, where it becomes −1.
float ImagingCtrl::valueOf(const vb::Variant& v)
{
    if (v.isObject())
        return vb::CSng(com::invoke(v, u"Value", com::CallKind::Get));
    return vb::CSng(v);
}

// For parameters that may be missing: no object, or a Value that cannot be read or converted,
// gives −1.
float ImagingCtrl::parameterValue(const vb::Variant& param)
{
    if (!param.isObject())
        return -1;
    try {
        return vb::CSng(com::invoke(param, u"Value", com::CallKind::Get));
    } catch (const com::Error&) {
        return -1;
    }
}

// Looks the Value property up once, so that later reads skip the late-bound call. The old object
// and property are cleared first: a source that offers no such property must not be read through
// the one before it.
ParameterSource& ParameterSource::operator=(const vb::Variant& source)
{
    source_ = source;
    object_ = nullptr;
    property_ = {};
    QObject* object = nullptr;
    if (source.isObject() && source.toObject())
        object = com::qobjectOf(source.toObject());
    if (!object)
        return *this;
    // The property the late-bound Value reaches: the one of that name, without regard to case.
    const QMetaObject* meta = object->metaObject();
    int found = -1, matches = 0;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (p.isScriptable() && QLatin1StringView(p.name()).compare(QLatin1StringView("Value"), Qt::CaseInsensitive) == 0) {
            found = i;
            ++matches;
        }
    }
    // Two names that differ in case alone would leave open which one is meant, so then, as with no
    // match, value() goes the late-bound way.
    if (matches == 1 && meta->property(found).isReadable()) {
        object_ = object;
        property_ = meta->property(found);
    }
    return *this;
}

float ParameterSource::value() const
{
    // Both ways give −1 on a failure, so the caller cannot tell which one was taken.
    if (!object_)
        return ImagingCtrl::parameterValue(source_);
    try {
        return vb::CSng(com::guard([&] { return com::fromQVariant(property_.read(object_)); }));
    } catch (const com::Error&) {
        return -1;
    }
}

// ---- recovery points ------------------------------------------------------------

bool ImagingCtrl::addRecoveryPoint()
{
    // False, with nothing changed, once the list is full.
    if (m_points.size() >= size_t(kMaxRecoveryPoints))
        return false;
    m_points.emplace_back(m_overlay.cursorL, m_overlay.cursorX);
    // The tick is found as the point is set, on the picture the operator set it on.
    const Tick* t = tickPainting(m_overlay.cursorL, m_overlay.cursorX);
    m_pointTicks.push_back(t ? t - recording().ticks.data() : -1);
    InvalidateControl();
    return true;
}

bool ImagingCtrl::removeLastRecoveryPoint()
{
    if (m_points.empty())
        return false;
    m_points.pop_back();
    m_pointTicks.pop_back();
    // With three points and index 2 selected, two points remain and the selection falls to none; a
    // selection of 0 or 1 stays.
    if (m_selected >= int(m_points.size()))
        m_selected = -1;
    InvalidateControl();
    return true;
}

// Tells whether there was a point to remove.
bool ImagingCtrl::removeRecoveryPoints()
{
    const bool had = !m_points.empty();
    m_points.clear();
    m_pointTicks.clear();
    m_selected = -1;
    InvalidateControl();
    return had;
}

void ImagingCtrl::selectRecoveryPoint(int index)
{
    // An index outside the list clears the selection rather than raising an error.
    m_selected = (index >= 0 && index < int(m_points.size())) ? index : -1;
}

bool ImagingCtrl::hasTraces() const
{
    const auto& ticks = recording().ticks;
    return std::any_of(ticks.begin(), ticks.end(), [](const Tick& t) { return !t.trace.empty(); });
}

com::Ref<com::IPicture> ImagingCtrl::selectedTrace() const
{
    // The empty reference for no selection differs from the picture of an empty trace, which a
    // selected point without a tick gets.
    return m_selected < 0 ? com::Ref<com::IPicture>() : com::makePicture(pointTrace(m_selected));
}

const Tick* ImagingCtrl::pointTick(int k) const
{
    if (k < 0 || k >= int(m_points.size()))
        return nullptr;
    const auto& ticks = recording().ticks;
    // The tick noted with the point goes first, since the nearest one by place may be another than
    // the tick whose indication was shown. The nearest serves where no valid index is held.
    const qsizetype i = size_t(k) < m_pointTicks.size() ? m_pointTicks[size_t(k)] : -1;
    if (i >= 0 && i < qsizetype(ticks.size()))
        return &ticks[size_t(i)];
    const QPointF p = m_points[size_t(k)];
    return tickNear(float(p.x()), float(p.y()));
}

QImage ImagingCtrl::pointTrace(int k) const
{
    if (k < 0 || k >= int(m_points.size()))
        return {};
    const Tick* t = pointTick(k);
    // A point without a tick gets an image of the usual size with no trace in it; an index outside
    // the list gets a null image.
    return traceImage(t ? t->trace : std::vector<int16_t>{}, QSize(200, 196));
}

QString ImagingCtrl::selectedCaption() const { return pointCaption(m_selected); }

QString ImagingCtrl::pointCaption(int k) const
{
    if (k < 0 || k >= int(m_points.size()))
        return {};
    const QPointF p = m_points[size_t(k)];
    // Points are counted from 1 for the operator: index 0 at 12.5 and −3 reads "Point 1: L = 12.5,
    // X = -3.0".
    return QStringLiteral("Point %1: ").arg(k + 1) + placeText(float(p.x()), float(p.y()));
}

QString ImagingCtrl::selectedText() const
{
    if (m_selected < 0)
        return {};
    const Tick* t = pointTick(m_selected);
    if (!t)
        return QStringLiteral("No A-scan recorded.");
    return QStringLiteral("A-scan of the tick at %1; level %2; %3 points.")
        .arg(placeText(t->l, t->x))
        .arg(t->level)
        .arg(t->trace.size());
}

// The result is a view into `data` and not a copy, so the array must outlive it.
std::optional<QByteArrayView> ImagingCtrl::blockOf(const vb::Array<uint8_t>& data, int32_t size)
{
    if (!data.isAllocated())
        return std::nullopt;
    return blockOf(data.span(), size);
}

std::optional<QByteArrayView> ImagingCtrl::blockOf(std::span<const uint8_t> data, int32_t size)
{
    // The array may be longer than the block: of 100 bytes with size 80 the first 80 are given.
    // Size 120, 0 or a negative size gives nothing.
    if (size <= 0 || size_t(size) > data.size())
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char*>(data.data()), size);
}

// ---- stored scan --------------------------------------------------------------

void ImagingCtrl::Redraw()
{
    log(QStringLiteral("Redraw"));
    // The painter's kept picture stays; redrawAll is the call for records that were replaced.
    InvalidateControl();
}

void ImagingCtrl::Profile(int32_t Mode)
{
    // Each mode other than 0 becomes 1. With 0 cursorMoved reports the place along and across the
    // weld, with 1 the depth.
    m_overlay.profile = Mode == 0 ? 0 : 1;
    log(QStringLiteral("Profile ") + num(Mode));
    InvalidateControl();
}

void ImagingCtrl::endProfiling()
{
    // Without a running profile nothing is raised, which also ends the round trip when the window
    // answers with ProfilingOff.
    if (!m_overlay.profile)
        return;
    const int mode = *m_overlay.profile;
    m_overlay.profile.reset();
    InvalidateControl();
    // Reset first: the window answers with ProfilingOff, which then has nothing to end.
    profilingEnded(mode);
}

void ImagingCtrl::ProfilingOff()
{
    log(QStringLiteral("ProfilingOff"));
    endProfiling();
}

void ImagingCtrl::Measure(int32_t Kind)
{
    log(QStringLiteral("Measure ") + num(Kind));
    if (Kind < 0 || Kind > 2)
        return;
    m_overlay.measureKind = Kind;
    m_overlay.measurePoints.clear();
    // The start of a measurement is told as kind + 3, so Measure 2 raises 5, apart from the 0 to 2
    // that takeMeasurePoint raises for the points. A kind outside 0 to 2 is logged and leaves a
    // running measurement alone.
    measureEvent(Kind + 3, 0, 0);
    InvalidateControl();
}

void ImagingCtrl::ZoomView(int32_t View)
{
    log(QStringLiteral("ZoomView ") + num(View));
    // The view chosen here is the one Ctrl+P hands to PrintPage.
    m_zoomView = std::clamp<int32_t>(View, 0, 3);
    InvalidateControl();
}

// Draws the control for the screen and for images. `screen` is given by OnDraw alone: it allows
// the kept trace view and the measured read-out to be used, which belong to the widget's size and
// font. Without it everything is drawn anew over the picture.
void ImagingCtrl::paint(QPainter& p, const ViewGeometry& g, ScanPainter& painter, const QRegion& area,
                        TraceView* screen) const
{
    const QImage& picture =
        painter.picture(g, m_look, recording(), [this](QPainter& q, const ViewGeometry& at) { drawBackdrop(q, at); });
    // A copy, since this paint hides or replaces parts of the overlay that must still be there at
    // the next one.
    Overlay o = m_overlay;
    o.probeMark = o.probeMark && !m_placeless;
    o.trace = shownTrace();
    o.recoveryPoints = &m_points;
    if (screen) {
        o.readout = &m_readout;
        o.area = &area;
        const auto& ticks = recording().ticks;
        // The held text is used if it was made for the last tick's place; otherwise it is made
        // below.
        if (!ticks.empty() && ticks.back().l == m_shownReadout.l && ticks.back().x == m_shownReadout.x)
            o.coordinate = m_shownReadout.text;
    }
    if (o.coordinate.isEmpty() && o.showCoordinate && !recording().ticks.empty())
        o.coordinate = readoutText(recording().ticks.back());
    // The A-scan view comes with its trace drawn in, the rest from the
    // picture, white where the picture does not reach. Where the painter
    // writes into an RGB32 picture with no more than a shift (a window's
    // backing store), each rectangle of the area is copied into its pixels,
    // as drawing the opaque picture there puts them; elsewhere each is drawn
    // under its own clip: under the clip of a paint of many rectangles the
    // painter copies far slower.
    const std::optional<gdi::DirectTarget> direct = gdi::directTarget(p);
    // `origin` is where the source image's corner lies in the control: with an origin of (400, 10)
    // the rectangle at (410, 30) is read from (10, 20).
    const auto copy = [&p, &direct](const QRegion& part, const QImage& from, QPoint origin) {
        for (const QRect& r : part) {
            if (direct && gdi::copyInto(*direct, r, from, r.topLeft() - origin))
                continue;
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
            p.drawImage(r.topLeft(), from, r.translated(-origin));
            p.restore();
        }
    };
    QRegion fromPicture = area & picture.rect();
    const QRect ascan = g.rect(View::AScan);
    if (o.trace && !area.intersects(ascan)) {
        o.trace = nullptr; // nothing of it is repainted
    } else if (o.trace && screen) {
        // If the kept view cannot be had, o.trace stays set and drawOverlay draws the trace
        // itself. If it can, its area is taken out of the picture's share, or the copy below would
        // cover the trace again.
        if (const QImage* view = screen->show(picture, painter.wholeDraws(), ascan, *o.trace, kTraceColour)) {
            copy(area & ascan, *view, ascan.topLeft());
            fromPicture -= ascan;
            o.trace = nullptr;
        }
    }
    // The widget is marked as painting all its pixels, so what the picture does not reach must be
    // filled here.
    for (const QRect& r : area - picture.rect())
        p.fillRect(r, Qt::white);
    copy(fromPicture, picture, QPoint(0, 0));
    drawOverlay(p, g, recording(), o);
    drawOver(p, g);
}

QImage ImagingCtrl::viewImage() const
{
    const QSize size = widget() ? widget()->size() : normalSize();
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // In the font the screen's texts have.
    if (widget())
        p.setFont(widget()->font());
    // The geometry is the screen's own, so the shared painter's kept picture serves here as well.
    paint(p, geometry(), m_painter, img.rect(), nullptr);
    return img;
}

QImage ImagingCtrl::imageAt(QSize size) const
{
    // A painter cannot begin on an empty image, so a size of 0 by 0 still gets one pixel.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    // A painter of its own, so that another size does not displace the picture kept for the
    // screen.
    ScanPainter painter;
    QPainter p(&img);
    paint(p, layout(size), painter, img.rect(), nullptr);
    return img;
}

void ImagingCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    // The region can be much smaller than its bounds: a tick's few small areas may lie far apart.
    paint(p, geometry(), m_painter, paintRegion() & bounds, &m_traceView);
}

QSize ImagingCtrl::printView(int32_t hDC)
{
    const QImage view = viewImage();
    // Without a device context nothing is printed and the caller just learns the view's size in
    // pixels.
    if (hDC == 0)
        return view.size();
    // The view fills the surface the device context names.
    if (!forms::drawOnDC(hDC, [&](QPainter& p, const QSize& size) { p.drawImage(QRect(QPoint(0, 0), size), view); }))
        throw com::Error(5);
    return view.size();
}

// ---- the operator ---------------------------------------------------------------

void ImagingCtrl::raiseModeChanged(int32_t mode)
{
    // Kept so that Ctrl+M knows which mode follows, and set before the event so that a handler
    // meets the new value.
    m_mode = mode;
    emit ModeChanged(mode);
}

void ImagingCtrl::raisePrintPage(int32_t view, int32_t flag) { emit PrintPage(view, flag); }

void ImagingCtrl::cursorMoved()
{
    InvalidateControl();
    // Without a profile neither comparison holds, and the move is shown without an event.
    if (m_overlay.profile == 0)
        cursorEvent(0, m_overlay.cursorL, m_overlay.cursorX);
    else if (m_overlay.profile == 1)
        cursorEvent(1, m_overlay.cursorDepth, 0);
}

// A view shows two of the three coordinates, so a click sets those and leaves the third as it was.
// The A-scan view, and places outside the views, do not move the cursor.
void ImagingCtrl::pointAt(QPoint px)
{
    const ViewGeometry g = geometry();
    const std::optional<View> v = g.viewAt(px);
    if (!v || *v == View::AScan)
        return;
    const QPointF at = g.at(*v, px);
    Overlay& o = m_overlay;
    switch (*v) {
    case View::Side:
        o.cursorL = float(at.x());
        o.cursorDepth = float(at.y());
        break;
    case View::End:
        o.cursorX = float(at.x());
        o.cursorDepth = float(at.y());
        break;
    default:
        o.cursorL = float(at.x());
        o.cursorX = float(at.y());
        break;
    }
    cursorMoved();
}

void ImagingCtrl::takeMeasurePoint()
{
    Overlay& o = m_overlay;
    if (!o.measureKind)
        return;
    const int kind = *o.measureKind;
    const float value = measuredValue(kind);
    // One point already there makes this the second; with none or two a new pair begins.
    const int second = o.measurePoints.size() == 1 ? 1 : 0;
    if (second == 0)
        o.measurePoints.clear();
    o.measurePoints.emplace_back(o.cursorL, kind == 2 ? o.cursorDepth : o.cursorX);
    // The event comes while the kind is still set. After the second point the kind is cleared, but
    // both points stay to be drawn.
    measureEvent(kind, second, value);
    if (second)
        o.measureKind.reset(); // two points make a measurement
    InvalidateControl();
}

float ImagingCtrl::measuredValue(int32_t kind) const
{
    const Overlay& o = m_overlay;
    return kind == 0 ? o.cursorL : kind == 1 ? o.cursorX : o.cursorDepth;
}

QString ImagingCtrl::placeText(float l, float x) const
{
    return QStringLiteral("L = %1, X = %2").arg(l, 0, 'f', 1).arg(x, 0, 'f', 1);
}

void ImagingCtrl::OnMousePress(QMouseEvent* e)
{
    // Placing the cursor needs an active control, the left button and a stored scan. The other
    // mouse handlers rely on m_dragging, which is set here alone.
    if (!m_active || e->button() != Qt::LeftButton || m_workMode != kStoredScan)
        return;
    m_dragging = true;
    pointAt(e->position().toPoint());
}

void ImagingCtrl::OnMouseMove(QMouseEvent* e)
{
    if (m_dragging && m_active)
        pointAt(e->position().toPoint());
}

void ImagingCtrl::OnMouseRelease(QMouseEvent* e)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The point is taken on release, so the operator can drag the cursor to its place first.
    if (m_overlay.measureKind)
        takeMeasurePoint();
}

// Setting keyCode to 0 marks the key as used; a key nobody wants keeps its code. viewKey is asked
// before all else, so it can take over even the arrows, while operatorKey is asked for Escape and
// the keys without a fixed meaning.
void ImagingCtrl::keyDown(int& keyCode, int shift)
{
    if (!m_active)
        return;
    if (viewKey(keyCode, shift)) {
        keyCode = 0;
        return;
    }
    const ViewGeometry g = geometry();
    // A weld 500 long and 20 thick, seen from −30 to 30 across, gives steps of 2.5, 0.4 and 0.6.
    const float stepL = g.lMax() / 200, stepX = (g.xMax() - g.xMin()) / 100, stepD = g.thickness() / 50;
    const bool ctrl = shift & forms::vbCtrlMask;
    Overlay& o = m_overlay;
    // Up and Down move the depth while a depth profile or a depth measurement runs, and the place
    // across the weld otherwise.
    const bool depthFirst = o.profile == 1 || o.measureKind == 2;
    switch (keyCode) {
    case forms::vbKeyLeft: o.cursorL -= stepL; break;
    case forms::vbKeyRight: o.cursorL += stepL; break;
    case forms::vbKeyUp: (depthFirst ? o.cursorDepth : o.cursorX) -= depthFirst ? stepD : stepX; break;
    case forms::vbKeyDown: (depthFirst ? o.cursorDepth : o.cursorX) += depthFirst ? stepD : stepX; break;
    case forms::vbKeyReturn: takeMeasurePoint(); keyCode = 0; return;
    case forms::vbKeyEscape:
        // Escape ends a running profile before a derived control gets to see it.
        if (o.profile) {
            endProfiling();
            keyCode = 0;
        } else if (operatorKey(keyCode, shift)) {
            keyCode = 0;
        }
        return;
    default:
        if (operatorKey(keyCode, shift)) {
            keyCode = 0;
        } else if (ctrl && keyCode == 'P') {
            raisePrintPage(m_zoomView, 0);
            keyCode = 0;
        } else if (ctrl && keyCode == 'M') {
            // The modes go round: 0, 1, 2 and back to 0.
            raiseModeChanged((m_mode + 1) % 3);
            keyCode = 0;
        }
        return;
    }
    keyCode = 0;
    // std::clamp needs its lower bound not above the upper one, hence the guard against a negative
    // length or thickness here, and the ordering of the bounds across the weld, which may run
    // either way.
    o.cursorL = std::clamp(o.cursorL, 0.0f, std::max(g.lMax(), 0.0f));
    o.cursorX = std::clamp(o.cursorX, std::min(g.xMin(), g.xMax()), std::max(g.xMin(), g.xMax()));
    o.cursorDepth = std::clamp(o.cursorDepth, 0.0f, std::max(g.thickness(), 0.0f));
    cursorMoved();
}

} // namespace volumeimaging

#include "moc_imagingctrl.cpp"
#include "moc_calllogctrl.cpp"
