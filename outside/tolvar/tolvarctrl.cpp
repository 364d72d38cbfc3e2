/*
 * Keeps one trace per floor-map cell and turns the traces into colours, marks, report text and
 * print images. Recording enters through AddValues, which stores a trace under its cell; painting
 * later pulls each level from m_data through levelAt and cellColour, so a change of palette, curve
 * or filter needs a repaint and leaves the samples alone. Mouse and keys lead to moveCursor and
 * takeCursor, which feed the virtual A-scan and the two points of a measure. A frame with a new
 * base empties the map, so it belongs before the recording.
 */
#include "tolvarctrl.h"

#include <outside/mapimaging/mapgrid.h>
#include <outside/mapimaging/printing.h>

#include <com/error.h>
#include <forms/form.h>
#include <forms/handles.h>
#include <forms/vbconst.h>
#include <system/paths.h>
#include <system/wholefile.h>

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tolvar {

namespace {
const QSize kShapeSize(160, 120);
// Pixels left free on each side of the map's area; the black frame is drawn in them.
constexpr int kMargin = 4;
constexpr float kInch = 25.4f;

// The virtual A-scan where the window asked for it, on the window itself:
// beside the map, not over it.
class VirtualAScanBox : public QWidget {
public:
    // Holds no image of its own: the callback is run at each paint, so update() is enough to show
    // a new trace. The callback must stay valid as long as the box lives.
    VirtualAScanBox(QWidget* host, std::function<QImage()> picture) : QWidget(host), picture_(std::move(picture))
    {
        setObjectName(QStringLiteral("VirtualAScan"));
        // Qt does not erase the background with this set, so the picture has to cover the whole
        // box; ShowVirtualAScan gives the box exactly kTraceSize.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture_());
    }

private:
    std::function<QImage()> picture_;
};
} // namespace

TolvarCtrl::TolvarCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : MapCtrl(form, name, container, kMapSize, kMapSize, kShapeSize), ControlWithObject(*this)
{
    // The key code arrives by reference, which lets keyDown hand back 0 for a key it has used.
    connect(this, &Control::KeyDown, this, &TolvarCtrl::keyDown);
}

TolvarCtrl::~TolvarCtrl()
{
    // The box lives on the caller's window and draws from this control.
    delete m_virtualBox.data();
}

// ---- frame and recording -------------------------------------------------------------

void TolvarCtrl::setPalette(int32_t v)
{
    // Logged before the range check, so a refused value is in the log too.
    m_log.add(QStringLiteral("Palette"), v);
    if (v < PalettePseudo || v > PaletteThermal)
        throw com::Error(380);
    m_data.palette = v;
    InvalidateControl();
}

void TolvarCtrl::setNormalizeToDac(bool v)
{
    m_log.add(QStringLiteral("NormalizeToDac"), v);
    m_normalise = v;
    // Each switch to true asks again, even when normalising was on already, so the levels use the
    // host's latest curve.
    if (v)
        askForCurve();
    InvalidateControl();
}

// Asks the host for a curve by signal and reads the answer straight after the emit, so the handler
// has to run directly and fill the arguments in place. With no handler, valid stays 0 and this
// counts as a refusal.
void TolvarCtrl::askForCurve()
{
    std::vector<int16_t> block(size_t(kDacPoints), 0);
    int16_t valid = 0, curve = m_data.curveCode;
    emit DacRequest(valid, curve, std::span<int16_t>(block));
    m_log.add(QStringLiteral("DacRequest answered"), valid != 0, curve);
    // A refused answer keeps the curve the control has.
    if (valid) {
        // The block moves in only with a valid answer; DacAvailable judges by the curve's length,
        // so a zero-filled block from a refusal must not get here.
        m_data.curve = std::move(block);
        m_data.curveCode = curve;
    }
    InvalidateControl();
}

void TolvarCtrl::setFrame(float range, float base)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(base > 0) || !(range > 0))
        throw com::Error(5);
    // Samples are keyed by cell, and the cells are laid out from the base, so old keys mean
    // nothing on a new base. A change of range alone keeps them.
    if (base != m_data.base)
        m_data.samples.clear();
    m_data.range = range;
    m_data.base = base;
    m_marks = {};
    InvalidateControl();
}

