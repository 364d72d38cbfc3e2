/*
 * Holds one loaded scan and turns it into a processed map with marks, a cursor and snapshots.
 * Loading fills m_scan; reprocess() derives m_processed from it and m_state.processing, and the
 * drawing code reads both, so a change to the scan, settings, gain, rows or flip needs
 * reprocess(), while zoom, linearisation and display changes need a repaint only. A tool opens
 * through openTool, its panel's keys come back through panelKey, and take() applies the cursor's
 * place according to the open tool. Changes are written to the call log and emitted as signals. A
 * snapshot copies m_state whole, and m_selected redirects the view getters to it without touching
 * the map itself.
 */
#include "tofdppctrl.h"

#include <forms/form.h>
#include <forms/handles.h>
#include <system/codepage.h>
#include <system/paths.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tofd {

namespace {
const QSize kDesignSize{420, 320};
const QSize kAScanSize{200, 160};
// One decimal, for the texts people read: 22.46 becomes "22.5".
QString fixed(float v) { return QString::number(double(v), 'f', 1); }
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

TofdPPCtrl::TofdPPCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container), ControlWithObject(*this)
{
}

// The panel's key callback holds a pointer to this control, so an open panel must go with it. If
// the panel was destroyed earlier, the QPointer reads null and the delete does nothing.
TofdPPCtrl::~TofdPPCtrl() { delete m_panel.data(); }

void TofdPPCtrl::InitProperties()
{
    if (widget())
        widget()->resize(kDesignSize);
}

// Without a widget the design size stands in, so the map picture and the cursor's column steps can
// still be worked out.
QSize TofdPPCtrl::mapSize() const { return widget() ? widget()->size() : kDesignSize; }

// m_selected counts from 1, with 0 for the current map: 2 reads m_snapshots[1]. The index is not
// checked here, so whatever shortens m_snapshots must also bring m_selected back into range, as
// clearMap and SnapshotDelete do.
const MapState& TofdPPCtrl::view() const
{
    return m_selected == 0 ? m_state : m_snapshots[size_t(m_selected - 1)].state;
}

// Rebuilds m_processed from the untouched scan, so repeated calls do not pile one processing on
// another. A previewed gain replaces the stored one in the local copy only; m_state keeps the
// accepted gain, and dropping the preview followed by another call brings it back.
void TofdPPCtrl::reprocess()
{
    Processing p = m_state.processing;
    if (m_preview)
        p.gainDb = *m_preview;
    m_processed = process(m_scan, p);
    InvalidateControl();
}

// Returns to the state before a load, apart from the display choices, which stay. The panel is
// closed directly and not through its Close key, so no RecoverEnded or ReadoutsCleared is raised
// from here. The final reprocess() runs on the empty scan so that m_processed does not keep the
// old traces.
void TofdPPCtrl::clearMap()
{
    closePanel();
    m_pending.reset();
    m_preview.reset();
    m_scan = {};
    m_loaded = false;
    m_state = {};
    m_snapshots.clear();
    m_selected = 0;
    m_cursorTrace = m_cursorSample = 0;
    reprocess();
}

void TofdPPCtrl::raiseProcessingChanged()
{
    const Processing& p = m_state.processing;
    const bool valid = p.settings.valid(m_scan.setup);
    raised(QStringLiteral("ProcessingChanged %1 %2 %3 %4")
               .arg(flag(p.linearized), flag(p.straightenRow >= 0), flag(p.lateralRow >= 0), flag(valid)));
    emit ProcessingChanged(p.linearized, p.straightenRow >= 0, p.lateralRow >= 0, valid);
}

// ---- loading and settings -----------------------------------------------------

int16_t TofdPPCtrl::LoadFromFile(QString& FileName)
{
    log(QStringLiteral("LoadFromFile ") + FileName);
    return load(FileName, 0);
}

int16_t TofdPPCtrl::LoadFromFile(QString& FileName, int32_t& Offset)
{
    log(QStringLiteral("LoadFromFile %1 %2").arg(FileName).arg(Offset));
    // Offset counts from 1, so 101 starts reading at byte 100. A value below 1 still clears the
    // map before answering Damaged, as a failed load from a path does.
    return Offset >= 1 ? load(FileName, qint64(Offset) - 1) : (clearMap(), int16_t(Damaged));
}

