#include "tofdctrl.h"

#include <system/clock.h>
#include <system/paths.h>
#include <system/wholefile.h>
#include <vb/files.h>

#include <gdi/color.h>

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tofd {

TofdCtrl::TofdCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : CallLogCtrl(form, name, container), ControlWithObject(*this)
{
}

void TofdCtrl::InitProperties()
{
    if (widget())
        widget()->resize(420, 320);
}

void TofdCtrl::setWorkMode(int16_t mode)
{
    m_workMode = mode;
    log(QStringLiteral("WorkMode %1").arg(mode));
}

void TofdCtrl::setPalette(int16_t palette)
{
    m_scan.palette = palette == Thermal ? Thermal : Grey;
    log(QStringLiteral("Palette %1").arg(palette));
    InvalidateControl();
}

void TofdCtrl::SetupScan(int32_t Units, float Base2, float DisplayDelay, float Range, int32_t& PointCount,
                         float ProbeDelay, float Velocity, int16_t RegionLength)
{
    log(QStringLiteral("SetupScan %1 %2 %3 %4 %5 %6 %7 %8")
            .arg(Units)
            .arg(num(Base2), num(DisplayDelay), num(Range))
            .arg(PointCount)
            .arg(num(ProbeDelay), num(Velocity))
            .arg(RegionLength));
    // The trace length the map keeps; the caller's count stays as it is.
    const Setup setup{Units != 0 ? 1 : 0, Base2, DisplayDelay, Range, std::clamp<int32_t>(PointCount, 0, kMaxPoints),
                      ProbeDelay, Velocity, RegionLength};
    // A set-up whose samples have no times (no velocity or range) is refused:
    // the map keeps the one it had, whose scan would read back.
    if (setup.timed())
        m_scan.setup = setup;
}

void TofdCtrl::StartScan()
{
    log(QStringLiteral("StartScan"));
    // A new scan replaces the one before.
    m_scan.traces.clear();
    m_scan.durationMs = 0;
    m_scanning = true;
    m_startedMs = sys::clock().milliseconds();
    m_valid = false;
    InvalidateControl();
}

void TofdCtrl::StopScan()
{
    log(QStringLiteral("StopScan"));
    if (m_scanning)
        m_scan.durationMs = int32_t(sys::clock().milliseconds() - m_startedMs);
    m_scanning = false;
}

void TofdCtrl::AddAScan(float& Position, float Direction, std::span<const int16_t> Samples)
{
    log(QStringLiteral("AddAScan %1 %2 %3").arg(num(Position), num(Direction)).arg(Samples.size()));
    if (!m_scanning)
        return;
    Trace t;
    t.position = Position;
    t.direction = Direction > 0 ? ToRight : Direction < 0 ? ToLeft : Along;
    // Never more than the trace length set up; a shorter trace ends in zeros.
    const size_t n = size_t(m_scan.setup.points);
    t.samples.assign(size_t(n), 0);
    std::copy_n(Samples.begin(), std::min(n, Samples.size()), t.samples.begin());
    m_scan.traces.push_back(std::move(t));
    // Into the kept picture at once when it is that of this scan and size:
    // only the columns the trace changed are painted.
    QWidget* w = widget();
    if (!w)
        return;
    if (!m_valid || m_picture.size() != w->size() || m_drawnLook != Display{m_scan.palette}
        || m_drawnSetup != m_scan.setup || m_drawn + 1 != m_scan.traces.size() || !spanTakes(m_drawn)) {
        m_valid = false;
        InvalidateControl();
        return;
    }
    std::vector<int> changed;
    place(m_drawn++, m_picture.width(), changed);
    if (changed.empty())
        return; // a map of no width
    const auto [lo, hi] = std::minmax_element(changed.begin(), changed.end());
    for (int x : changed)
        drawColumn(x);
    invalidateColumns(*lo, *hi);
}

bool TofdCtrl::AppendDataToFile(QString& FileName)
{
    log(QStringLiteral("AppendDataToFile ") + FileName);
    const QString path = sys::hostPath(FileName);
    if (path.isEmpty())
        return false;
    // The scan goes from the map's memory straight to the file in sized
    // pieces, not through a copy of the whole file in memory: after what a
    // data file being written holds (which goes to the disk whole, and takes
    // its target's place, once whole; a failed write cuts it back and is
    // told by the writer's file number).
    if (const std::unique_ptr<QIODevice> file = vb::AppendingTo(FileName))
        return writeFile(*file, m_scan);
    // The whole content of a new file: written beside the target and
    // renamed over it, so a failed write leaves what was there.
    return sys::writeWholeFile(path, [this](QIODevice& file) { return writeFile(file, m_scan); });
}

// ---- the kept picture --------------------------------------------------------

bool TofdCtrl::spanTakes(size_t trace)
{
    const double width = std::max(1, m_picture.width());
    if (m_byNumber) {
        if (m_scan.traces[trace].position != m_scan.traces.front().position) {
            // The scan moved: the columns run over positions from now on.
            m_byNumber = false;
            const double region = m_scan.setup.regionLength > 0 ? m_scan.setup.regionLength : 1;
            m_lo = std::min(0.0, double(m_scan.traces.front().position));
            m_hi = std::max(m_lo + region, double(m_scan.traces.front().position));
            spanTakes(trace);
            return false;
        }
        if (m_hi < width)
            m_hi = width;
        if (double(trace) < m_hi)
            return true;
        while (double(trace) >= m_hi)
            m_hi *= 2;
        return false;
    }
    const double p = m_scan.traces[trace].position;
    if (p >= m_lo && p <= m_hi)
        return true;
    while (p < m_lo)
        m_lo -= m_hi - m_lo;
    while (p > m_hi)
        m_hi += m_hi - m_lo;
    return false;
}

int TofdCtrl::columnOf(size_t trace) const
{
    const int w = m_picture.width();
    const double at = m_byNumber ? double(trace) : double(m_scan.traces[trace].position) - m_lo;
    const double span = m_byNumber ? m_hi : m_hi - m_lo;
    return std::clamp(int(std::floor(at / span * w)), 0, w - 1);
}

void TofdCtrl::place(size_t trace, int width, std::vector<int>& changed)
{
    if (width <= 0)
        return;
    const int c = columnOf(trace);
    m_columns[size_t(c)] = int32_t(trace);
    changed.push_back(c);
    // The columns the probe stepped over show the nearer of the two traces.
    if (m_lastColumn >= 0 && std::abs(c - m_lastColumn) > 1) {
        const int step = c > m_lastColumn ? 1 : -1;
        for (int x = m_lastColumn + step; x != c; x += step)
            if (m_columns[size_t(x)] < 0) {
                m_columns[size_t(x)] = std::abs(x - m_lastColumn) <= std::abs(c - x) ? int32_t(trace - 1)
                                                                                     : int32_t(trace);
                changed.push_back(x);
            }
    }
    m_lastColumn = c;
}

void TofdCtrl::drawColumn(int x)
{
    const int32_t t = m_columns[size_t(x)];
    const auto stride = size_t(m_picture.bytesPerLine()) / sizeof(QRgb);
    QRgb* bits = reinterpret_cast<QRgb*>(m_picture.bits()) + x;
    const Display look{m_scan.palette};
    if (t < 0) {
        // Not scanned yet: the colour of the window, none of the palette's.
        for (size_t y = 0; y < m_rows.size(); ++y)
            bits[y * stride] = m_unscanned;
        return;
    }
    const std::vector<int16_t>& samples = m_scan.traces[size_t(t)].samples;
    const auto at = [&](int k) {
        return k >= 0 && size_t(k) < samples.size() ? std::clamp(amplitudeOf(samples[size_t(k)]), -1.f, 1.f) : 0.f;
    };
    for (size_t y = 0; y < m_rows.size(); ++y)
        bits[y * stride] = m_colours[size_t(levelOf(rowAmplitude(m_rows[y], at), look))];
}

void TofdCtrl::drawWhole()
{
    ++m_wholeDraws;
    m_drawnLook = Display{m_scan.palette};
    m_drawnSetup = m_scan.setup;
    m_colours = levelColours(m_drawnLook);
    m_unscanned = gdi::toQColor(AmbientBackColor()).rgb();
    const Processing none;
    const Processed nothing;
    m_rows = rowSpans(MapFrame(m_scan, nothing, none, m_picture.size()));
    // The span worked out again by the steps taken trace by trace, so that a
    // picture drawn whole equals the one drawn as the traces came.
    m_byNumber = true;
    m_lo = m_hi = 0;
    for (size_t i = 0; i < m_scan.traces.size(); ++i)
        spanTakes(i);
    m_columns.assign(size_t(std::max(0, m_picture.width())), -1);
    m_lastColumn = -1;
    std::vector<int> changed;
    for (size_t i = 0; i < m_scan.traces.size(); ++i)
        place(i, m_picture.width(), changed);
    for (int x = 0; x < m_picture.width(); ++x)
        drawColumn(x);
    m_drawn = m_scan.traces.size();
    m_valid = true;
}

void TofdCtrl::invalidateColumns(int from, int to)
{
    if (QWidget* w = widget())
        w->update(QRect(from, 0, to - from + 1, w->height()));
}

void TofdCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    if (!m_valid || m_picture.size() != bounds.size() || m_drawnLook != Display{m_scan.palette}
        || m_drawnSetup != m_scan.setup || m_drawn != m_scan.traces.size()) {
        if (m_picture.size() != bounds.size())
            m_picture = QImage(bounds.size(), QImage::Format_RGB32);
        drawWhole();
    }
    p.drawImage(bounds.topLeft(), m_picture);
}

} // namespace tofd

#include "moc_tofdctrl.cpp"