void TolvarCtrl::SetRangeAndBase(int32_t Range, int32_t Base)
{
    m_log.add(QStringLiteral("SetRangeAndBase"), Range, Base);
    setFrame(float(Range), float(Base));
}

void TolvarCtrl::SetRangeAndBaseInch(float& Range, float& Base)
{
    m_log.add(QStringLiteral("SetRangeAndBaseInch"), Range, Base);
    // The frame is kept in millimetres: a base of 10 inches becomes 254. The caller's own
    // variables are left as they were.
    setFrame(Range * kInch, Base * kInch);
}

void TolvarCtrl::SetAScanRange(double Start, double Stop, int32_t RF)
{
    m_log.add(QStringLiteral("SetAScanRange"), Start, Stop, RF);
    m_data.spanStart = Start;
    m_data.spanStop = Stop;
    // Any nonzero RF is stored as 1.
    m_data.rf = RF ? 1 : 0;
    InvalidateControl();
}

// X comes before L here, but cellOf and the points of the map take L first. A trace longer than
// kTracePoints is cut to that length, a shorter one is refused before anything is logged or
// changed.
void TolvarCtrl::AddValues(float X, float L, float& Angle, std::span<const int16_t> Values)
{
    if (Values.size() < size_t(kTracePoints))
        throw com::Error(9);
    m_log.add(QStringLiteral("AddValues"), X, L, Angle);
    // While the space bar is held the probe is only shown, not recorded.
    updateArea(liveArea());
    // Cleared only after the old cross's area was marked for redrawing, because liveArea() is
    // empty without m_live and the cross would stay on the screen.
    m_live.reset();
    // The probe window says where the map lies, and when the probe is off it.
    m_note.tell(m_data.base, !m_data.cellOf(L, X));
    if (!m_spaceReleased) {
        m_live = QPointF(L, X);
        updateArea(liveArea());
    } else if (const auto cell = m_data.cellOf(L, X)) {
        const bool first = m_data.samples.empty();
        // A second reading in the same cell replaces the first, angle and trace together; the
        // stronger of the two is not kept.
        m_data.samples[*cell] = {Angle, std::vector<int16_t>(Values.begin(), Values.begin() + kTracePoints)};
        if (first) {
            // The cursor shows from the first sample on.
            InvalidateControl();
            return;
        }
        // Only the cell is drawn again, and the virtual A-scan when it shows that cell.
        const mapimaging::GridPlacement place = placement(kMapSize);
        const QRect r = place.cellRect(cell->first, cell->second);
        updatePicture(r, [&](QPainter& p) {
            mapimaging::redrawCells(p, place, r, Qt::white, [this](int c, int row) { return cellColour(c, row); });
        });
        // Both sides are optional cells. The one on the right holds a value here, so a cursor off
        // the map never matches.
        if (m_virtualShown && m_data.cellOf(float(m_marks.cursor.x()), float(m_marks.cursor.y())) == cell)
            updateVirtualAScan();
    }
}

// Drops the samples and the live cross only; frame, curve, filter, marks and pulser values stay.
void TolvarCtrl::ClearImage()
{
    m_log.add(QStringLiteral("ClearImage"));
    m_data.samples.clear();
    m_live.reset();
    InvalidateControl();
}

float TolvarCtrl::PulserParam(int16_t Index) const
{
    // Tested while still signed: a negative index cast to size_t would turn into a huge one.
    if (Index < 0 || Index >= kPulserParams)
        throw com::Error(9);
    return m_data.pulser[size_t(Index)];
}

void TolvarCtrl::setPulserParam(int16_t Index, float Value)
{
    if (Index < 0 || Index >= kPulserParams)
        throw com::Error(9);
    m_log.add(QStringLiteral("PulserParam"), Index, Value);
    m_data.pulser[size_t(Index)] = Value;
}

// ---- data ------------------------------------------------------------------------------