// The old map is dropped before the path is even looked at, so Missing, Damaged or a negative
// forced result leaves an empty map and not the previous scan.
int16_t TofdPPCtrl::load(const QString& FileName, qint64 from)
{
    clearMap();
    // Opened for reading only: a missing path is never created.
    const QString path = sys::hostPath(FileName);
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Missing;
    // Read where the scan lies in the file, through a mapping of its pages:
    // a full scan is tens of megabytes.
    const qint64 size = file.size() - from;
    // A start beyond the end of the file gives a negative size: byte 200 of a file of 150 bytes
    // gives -50. A start exactly at the end gives 0 and is left to readFile to judge.
    if (size < 0)
        return Damaged;
    // An empty rest is not mapped, and mapping can fail on some files; both cases go on to the
    // plain read below.
    uchar* mapped = size > 0 ? file.map(from, size) : nullptr;
    std::optional<Scan> scan;
    if (mapped) {
        scan = readFile(QByteArrayView(mapped, size));
        // The mapped bytes are gone after this call, so the scan that readFile returns must not
        // point into them.
        file.unmap(mapped);
    } else if (file.seek(from)) {
        scan = readFile(file.readAll());
    }
    if (!scan)
        return Damaged;
    if (m_forcedResult && *m_forcedResult < 0)
        return *m_forcedResult;
    // From here on the load counts as done. The settings start from those stored with the scan,
    // and the cursor starts in the middle: 400 traces and 512 points put it at trace 200, sample
    // 256.
    m_scan = std::move(*scan);
    m_loaded = true;
    m_state.processing.settings = {m_scan.setup.base, m_scan.setup.velocity, m_scan.setup.probeDelay};
    m_display.palette = m_scan.palette;
    m_cursorTrace = int32_t(m_scan.traces.size() / 2);
    m_cursorSample = m_scan.setup.points / 2;
    reprocess();
    const bool valid = m_state.processing.settings.valid(m_scan.setup);
    // CheckSettings still means a loaded map, but one whose settings do not allow linearisation.
    // In that case ProcessingChanged is not raised below, so the caller has the returned value to
    // go by.
    const int16_t result = m_forcedResult ? *m_forcedResult : int16_t(valid ? Loaded : CheckSettings);
    // A length needs a scan that moved.
    const bool lengthAllowed = !m_processed.positions.empty()
                               && m_processed.positions.front() != m_processed.positions.back();
    raised(QStringLiteral("LengthMeasureAllowed ") + flag(lengthAllowed));
    emit LengthMeasureAllowed(lengthAllowed);
    if (result == Loaded)
        raiseProcessingChanged();
    return result;
}

bool TofdPPCtrl::ApplySettings(float& Base, float& Velocity, float& ProbeDelay)
{
    log(QStringLiteral("ApplySettings %1 %2 %3").arg(num(Base), num(Velocity), num(ProbeDelay)));
    const Settings k{Base, Velocity, ProbeDelay};
    // Settings that allow no linearisation are refused; the map keeps its own.
    if (!k.valid(m_scan.setup))
        return false;
    m_state.processing.settings = k;
    reprocess();
    return true;
}

int16_t TofdPPCtrl::ReportLength() const
{
    if (m_processed.positions.empty())
        return 0;
    return int16_t(std::lround(m_processed.positions.back() - m_processed.positions.front()));
}

int16_t TofdPPCtrl::ScanStep() const
{
    // A scan that never moved was taken by time: its length is its duration.
    if (m_processed.positions.empty() || m_processed.positions.front() != m_processed.positions.back())
        return 0;
    // Whole seconds, rounded: 90500 ms gives 91. A scan whose first and last positions differ
    // answered 0 above.
    return int16_t(std::lround(double(m_scan.durationMs) / 1000));
}

QString TofdPPCtrl::ScanLength() const
{
    if (m_processed.positions.empty())
        return {};
    return fixed(std::fabs(m_processed.positions.back() - m_processed.positions.front())) + unit();
}

QString TofdPPCtrl::Comments() const { return sys::fromAnsi(m_scan.comments, m_scan.commentCharset); }

// ---- display ------------------------------------------------------------------

void TofdPPCtrl::setRectified(bool on)
{
    m_display.rectified = on;
    log(QStringLiteral("Rectified ") + flag(on));
    InvalidateControl();
}

void TofdPPCtrl::setPalette(int16_t palette)
{
    m_display.palette = palette != 0 ? 1 : 0;
    log(QStringLiteral("Palette %1").arg(palette));
    InvalidateControl();
}

// The choice waits in m_logic, which the getter reports, and reaches the picture when ApplyDisplay
// copies it to m_display. Values other than Negative and Positive are logged and otherwise
// ignored.
void TofdPPCtrl::setLogic(int16_t logic)
{
    log(QStringLiteral("Logic %1").arg(logic));
    if (logic == Negative || logic == Positive)
        m_logic = logic;
}

