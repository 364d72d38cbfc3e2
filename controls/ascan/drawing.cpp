// The display: background (frame, graticule, scale, gate marks) and the
// trace drawn over it, in both layouts.
#include "pirel35ctrl.h"
#include "rounding.h"

#include <algorithm>
#include <array>
#include <thread>

namespace pirel35 {

namespace {

// Value 0 lands on row 199, 511 on row 0 and 1023 on row -200. Rows above the picture are returned
// as they are, and the surface cuts the line there.
int rectifiedRow(int v) { return 199 - RoundHalfAway(v * 399 / 1023.0); }
// 511 is the zero line on row 99; 766 reaches row 0 and 256 row 198.
int rfRow(int v) { return 99 - RoundHalfAway((v - 511) * 199 / 512.0); }
// The same scales over 150 rows: here 511 lands on row 0, and in smallRfRow on row 74.
int smallRectifiedRow(int v) { return 149 - RoundHalfAway(v * 299 / 1023.0); }
int smallRfRow(int v) { return 74 - RoundHalfAway((v - 511) * 149 / 512.0); }
// Spreads n points over columns 0..lastColumn. Needs n of at least 2, since n - 1 is the divisor.
// With 5 points and last column 399, point 1 goes to column 100 and point 4 to 399.
int mappedColumn(int i, int n, int lastColumn) { return RoundHalfAway(double(i) * lastColumn / (n - 1)); }

// The row of a trace value: those on the screen (0..1023) looked up in a table
// worked out once, those past it (DAC gain) worked out when met.
template <int (*Row)(int)>
int tableRow(int v)
{
    // Each Row function gets its own table, built on the first call; initialisation of a local
    // static is thread-safe. The rows stay within int16_t, as the scales above give about -200 to
    // 298 for these values.
    static const auto table = [] {
        std::array<int16_t, 1024> t;
        for (int i = 0; i < 1024; ++i)
            t[size_t(i)] = int16_t(Row(i));
        return t;
    }();
    return v >= 0 && v < 1024 ? table[size_t(v)] : Row(v);
}

} // namespace

// A bar on the threshold row with two short diagonals spreading outward from each end. The
// caller's clip decides how far they may show.
void CPirel35Ctrl::drawGateMark(CDibSurface& s, const CGate& g, int index)
{
    const int a = g.StartColumn(), e = g.EndColumn(), r = g.ThresholdRow();
    s.DrawLine(a, r, e, r, index);
    s.DrawLine(a, r, a - 3, r - 3, index);
    s.DrawLine(a, r, a - 3, r + 3, index);
    s.DrawLine(e, r, e + 3, r - 3, index);
    s.DrawLine(e, r, e + 3, r + 3, index);
}

void CPirel35Ctrl::DrawBackground()
{
    if (!m_created)
        return;
    if (m_smallScreen && !m_zoomed) {
        DrawSmallBackground();
        return;
    }
    // drawTrace hands this count to m_line when it asks which rows to restore and again when a
    // line is finished, so a redraw of the background has to raise it.
    ++m_backgroundDraws;
    CDibSurface& s = m_background;
    s.SetClip(0, 0, kWidth, kHeight);
    s.FillBox({0, 0, kWidth, kHeight}, 0);
    s.FrameBox({0, 0, kWidth, kRows}, 1);
    // Nine crossings at tenths of 399 columns and 199 rows: i = 1 gives column 40 and row 179. Top
    // ticks are longer at odd i, left ticks at even i.
    for (int i = 1; i <= 9; ++i) {
        const int x = RoundHalfAway(i * 39.9);
        const int yi = RoundHalfAway(199 - i * 19.9);
        s.DrawLine(x, 0, x, i % 2 ? 4 : 2, 1);
        for (int k = 1; k <= 9; ++k) {
            const int yk = RoundHalfAway(199 - k * 19.9);
            s.DrawLine(x - 2, yk, x + 2, yk, 1);
            s.DrawLine(x, yk - 2, x, yk + 2, 1);
        }
        s.DrawLine(0, yi, i % 2 ? 2 : 4, yi, 1);
    }
    // The horizontal scale in steps of 2 percent, without its ends. Multiples of 20 are tested
    // first because they are multiples of 10 too: i = 20 gets the longest tick at column 80, i =
    // 10 the middle one at column 40.
    for (int i = 2; i <= 98; i += 2) {
        const int x = RoundHalfAway(i * 3.99);
        if (i % 20 == 0)
            s.DrawLine(x, 197, x, 206, 1);
        else if (i % 10 == 0)
            s.DrawLine(x, 198, x, 204, 1);
        else
            s.DrawLine(x, 199, x, 202, 1);
    }
    if (m_displayMode == 4)
        return;
    // The scale is finished, so the clip shrinks to the picture's rows; curves and gate marks
    // cannot run into the scale.
    s.SetClip(0, 0, kWidth, kRows);
    DrawCurves(s, false);
    if (m_gateA.IsVisible())
        drawGateMark(s, m_gateA, 2);
    if (m_gateB.IsVisible())
        drawGateMark(s, m_gateB, 3);
    if (m_dragKind != 0)
        drawDragOutline(s);
}

void CPirel35Ctrl::DrawSmallBackground()
{
    ++m_smallBackgroundDraws;
    CDibSurface& s = m_smallBackground;
    s.SetClip(0, 0, kSmallWidth, kSmallHeight);
    s.FillBox({0, 0, kSmallWidth, kSmallHeight}, 0);
    s.FrameBox({0, 0, kSmallWidth, kSmallRows}, 1);
    for (int i = 1; i <= 9; ++i) {
        // Integer division cuts off the fraction here, unlike the rounding in the large layout: i
        // = 1 gives column 19, and j = 1 below gives row 135.
        const int x = 199 * i / 10;
        s.DrawLine(x, 0, x, i % 2 ? 4 : 2, 1);
        for (int j = 1; j <= 9; ++j) {
            const int y = 149 - 149 * j / 10;
            s.DrawLine(x - 2, y, x + 2, y, 1);
            s.DrawLine(x, y - 2, x, y + 2, 1);
        }
        const int y = 149 - 149 * i / 10;
        s.DrawLine(0, y, i % 2 ? 2 : 4, y, 1);
    }
    // n counts steps of 2 percent, so q is the percentage that picks the tick length: n = 10 is 20
    // percent, at column 39, with the longest tick.
    for (int n = 1; n <= 49; ++n) {
        const int x = 398 * n / 100;
        const int q = 2 * n;
        if (q % 20 == 0)
            s.DrawLine(x, 147, x, 155, 1);
        else if (q % 10 == 0)
            s.DrawLine(x, 148, x, 153, 1);
        else
            s.DrawLine(x, 149, x, 152, 1);
    }
    s.SetClip(0, 0, kSmallWidth, kSmallRows);
    DrawCurves(s, true);
    // The clip opens to the full height again, so in this layout gate marks may reach into the
    // scale.
    s.SetClip(0, 0, kSmallWidth, kSmallHeight);
    // Pointers in the pairs avoid copying the gates. Their columns and rows are in large-layout
    // units and are scaled down below: column 399 becomes 199 and row 199 becomes 149.
    for (auto [gate, index] : {std::pair{&m_gateA, 2}, std::pair{&m_gateB, 3}}) {
        if (!gate->IsVisible())
            continue;
        const int x1 = RoundHalfAway(gate->StartColumn() * 199 / 399.0);
        const int x2 = RoundHalfAway(gate->EndColumn() * 199 / 399.0);
        const int y = RoundHalfAway(gate->ThresholdRow() * 149 / 199.0);
        s.DrawLine(x1, y, x2, y, index);
        s.DrawLine(x1, y, x1 - 2, y - 2, index);
        s.DrawLine(x1, y, x1 - 2, y + 2, index);
        s.DrawLine(x2, y, x2 + 2, y - 2, index);
        s.DrawLine(x2, y, x2 + 2, y + 2, index);
    }
}

// Restores the background where the last trace was, draws the new one and records where it went,
// so that the next call can restore just that. Whatever is drawn between begin() and end() has to
// be passed to reach(), or it is missing from that record.
void CPirel35Ctrl::drawTrace(bool rf)
{
    // The last line's rows back from the background, or all of it.
    if (!m_line.eachBoxShown(m_backgroundDraws, [this](int left, int right, int top, int bottom) {
            // bottom is inclusive and right exclusive, hence the + 1 on the height alone.
            m_background.CopyBlock(m_frame, left, top, left, top, right - left, bottom - top + 1);
        }))
        m_background.CopyBlock(m_frame, 0, 0, 0, 0, kWidth, kHeight);
    m_line.begin();
    const auto segment = [this](int x1, int y1, int x2, int y2) {
        m_frame.DrawLine(x1, y1, x2, y2, 1);
        m_line.reach(x1, y1, x2, y2);
    };
    const int n = m_pointCount;
    auto row = [rf](int v) { return rf ? tableRow<rfRow>(v) : tableRow<rectifiedRow>(v); };
    // With exactly kTracePoints points, point i sits in column i; any other count, or TOFD mode,
    // is spread over the width by mappedColumn.
    const bool perColumn = n == kTracePoints && !m_tofdMode;
    if (perColumn) {
        int prev = row(m_trace[0]);
        for (int i = 1; i < kTracePoints; ++i) {
            const int y = row(m_trace[size_t(i)]);
            segment(i - 1, prev, i, y);
            prev = y;
        }
    } else if (n >= 2) {
        int px = 0, py = row(m_trace[0]);
        for (int i = 1; i < n; ++i) {
            const int x = mappedColumn(i, n, kColumns - 1), y = row(m_trace[size_t(i)]);
            segment(px, py, x, y);
            px = x;
            py = y;
        }
    }
    // A marker may sit on any point but the last. With fewer than two points this limit is
    // negative, so the markers are skipped and mappedColumn is not called with n = 1.
    const int lastFirst = perColumn ? kTracePoints - 2 : n - 2;
    for (int k = 0; k < 2; ++k) {
        const int p = m_markerIndex[k];
        if (p < 0 || p > lastFirst)
            continue;
        const int x = (perColumn ? p : mappedColumn(p, n, kColumns - 1)) + m_markerOffset[k][0];
        const int y = row(m_trace[size_t(p)]) + m_markerOffset[k][1];
        m_frame.DrawDiamond(x, y);
        // The diamond extends 3 pixels each way from its centre.
        m_line.reach(x - 3, y - 3, x + 3, y + 3);
    }
    m_line.end(m_backgroundDraws);
}

void CPirel35Ctrl::presentSmallTrace()
{
    if (!m_smallLine.eachBoxShown(m_smallBackgroundDraws, [this](int left, int right, int top, int bottom) {
            m_smallBackground.CopyBlock(m_smallFrame, left, top, left, top, right - left, bottom - top + 1);
        }))
        m_smallBackground.CopyBlock(m_smallFrame, 0, 0, 0, 0, kSmallWidth, kSmallHeight);
    // Keeps the line out of the scale rows. The restore above is not affected, as CopyBlock
    // ignores the clip.
    m_smallFrame.SetClip(0, 0, kSmallWidth, kSmallRows);
    const bool rf = m_traceMode == 3;
    auto y = [rf](int v) { return rf ? tableRow<smallRfRow>(v) : tableRow<smallRectifiedRow>(v); };
    m_smallLine.begin();
    const auto segment = [this](int x1, int y1, int x2, int y2) {
        m_smallFrame.DrawLine(x1, y1, x2, y2, 1);
        m_smallLine.reach(x1, y1, x2, y2);
    };
    const int n = m_pointCount;
    // Each point's row once; a segment joins a point to the one before it.
    const bool halved = !m_tofdMode && n >= kTracePoints;
    const int points = halved ? kTracePoints : n;
    // Left uninitialised: only the first `points` entries are filled, and only those are read. The
    // point count must not exceed kMaxPoints.
    std::array<int, kMaxPoints> rows;
    for (int i = 0; i < points && n >= 2; ++i)
        rows[size_t(i)] = y(m_trace[size_t(i)]);
    if (halved) {
        for (int i = 1; i < kTracePoints; ++i)
            segment((i - 1) / 2, rows[size_t(i - 1)], i / 2, rows[size_t(i)]);
    } else if (n >= 2) {
        int px = 0;
        for (int i = 1; i < n; ++i) {
            const int x = mappedColumn(i, n, kSmallWidth - 1);
            segment(px, rows[size_t(i - 1)], x, rows[size_t(i)]);
            px = x;
        }
    }
    m_smallLine.end(m_smallBackgroundDraws);
}

void CPirel35Ctrl::PresentTrace()
{
    if (!m_created)
        return;
    if (m_smallScreen && !m_zoomed) {
        presentSmallTrace();
    } else if (m_traceMode == 4) {
        DrawSpectrum();
        // The spectrum is not recorded through reach(), so m_line is told that everything has
        // changed.
        m_line.changeAll();
    } else {
        drawTrace(m_traceMode == 3);
    }
    // Qt widgets may be touched only on the window's thread, so a call from another thread takes
    // the other route.
    if (std::this_thread::get_id() == m_windowThread)
        invalidate();
    else
        requestRepaint();
}

} // namespace pirel35