vb::Bool TolvarCtrl::AppendDataToFile(QString& Path)
{
    // The file holds the control's block and nothing else afterwards; the
    // module's data file that takes the block in goes to the disk.
    const QByteArray payload = m_data.payload();
    // Framed with the same kBlockKind that LoadFromFile asks for, so the two must change together.
    const bool ok = sys::writeWholeFile(sys::hostPath(Path), [&payload](QIODevice& file) {
        return mapimaging::writeFramed(file, kBlockKind, payload);
    });
    m_log.add(QStringLiteral("AppendDataToFile"), Path, ok);
    return vb::Bool(ok);
}

// Replaces the whole map whatever the outcome: a file that cannot be opened or parsed leaves an
// empty FloorMap, not the former one. Marks, measured values, filter and live cross are dropped as
// well, since they belonged to the old map.
vb::Bool TolvarCtrl::LoadFromFile(QString& Path)
{
    QFile f(sys::hostPath(Path));
    std::optional<FloorMap> loaded;
    if (f.open(QIODevice::ReadOnly)) {
        // The block read where the file's pages lie, its megabytes not copied first; read whole where the file
        // cannot be mapped.
        if (uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr) {
            // The payload is a view into the mapped pages, so it has to be parsed before unmap.
            if (const auto payload = mapimaging::unframedView(kBlockKind, QByteArrayView(mapped, f.size())))
                loaded = FloorMap::fromPayload(*payload);
            f.unmap(mapped);
        } else if (const auto payload = mapimaging::readFramed(f, kBlockKind)) {
            loaded = FloorMap::fromPayload(*payload);
        }
    }
    m_log.add(QStringLiteral("LoadFromFile"), Path, loaded.has_value());
    // The result is asked for again below with has_value(), which stays true after the move.
    m_data = loaded ? std::move(*loaded) : FloorMap{};
    m_marks = {};
    m_filter.reset();
    m_live.reset();
    m_measure[0] = m_measure[1] = {-1, -1};
    InvalidateControl();
    return vb::Bool(loaded.has_value());
}

// ---- pictures --------------------------------------------------------------------------

mapimaging::MapGrid TolvarCtrl::grid() const { return mapimaging::MapGrid(m_data.base, m_data.base, m_data.cell()); }

mapimaging::GridPlacement TolvarCtrl::placement(QSize size) const
{
    // For the 427-pixel map the area is 419 by 419, starting at 4, 4. The lower limit of 1 keeps
    // it from going empty or negative at tiny sizes.
    const QRect area(kMargin, kMargin, std::max(1, size.width() - 2 * kMargin),
                     std::max(1, size.height() - 2 * kMargin));
    return {area, m_data.cols(), m_data.rows(), m_data.cell()};
}

std::optional<int> TolvarCtrl::levelAt(int32_t col, int32_t row) const
{
    const auto it = m_data.samples.find({col, row});
    if (it == m_data.samples.end())
        return std::nullopt;
    // Worked out from the raw trace at each call, so switching the normalising acts on samples
    // already recorded.
    return m_data.level(it->second.trace, m_normalise);
}

std::optional<QRgb> TolvarCtrl::cellColour(int col, int row) const
{
    const auto level = levelAt(col, row);
    // The filter hides the echoes weaker than its level (higher numbers).
    if (!level || (m_filter && *level > *m_filter))
        return std::nullopt;
    return scaleRgb(m_data.palette, *level);
}

void TolvarCtrl::drawPicture(QPainter& p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const mapimaging::GridPlacement place = placement(size);
    // Cells without a reading in a colour no scale holds, so that no level (white the strongest of Gray and
    // Thermal) is lost against them.
    p.fillRect(place.area(), kNoReading);
    p.setPen(Qt::black);
    // Puts the frame one pixel outside the area, so cells do not cover it: an area from 4 to 422
    // gets its lines at 3 and 423.
    p.drawRect(place.area().adjusted(-1, -1, 0, 0));
    mapimaging::drawCells(p, place, m_data.cols(), m_data.rows(),
                          [this](int col, int row) { return cellColour(col, row); });
}