// Waits for ApplyDisplay in the same way as the logic; values outside Natural to Sharp leave the
// old choice standing.
void TofdPPCtrl::setContrast(int16_t contrast)
{
    log(QStringLiteral("Contrast %1").arg(contrast));
    if (contrast >= Natural && contrast <= Sharp)
        m_contrast = contrast;
}

// Resets the waiting and the shown values together, so the defaults appear without ApplyDisplay
// and no earlier waiting choice can come back with the next one. Show is only logged.
void TofdPPCtrl::InitDisplay(int16_t Show)
{
    log(QStringLiteral("InitDisplay %1").arg(Show));
    m_logic = m_display.logic = Positive;
    m_contrast = m_display.contrast = Natural;
    InvalidateControl();
}

void TofdPPCtrl::ApplyDisplay(int16_t Redraw)
{
    log(QStringLiteral("ApplyDisplay %1").arg(Redraw));
    // Logic and contrast show from here on.
    m_display.logic = m_logic;
    m_display.contrast = m_contrast;
    InvalidateControl();
}

// Zoom is applied while drawing, so a repaint is enough. An index outside 0 to kZoomMax keeps the
// current zoom.
void TofdPPCtrl::setZoomIndex(int16_t option)
{
    log(QStringLiteral("ZoomIndex %1").arg(option));
    if (option >= 0 && option <= kZoomMax)
        m_state.processing.zoom = option;
    InvalidateControl();
}

// Shows the map at a trial gain without storing it. The trial ends when the Gain tool takes a
// value, when panelKey handles Close, or when the map is cleared.
void TofdPPCtrl::setTmpGainChange(float db)
{
    log(QStringLiteral("TmpGainChange ") + num(db));
    m_preview = db;
    reprocess();
}

QImage TofdPPCtrl::mapImage() const
{
    Processing p = m_state.processing;
    QImage img = drawMap(m_scan, m_processed, p, m_display, mapSize());
    if (m_processed.positions.empty())
        return img;
    // The marks are part of the map's picture.
    const MapFrame frame(m_scan, m_processed, p, img.size());
    // Marks keep positions, not trace numbers, so each is placed at the trace nearest to it. With
    // positions 0, 0, 1, 2 a mark at 1.2 lands on the third trace; among equally near ones the
    // first wins.
    const auto column = [&](float position) {
        const auto& ps = m_processed.positions;
        const auto it = std::min_element(ps.begin(), ps.end(), [&](float a, float b) {
            return std::fabs(a - position) < std::fabs(b - position);
        });
        return frame.columnOf(int(it - ps.begin()));
    };
    const auto row = [&](float time) { return frame.rowOf(timeToSample(m_scan.setup, time)); };
    QPainter painter(&img);
    painter.setPen(QColor(255, 0, 255));
    for (const Mark& m : m_state.marks) {
        // A length shows as one full-height line for each end that is set; a height shows as a
        // small cross at each point that has a time. The value -1 stands for an end or time not
        // set, hence the checks against 0.
        if (m.kind == LengthMeasure) {
            for (float at : {m.start, m.end})
                if (at >= 0) {
                    const int x = column(at);
                    painter.drawLine(x, 0, x, img.height() - 1);
                }
        } else {
            for (const auto& [at, t] : {std::pair{m.start, m.time1}, std::pair{m.end >= 0 ? m.end : m.start, m.time2}}) {
                if (t < 0)
                    continue;
                const int x = column(at), y = row(t);
                painter.drawLine(x - 4, y, x + 4, y);
                painter.drawLine(x, y - 4, x, y + 4);
            }
        }
    }
    return img;
}

com::Ref<com::IPicture> TofdPPCtrl::MapPicture() const { return com::makePicture(mapImage()); }

// The cursor is drawn here and not in mapImage(), which keeps it out of MapPicture and out of the
// snapshots.
void TofdPPCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.drawImage(bounds.topLeft(), mapImage());
    if (m_tool == Tool::None || m_processed.positions.empty())
        return;
    // The tool's cursor.
    const MapFrame frame(m_scan, m_processed, m_state.processing, bounds.size());
    const int x = frame.columnOf(m_cursorTrace), y = frame.rowOf(float(m_cursorSample));
    p.setPen(QColor(0, 0, 255));
    p.drawLine(bounds.left() + x, bounds.top(), bounds.left() + x, bounds.bottom());
    p.drawLine(bounds.left(), bounds.top() + y, bounds.right(), bounds.top() + y);
}

// ---- tools --------------------------------------------------------------------

bool TofdPPCtrl::openTool(Tool tool, int32_t hWnd, int16_t x, int16_t y, const QString& title)
{
    // With nothing to work on, only the warning goes out; this check comes before the open tool is
    // ended.
    if (!m_loaded || m_scan.traces.empty()) {
        raised(QStringLiteral("WarningRaised"));
        emit WarningRaised();
        return false;
    }
    // One tool at a time: the one open ends first.
    panelKey(PanelKey::Close);
    QWidget* host = forms::windowFromHWnd(hWnd);
    if (!host) {
        // No window named: the window says where the panel goes.
        int32_t h = hWnd;
        int16_t px = x, py = y;
        if (tool == Tool::Recovery)
            emit RecoverWindowPlace(h, px, py);
        else
            emit ToolWindowPlace(h, px, py);
        // Logged after the emit because the handler receives the handle and place by reference and
        // may change them; the line then shows what was answered.
        raised(QStringLiteral("%1 %2 %3 %4")
                   .arg(tool == Tool::Recovery ? QStringLiteral("RecoverWindowPlace") : QStringLiteral("ToolWindowPlace"))
                   .arg(h)
                   .arg(px)
                   .arg(py));
        host = forms::windowFromHWnd(h);
        x = px;
        y = py;
    }
    if (!host)
        host = forms::windowFromHWnd(forms::hWndOf(Parent()));
    m_panel = new ToolPanel(host, title, [this](PanelKey k) { panelKey(k); });
    m_panel->move(x, y);
    m_panel->show();
    m_panel->raise();
    m_tool = tool;
    InvalidateControl();
    return true;
}