// The cross where the probe is while it is only shown.
QRect TolvarCtrl::liveArea() const
{
    if (!m_live)
        return {};
    const QPoint at = placement(kMapSize).pixelOf(*m_live);
    // Must stay larger than the cross drawMarks paints (size 6, pen 2), or moving it leaves traces
    // behind.
    return QRect(at - QPoint(8, 8), QSize(17, 17));
}

void TolvarCtrl::drawOverlay(QPainter& p, QSize size) const
{
    drawMarks(p, size);
    // Drawn here only when there is no box on a host window, so the trace is not shown twice.
    if (m_virtualShown && !m_virtualBox)
        p.drawImage(m_virtualAt, traceImage());
}

void TolvarCtrl::updateVirtualAScan()
{
    if (m_virtualBox)
        m_virtualBox->update();
    else
        updateArea(QRect(m_virtualAt, kTraceSize));
}

// Picture and marks without the virtual A-scan, which drawOverlay adds on the screen only;
// PrintView therefore prints the map unobstructed.
void TolvarCtrl::drawMap(QPainter& p, QSize size) const
{
    drawPicture(p, size);
    drawMarks(p, size);
}

void TolvarCtrl::drawMarks(QPainter& p, QSize size) const
{
    const mapimaging::GridPlacement place = placement(size);
    const auto pixelOf = [&](QPointF lx) { return place.pixelOf(lx); };
    // The last argument holds the cursor back until there is a sample.
    mapimaging::drawMarks(p, pixelOf, m_marks, {}, !m_data.samples.empty());
    if (m_live) {
        p.setPen(QPen(Qt::red, 2));
        mapimaging::drawCross(p, pixelOf(*m_live), 6);
    }
}

QImage TolvarCtrl::mapImage() const
{
    QImage img(kMapSize, QImage::Format_RGB32);
    QPainter p(&img);
    drawMap(p, kMapSize);
    return img;
}

std::vector<int16_t> TolvarCtrl::cursorTrace() const
{
    const auto cell = m_data.cellOf(float(m_marks.cursor.x()), float(m_marks.cursor.y()));
    // A cursor off the map and a cell without a reading both end up at end(), so both give an
    // empty trace.
    const auto it = cell ? m_data.samples.find(*cell) : m_data.samples.end();
    return it == m_data.samples.end() ? std::vector<int16_t>{} : it->second.trace;
}

QImage TolvarCtrl::traceImage() const
{
    QImage img(kTraceSize, QImage::Format_RGB32);
    img.fill(Qt::black);
    const std::vector<int16_t> trace = cursorTrace();
    if (trace.empty())
        return img;
    QPainter p(&img);
    p.setPen(Qt::green);
    const double full = 511, w = kTraceSize.width() - 1, h = kTraceSize.height() - 1;
    QPolygonF line;
    // Spreads the points over the full width and turns the amplitude upside down, as y grows
    // downward: 0 lies on the bottom row 159, 511 and above on row 0. Negative values are drawn as
    // 0.
    for (size_t i = 0; i < trace.size(); ++i)
        line << QPointF(w * double(i) / double(trace.size() - 1), h - h * std::clamp<double>(trace[i], 0, full) / full);
    p.drawPolyline(line);
    return img;
}

void TolvarCtrl::paintRealShape(QPainter& p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, m_shapeCaption);
}

int32_t TolvarCtrl::ScaleColor(int16_t& Level) const
{
    // The limited level is written back to the caller's variable too.
    Level = int16_t(std::clamp<int>(Level, 0, kTopLevel));
    return scaleColor(m_data.palette, Level);
}

QString TolvarCtrl::ReportText() const
{
    if (m_data.samples.empty())
        return {};
    // The strongest echo has the lowest level.
    int top = kTopLevel;
    // Goes over all samples, so the filter does not change the reported level, while normalising
    // does.
    for (const auto& [at, s] : m_data.samples)
        top = std::min(top, m_data.level(s.trace, m_normalise));
    return QStringLiteral("%1 samples on %2 x %2 mm, strongest level %3")
        .arg(m_data.samples.size())
        .arg(double(m_data.base), 0, 'g', 6)
        .arg(top);
}

// ---- post-processing --------------------------------------------------------------------

void TolvarCtrl::setFilterLevel(int level)
{
    // Also switches the filter on if it was off. The value is stored before the signal, so a
    // handler reading filterLevel() sees the new one.
    m_filter = std::clamp(level, 0, kTopLevel);
    InvalidateControl();
    emit FilterLevelChanged(*m_filter);
}

void TolvarCtrl::FilterOn()
{
    m_log.add(QStringLiteral("FilterOn"));
    setFilterLevel(kFilterStart);
}

void TolvarCtrl::FilterOff()
{
    m_log.add(QStringLiteral("FilterOff"));
    m_filter.reset();
    InvalidateControl();
    emit FilterLevelChanged(kNoFilter);
}

void TolvarCtrl::Measure(int32_t Axis)
{
    m_log.add(QStringLiteral("Measure"), Axis);
    // Axis is used as an index into m_measure below, so anything but the two axes has to stop
    // here.
    if (Axis != AxisL && Axis != AxisX)
        throw com::Error(5);
    m_marks.startMeasure(Axis);
    m_measure[Axis] = {-1, -1};
    InvalidateControl();
}

void TolvarCtrl::ClearMeasure(int32_t Axis)
{
    m_log.add(QStringLiteral("ClearMeasure"), Axis);
    if (Axis != AxisL && Axis != AxisX)
        throw com::Error(5);
    // A running measure is ended only if it is on this axis; one on the other axis goes on.
    if (m_marks.measureKind == Axis) {
        m_marks.measureKind.reset();
        m_marks.measurePoints.clear();
    }
    m_measure[Axis] = {-1, -1};
    InvalidateControl();
}

float TolvarCtrl::MapValue(int32_t Axis, int32_t Step) const
{
    if (Axis < AxisL || Axis > AxisX || Step < 0 || Step > 1)
        throw com::Error(9);
    // Gives -1 for a point not taken yet.
    return m_measure[Axis][size_t(Step)];
}

// Moves the cursor, then refreshes angle and scan position before VirtualScanMoved is raised, so a
// handler reading CursorAngle or VirtualScanPos gets the new cell's values. Both are 0 over a cell
// without a sample.
void TolvarCtrl::moveCursor(float l, float x)
{
    m_marks.moveCursor(l, x, grid());
    // Looked up from the cursor as m_marks holds it after the move, not from l and x.
    const auto cell = m_data.cellOf(float(m_marks.cursor.x()), float(m_marks.cursor.y()));
    const auto it = cell ? m_data.samples.find(*cell) : m_data.samples.end();
    m_cursorAngle = it == m_data.samples.end() ? 0 : it->second.angle;
    // The virtual A-scan's position: the sound path of the echo's peak where
    // the map looks for it (gate A), never the transmit pulse.
    m_scanPos = 0;
    if (it != m_data.samples.end())
        if (const auto echo = m_data.echoOf(it->second.trace))
            m_scanPos = float(echo->path);
    InvalidateControl();
    if (m_virtualBox)
        m_virtualBox->update();
    emit VirtualScanMoved();
}

void TolvarCtrl::takeCursor()
{
    const auto point = m_marks.take();
    InvalidateControl();
    if (!point)
        return;
    // For a second point on AxisX at L 120, X 80, the step is 1 and the value 80: it is stored
    // first, then CursorReadout and MeasureEnded follow, so MapValue already answers inside the
    // handlers.
    const int step = point->second ? 1 : 0;
    const float value = float(point->kind == AxisL ? point->at.x() : point->at.y());
    m_measure[point->kind][size_t(step)] = value;
    emit CursorReadout(point->kind, step, value);
    if (point->second)
        emit MeasureEnded();
}