// This also resets m_tool, so a caller that still needs to know which tool was open must read it
// first, as panelKey does. A pending point and a previewed gain are left alone; ending those is
// the Close key's work.
void TofdPPCtrl::closePanel()
{
    if (m_panel) {
        // Not deleted at once: the panel may be inside its own key's click.
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
    m_tool = Tool::None;
    InvalidateControl();
}

void TofdPPCtrl::panelKey(PanelKey key)
{
    const int32_t traces = int32_t(m_processed.positions.size());
    // A key press moves the cursor by a hundredth of the trace, and by one sample at least: 512
    // points give 5, and 60 points give 1 where the division alone would give 0.
    const int32_t step = std::max(1, m_scan.setup.points / 100);
    switch (key) {
    case PanelKey::Left:
    case PanelKey::Right:
        m_cursorTrace = traceBeside(std::clamp(m_cursorTrace, 0, std::max(0, traces - 1)), key == PanelKey::Left ? -1 : 1);
        if (m_tool == Tool::Recovery)
            recoverAtCursor();
        InvalidateControl();
        break;
    case PanelKey::Up:
    case PanelKey::Down:
        m_cursorSample = std::clamp(m_cursorSample + (key == PanelKey::Up ? -step : step), 0,
                                    std::max(0, m_scan.setup.points - 1));
        InvalidateControl();
        break;
    case PanelKey::Take: take(); break;
    case PanelKey::Print: printLast(); break;
    // The full ending of a tool, also used by openTool, FlipHorizontal and SnapshotRestore. It can
    // run with no tool open, where it still drops a trial gain. A half-made measurement loses its
    // first point, which ReadoutsCleared reports.
    case PanelKey::Close: {
        const Tool was = m_tool;
        closePanel();
        if (was == Tool::Recovery) {
            raised(QStringLiteral("RecoverEnded"));
            emit RecoverEnded();
        }
        if (m_pending) {
            m_pending.reset();
            raised(QStringLiteral("ReadoutsCleared"));
            emit ReadoutsCleared();
        }
        if (m_preview) {
            m_preview.reset();
            reprocess();
        }
        break;
    }
    }
}

// Answers -1, the value used for a missing position, when the cursor stands beyond the traces, as
// on an empty map.
float TofdPPCtrl::cursorPosition() const
{
    return m_cursorTrace < int32_t(m_processed.positions.size()) ? m_processed.positions[size_t(m_cursorTrace)] : -1;
}

int32_t TofdPPCtrl::traceBeside(int32_t from, int direction) const
{
    const int32_t n = int32_t(m_processed.positions.size());
    if (from < 0 || from >= n)
        return std::clamp(from, 0, std::max(0, n - 1));
    const MapFrame frame(m_scan, m_processed, m_state.processing, mapSize());
    const int here = frame.columnOf(from);
    // The nearest column beyond this one in that direction, then its first trace.
    int next = -1;
    for (int32_t t = 0; t < n; ++t) {
        const int c = frame.columnOf(t);
        // Multiplying by direction lets one test serve both ways: the first part asks whether the
        // column lies beyond the cursor, the second whether it is nearer than the best so far.
        // From column 10 going left, column 7 is taken first; then 9 replaces it, since (9 - 7) *
        // -1 is below 0.
        if ((c - here) * direction > 0 && (next < 0 || (c - next) * direction < 0))
            next = c;
    }
    // No column lies further that way, so the cursor stays where it is.
    if (next < 0)
        return from;
    for (int32_t t = 0; t < n; ++t)
        if (frame.columnOf(t) == next)
            return t;
    return from;
}

// Runs when the Recovery tool opens, on each sideways step and on Take. It stores the trace in
// m_state, so the snapshots, AScanPicture and PrintPoint all follow the last one shown.
void TofdPPCtrl::recoverAtCursor()
{
    m_state.recoveredTrace = m_cursorTrace;
    m_state.recoveredPosition = cursorPosition();
    // The recovered A-scan shows in the tool's panel, under its keys, as the report prints it.
    if (m_panel && m_cursorTrace >= 0 && size_t(m_cursorTrace) < m_processed.traceCount())
        m_panel->showPicture(aScanPicture(m_processed.trace(size_t(m_cursorTrace)), kAScanSize));
    raised(QStringLiteral("RecoverReadout ") + num(m_state.recoveredPosition));
    emit RecoverReadout(m_state.recoveredPosition);
}

// Applies the cursor's place for the open tool. The tools that change the processing store the
// value, close the panel and reprocess before they raise their event, so a handler that reads the
// control back finds the new map.
void TofdPPCtrl::take()
{
    Processing& p = m_state.processing;
    const float time = sampleTime(m_scan.setup, float(m_cursorSample));
    switch (m_tool) {
    case Tool::None: break;
    case Tool::Lateral:
        p.lateralRow = m_cursorSample;
        closePanel();
        reprocess();
        raised(QStringLiteral("LateralWaveChanged"));
        emit LateralWaveChanged();
        break;
    case Tool::Straighten:
        p.straightenRow = m_cursorSample;
        closePanel();
        reprocess();
        raised(QStringLiteral("StraighteningChanged"));
        emit StraighteningChanged();
        break;
    case Tool::Gain: {
        // The handler gets the shown gain by reference and may replace it or answer
        // kGainCancelled. With 6 dB stored, an answer of 9 is stored and raises GainChanged, while
        // 6 changes nothing. The trial gain has to go before reprocess(), which would otherwise
        // use it in place of the new value.
        float gain = TmpGainChange();
        emit GainChangeRequest(gain);
        raised(QStringLiteral("GainChangeRequest ") + num(gain));
        m_preview.reset();
        closePanel();
        const bool changed = gain != kGainCancelled && gain != p.gainDb;
        if (changed)
            p.gainDb = gain;
        reprocess();
        if (changed) {
            raised(QStringLiteral("GainChanged"));
            emit GainChanged();
        }
        break;
    }
    case Tool::Recovery: recoverAtCursor(); break;
    case Tool::Mark: {
        // The zero line is the lateral wave: the probe delay follows from its time.
        closePanel();
        // The time of depth 0 less the present delay is the travel time of the lateral wave; what
        // remains of the cursor's time is the new delay. With the cursor at 14, depth 0 at 12 and
        // a delay of 2, the travel time is 10 and the new delay 4. Settings that would not be
        // valid are not stored, and SettingsWarning is reported.
        Settings k = p.settings;
        const float delay = k.velocity > 0 ? time - (timeOfDepth(m_scan.setup, k, 0) - k.probeDelay) : -1;
        int16_t result = SettingsWarning;
        if (Settings{k.base, k.velocity, delay}.valid(m_scan.setup)) {
            p.settings.probeDelay = delay;
            reprocess();
            result = p.settings.valid(m_scan.setup) ? Loaded : CheckSettings;
        }
        raised(QStringLiteral("SettingsChecked %1").arg(result));
        emit SettingsChecked(result);
        break;
    }
    case Tool::Length:
    case Tool::Height: {
        const float position = cursorPosition();
        const float depth = depthOf(m_scan.setup, p.settings, time);
        // A measurement takes two presses of Take. The first opens m_pending, the second fills in
        // its end; in between, the readout events carry -1 for the values not yet known.
        const bool first = !m_pending;
        if (first) {
            m_pending = Mark{};
            m_pending->kind = m_tool == Tool::Length ? LengthMeasure : HeightMeasure;
            m_pending->start = position;
            m_pending->time1 = time;
            m_pending->depth1 = depth;
        } else if (m_tool == Tool::Length) {
            m_pending->end = position;
        } else {
            // A height's second point keeps its own place (the cursor may have moved along).
            m_pending->end = position;
            m_pending->time2 = time;
            m_pending->depth2 = depth;
        }
        // A copy, because m_pending is emptied below once the mark is stored.
        const Mark m = *m_pending;
        if (m_tool == Tool::Length) {
            raised(QStringLiteral("LengthReadout %1 %2").arg(num(m.start), num(m.end)));
            emit LengthReadout(m.start, m.end);
        } else {
            // Each point read out at its own place.
            raised(QStringLiteral("HeightReadout %1 %2 %3 %4 %5")
                       .arg(num(position), num(m.time1), num(m.depth1), num(m.time2), num(m.depth2)));
            emit HeightReadout(position, m.time1, m.depth1, m.time2, m.depth2);
        }
        if (!first) {
            // The second point completes the measurement; the panel stays for Print.
            m_state.marks.push_back(m);
            m_pending.reset();
            InvalidateControl();
            raised(QStringLiteral("MeasuresChanged"));
            emit MeasuresChanged();
        }
        break;
    }
    }
}

// Printing concerns the newest mark only, and its index counts from 0: with three marks it is 2.
// The printed flag is what SnapshotPointCount and PointInSnapshot look at; since a snapshot copies
// the marks, printing afterwards does not change the copy.
void TofdPPCtrl::printLast()
{
    if (m_state.marks.empty())
        return;
    Mark& m = m_state.marks.back();
    m.printed = true;
    const int16_t index = int16_t(m_state.marks.size() - 1);
    const QString text = markText(m);
    raised(QStringLiteral("PrintPoint %1 %2 %3").arg(index).arg(text, num(m_state.recoveredPosition)));
    emit PrintPoint(index, text, m_state.recoveredPosition);
}

QString TofdPPCtrl::markText(const Mark& m) const
{
    QStringList parts;
    if (m.kind == LengthMeasure) {
        parts << QStringLiteral("Start: ") + fixed(m.start) + unit();
        if (m.end >= 0)
            parts << QStringLiteral("End: ") + fixed(m.end) + unit()
                  << QStringLiteral("Length: ") + fixed(m.end - m.start) + unit();
    } else {
        parts << QStringLiteral("Position: ") + fixed(m.start) + unit();
        if (m.depth1 >= 0 && m.depth2 >= 0)
            parts << QStringLiteral("Depth: ") + fixed(m.depth1) + unit()
                  << QStringLiteral("Height: ") + fixed(m.depth2 - m.depth1) + unit();
        else
            parts << QStringLiteral("t1: ") + fixed(m.time1) + QStringLiteral(" \u00b5s")
                  << QStringLiteral("dt: ") + fixed(m.time2 - m.time1) + QStringLiteral(" \u00b5s");
    }
    return parts.join(m_separator);
}

void TofdPPCtrl::LateralWaveOn(int32_t hWnd, int16_t X, int16_t Y)
{
    log(QStringLiteral("LateralWaveOn %1 %2 %3").arg(hWnd).arg(X).arg(Y));
    openTool(Tool::Lateral, hWnd, X, Y, QStringLiteral("Lateral wave"));
}

// An open lateral wave tool is closed in either case, but the map is recalculated and the event
// raised only if a row had been set. StraightenOff works the same way.
void TofdPPCtrl::LateralWaveOff()
{
    log(QStringLiteral("LateralWaveOff"));
    if (m_tool == Tool::Lateral)
        closePanel();
    if (!LateralOn())
        return;
    m_state.processing.lateralRow = -1;
    reprocess();
    raised(QStringLiteral("LateralWaveChanged"));
    emit LateralWaveChanged();
}

void TofdPPCtrl::StraightenOn(int32_t hWnd, int16_t X, int16_t Y)
{
    log(QStringLiteral("StraightenOn %1 %2 %3").arg(hWnd).arg(X).arg(Y));
    openTool(Tool::Straighten, hWnd, X, Y, QStringLiteral("Straightening"));
}

void TofdPPCtrl::StraightenOff()
{
    log(QStringLiteral("StraightenOff"));
    if (m_tool == Tool::Straighten)
        closePanel();
    if (!StraighteningOn())
        return;
    m_state.processing.straightenRow = -1;
    reprocess();
    raised(QStringLiteral("StraighteningChanged"));
    emit StraighteningChanged();
}

void TofdPPCtrl::GainChangeOn(int32_t hWnd, int16_t X, int16_t Y)
{
    log(QStringLiteral("GainChangeOn %1 %2 %3").arg(hWnd).arg(X).arg(Y));
    openTool(Tool::Gain, hWnd, X, Y, QStringLiteral("Gain change"));
}

void TofdPPCtrl::GainChangeOff()
{
    log(QStringLiteral("GainChangeOff"));
    // The Close key's full path is needed here, since a trial gain must be dropped along with the
    // panel.
    if (m_tool == Tool::Gain)
        panelKey(PanelKey::Close);
    if (m_state.processing.gainDb == 0)
        return;
    m_state.processing.gainDb = 0;
    reprocess();
    raised(QStringLiteral("GainChanged"));
    emit GainChanged();
}

void TofdPPCtrl::RecoverOn(int32_t hWnd, int16_t X, int16_t Y)
{
    log(QStringLiteral("RecoverOn %1 %2 %3").arg(hWnd).arg(X).arg(Y));
    // The first readout comes with the opening, before a key is pressed, so the panel shows the
    // trace under the cursor at once.
    if (openTool(Tool::Recovery, hWnd, X, Y, QStringLiteral("A-scan recovery")))
        recoverAtCursor();
}

void TofdPPCtrl::RecoverOff()
{
    log(QStringLiteral("RecoverOff"));
    if (m_tool == Tool::Recovery)
        panelKey(PanelKey::Close);
}

void TofdPPCtrl::MarkOn(int32_t hWnd, int16_t X, int16_t Y)
{
    log(QStringLiteral("MarkOn %1 %2 %3").arg(hWnd).arg(X).arg(Y));
    openTool(Tool::Mark, hWnd, X, Y, QStringLiteral("Zero line"));
}

void TofdPPCtrl::LinearizeOn()
{
    log(QStringLiteral("LinearizeOn"));
    if (Linearized())
        return;
    if (!m_loaded || !m_state.processing.settings.valid(m_scan.setup)) {
        raised(QStringLiteral("WarningRaised"));
        emit WarningRaised();
        return;
    }
    // Only the flag changes and m_processed stays as it is; drawMap and MapFrame receive the flag
    // with the processing when the map is painted.
    m_state.processing.linearized = true;
    InvalidateControl();
    raiseProcessingChanged();
}

void TofdPPCtrl::LinearizeOff()
{
    log(QStringLiteral("LinearizeOff"));
    if (!Linearized())
        return;
    m_state.processing.linearized = false;
    InvalidateControl();
    raiseProcessingChanged();
}

void TofdPPCtrl::FlipHorizontal()
{
    log(QStringLiteral("FlipHorizontal"));
    if (!m_loaded)
        return;
    panelKey(PanelKey::Close);
    Processing& p = m_state.processing;
    // A flipped map starts unprocessed, as the menus show it.
    const float lo = m_processed.positions.empty() ? 0 : std::min(m_processed.positions.front(), m_processed.positions.back());
    const float hi = m_processed.positions.empty() ? 0 : std::max(m_processed.positions.front(), m_processed.positions.back());
    // Reflects a position about the middle of the scanned range: over 0 to 100, 30 becomes 70. The
    // -1 of a missing value must pass unchanged. The range was read above, before reprocess()
    // replaces the positions.
    const auto mirror = [&](float& v) {
        if (v >= 0)
            v = lo + hi - v;
    };
    p.flipped = !p.flipped;
    // The rows, linearisation and zoom go back to their defaults, while the gain, the settings and
    // the marks are carried over to the flipped map.
    p.straightenRow = p.lateralRow = -1;
    p.linearized = false;
    p.zoom = 0;
    for (Mark& m : m_state.marks) {
        mirror(m.start);
        mirror(m.end);
    }
    // Trace numbers run the other way after the flip: of 200 traces, number 50 becomes 149. The
    // cursor is held at 0 or above for a map without traces.
    const int32_t last = int32_t(m_processed.positions.size()) - 1;
    if (m_state.recoveredTrace >= 0)
        m_state.recoveredTrace = last - m_state.recoveredTrace;
    mirror(m_state.recoveredPosition);
    m_cursorTrace = std::max(0, last - m_cursorTrace);
    reprocess();
    raiseProcessingChanged();
}

// ---- measurements -------------------------------------------------------------

void TofdPPCtrl::MeasureStart(int32_t Kind, int32_t hWnd, int16_t X, int16_t Y)
{
    log(QStringLiteral("MeasureStart %1 %2 %3 %4").arg(Kind).arg(hWnd).arg(X).arg(Y));
    if (Kind != LengthMeasure && Kind != HeightMeasure)
        return;
    // The limit is checked before a panel opens, so a refused measurement leaves the current tool
    // as it was.
    if (MeasureCount() >= kMaxMarks) {
        raised(QStringLiteral("WarningRaised"));
        emit WarningRaised();
        return;
    }
    openTool(Kind == LengthMeasure ? Tool::Length : Tool::Height, hWnd, X, Y,
             Kind == LengthMeasure ? QStringLiteral("Length") : QStringLiteral("Height"));
}

void TofdPPCtrl::ClearLastMark()
{
    log(QStringLiteral("ClearLastMark"));
    if (m_state.marks.empty())
        return;
    m_state.marks.pop_back();
    InvalidateControl();
    raised(QStringLiteral("MeasuresChanged"));
    emit MeasuresChanged();
}

void TofdPPCtrl::ClearAllMarks()
{
    log(QStringLiteral("ClearAllMarks"));
    if (m_state.marks.empty())
        return;
    m_state.marks.clear();
    InvalidateControl();
    raised(QStringLiteral("MeasuresChanged"));
    emit MeasuresChanged();
}

// ---- snapshots ----------------------------------------------------------------

void TofdPPCtrl::SnapshotAdd()
{
    log(QStringLiteral("SnapshotAdd"));
    if (!m_loaded || SnapshotTotal() >= kMaxSnapshots) {
        raised(QStringLiteral("WarningRaised"));
        emit WarningRaised();
        return;
    }
    // The picture is rendered now and kept, so later processing, display or size changes do not
    // reach it. Without a recovered trace in range the A-scan stays a null image.
    Snapshot s{m_state, mapImage(), {}};
    if (m_state.recoveredTrace >= 0 && size_t(m_state.recoveredTrace) < m_processed.traceCount())
        s.ascan = aScanPicture(m_processed.trace(size_t(m_state.recoveredTrace)), kAScanSize);
    m_snapshots.push_back(std::move(s));
    raised(QStringLiteral("SnapshotsChanged"));
    emit SnapshotsChanged();
}

void TofdPPCtrl::SnapshotDelete(int16_t Snapshot)
{
    log(QStringLiteral("SnapshotDelete %1").arg(Snapshot));
    if (Snapshot < 1 || Snapshot > SnapshotTotal())
        return;
    m_snapshots.erase(m_snapshots.begin() + (Snapshot - 1));
    // Deleting moves the later snapshots down by one. With the third of three selected, any
    // deletion leaves two, so the selection falls back to the current map.
    if (m_selected > SnapshotTotal())
        m_selected = 0;
    raised(QStringLiteral("SnapshotsChanged"));
    emit SnapshotsChanged();
}

void TofdPPCtrl::SnapshotRestore(int16_t Snapshot)
{
    log(QStringLiteral("SnapshotRestore %1").arg(Snapshot));
    if (Snapshot < 1 || Snapshot > SnapshotTotal())
        return;
    // Ending the tool first drops its pending point and trial gain, which belong to the state
    // being replaced; a trial gain left over would override the restored one in reprocess(). The
    // marks and the recovered trace come back too, and the map is recalculated from the scan, not
    // taken from the kept picture.
    panelKey(PanelKey::Close);
    m_state = m_snapshots[size_t(Snapshot - 1)].state;
    reprocess();
    raiseProcessingChanged();
}

// Changes only what the view getters read, with 0 for the current map; SnapshotRestore is what
// brings a snapshot back to work on. Numbers out of range keep the selection.
void TofdPPCtrl::SelectSnapshot(int16_t Snapshot)
{
    log(QStringLiteral("SelectSnapshot %1").arg(Snapshot));
    if (Snapshot >= 0 && Snapshot <= SnapshotTotal())
        m_selected = Snapshot;
}

int16_t TofdPPCtrl::SnapshotPointCount() const
{
    const auto& marks = view().marks;
    return int16_t(std::count_if(marks.begin(), marks.end(), [](const Mark& m) { return m.printed; }));
}

QString TofdPPCtrl::PointText(int16_t Index) const
{
    const auto& marks = view().marks;
    // The index counts from 0, unlike snapshot numbers, and refers to the marks of the selected
    // view; out of range it gives an empty text.
    return Index >= 0 && Index < int16_t(marks.size()) ? markText(marks[size_t(Index)]) : QString();
}

bool TofdPPCtrl::PointInSnapshot(int16_t Index) const
{
    const auto& marks = view().marks;
    return Index >= 0 && Index < int16_t(marks.size()) && marks[size_t(Index)].printed;
}

com::Ref<com::IPicture> TofdPPCtrl::AScanPicture() const
{
    // A snapshot answers with the picture kept at its making, while the current map's A-scan is
    // drawn afresh and so follows the processing.
    if (m_selected > 0)
        return com::makePicture(m_snapshots[size_t(m_selected - 1)].ascan);
    const int32_t t = m_state.recoveredTrace;
    if (t < 0 || size_t(t) >= m_processed.traceCount())
        return com::makePicture(QImage());
    return com::makePicture(aScanPicture(m_processed.trace(size_t(t)), kAScanSize));
}

com::Ref<com::IPicture> TofdPPCtrl::ViewMapPicture() const
{
    return m_selected > 0 ? com::makePicture(m_snapshots[size_t(m_selected - 1)].map) : MapPicture();
}

} // namespace tofd

#include "moc_tofdppctrl.cpp"