void TolvarCtrl::ShowVirtualAScan(int32_t hWnd, int32_t X, int32_t Y)
{
    m_log.add(QStringLiteral("ShowVirtualAScan"), hWnd, X, Y);
    m_virtualAt = QPoint(X, Y);
    m_virtualShown = true;
    // On the window the handle names, at X, Y of its client area (the window
    // puts it beside the map); a handle that names none: over the map's own picture.
    delete m_virtualBox.data();
    if (QWidget* host = forms::windowFromHWnd(hWnd)) {
        // The host window owns the box as its parent and may destroy it first; the QPointer then
        // turns null, and drawing falls back to the map's own picture.
        m_virtualBox = new VirtualAScanBox(host, [this] { return traceImage(); });
        m_virtualBox->setGeometry(QRect(m_virtualAt, kTraceSize));
        m_virtualBox->show();
        m_virtualBox->raise();
    }
    InvalidateControl();
    switchVirtualAScan(true);
}

void TolvarCtrl::HideVirtualAScan()
{
    m_log.add(QStringLiteral("HideVirtualAScan"));
    m_virtualShown = false;
    delete m_virtualBox.data();
    InvalidateControl();
    switchVirtualAScan(false);
}

// Changes only the on/off state and its signals; whether a picture is drawn depends on
// m_virtualShown, which Show and Hide set.
void TolvarCtrl::setVirtualAScanOn(bool on)
{
    m_log.add(QStringLiteral("VirtualAScanOn"), on);
    switchVirtualAScan(on);
}

void TolvarCtrl::switchVirtualAScan(bool on)
{
    // Without this, repeated Show calls would raise VirtualAScanChanged again with nothing
    // changed.
    if (on == m_virtualOn)
        return;
    m_virtualOn = on;
    emit VirtualAScanChanged();
    // Switched on, the A-scan's values stand for the cursor's cell from now on.
    if (on)
        emit VirtualScanMoved();
}

void TolvarCtrl::SetupPrint(int32_t hWnd, int32_t Flag, int32_t X, int32_t Y, int32_t Size)
{
    m_log.add(QStringLiteral("SetupPrint"), hWnd, Flag, X, Y, Size);
}

void TolvarCtrl::PrintView(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintView"), hDC);
    mapimaging::printImage(hDC, mapImage(), false);
}

void TolvarCtrl::PrintVirtualAScan(int32_t hDC)
{
    m_log.add(QStringLiteral("PrintVirtualAScan"), hDC);
    mapimaging::printImage(hDC, traceImage(), false);
}

// ---- mouse and keys ----------------------------------------------------------------------

void TolvarCtrl::OnMousePress(QMouseEvent* e)
{
    if (!m_active || e->button() != Qt::LeftButton)
        return;
    // Pixels are converted with the placement at kMapSize, the same one the recording redraws
    // with; a press outside the area gives no point.
    if (const auto at = placement(kMapSize).pointAt(e->position().toPoint()))
        moveCursor(float(at->x()), float(at->y()));
}

void TolvarCtrl::OnMouseRelease(QMouseEvent* e)
{
    // The release position only has to lie in the area; what is taken is the cursor as the press
    // left it.
    if (m_active && e->button() == Qt::LeftButton && placement(kMapSize).area().contains(e->position().toPoint()))
        takeCursor();
}

void TolvarCtrl::keyDown(int& keyCode, int)
{
    if (!m_active)
        return;
    switch (keyCode) {
    case forms::vbKeyLeft:
    case forms::vbKeyRight:
    case forms::vbKeyUp:
    case forms::vbKeyDown: {
        // The result is used without a test for empty, so only the arrow keys may lead here.
        const QPointF to = *m_marks.stepped(keyCode, grid());
        moveCursor(float(to.x()), float(to.y()));
        break;
    }
    case forms::vbKeyReturn: takeCursor(); break;
    case forms::vbKeyPageUp:
    case forms::vbKeyPageDown:
        if (!m_filter)
            return;
        // Page Up hides more: it moves the filter toward the strongest echo, level 0.
        setFilterLevel(*m_filter + (keyCode == forms::vbKeyPageUp ? -kFilterStep : kFilterStep));
        break;
    default: return;
    }
    // Marks the key as used; keys that return earlier keep their code.
    keyCode = 0;
}

} // namespace tolvar

#include "moc_tolvarctrl.cpp"
