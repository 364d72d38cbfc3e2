// Freeze, stored traces handed in and out, the gain change of a frozen
// trace, and the black-on-white snapshots of the display.
#include "freezeindicator.h"
#include "pirel35ctrl.h"
#include "rounding.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pirel35 {

// Takes over the trace on display as the stored trace, the unscaled source from which
// setGainChange computes.
void CPirel35Ctrl::Freeze()
{
    // A second call would copy a trace that setGainChange has already scaled over its own source,
    // and the original values would be lost.
    if (m_frozen)
        return;
    auto lock = lockIfLive();
    m_gainChange = 0;
    m_frozen = true;
    if (m_indicator) {
        m_indicator->SetState(CFreezeIndicator::Frozen);
        m_indicator->show();
    }
    // The count is clamped because it sets how far copy_n reads and writes; stored points beyond
    // it keep their older values.
    std::copy_n(m_trace.begin(), std::clamp<int>(m_pointCount, 0, kMaxPoints), m_storedTrace.begin());
}

// Leaves the frozen state and drops the peak hold. A trace handed in by SetAScanPoints is wiped
// together with the spectrum and its marks, while one frozen from acquisition stays.
void CPirel35Ctrl::Unfreeze()
{
    if (!m_frozen)
        return;
    {
        auto lock = lockIfLive();
        m_frozen = false;
        m_peakHold = false;
        if (m_indicator) {
            m_indicator->SetState(CFreezeIndicator::None);
            m_indicator->hide();
        }
        if (m_storedShown) {
            m_storedShown = false;
            m_trace.fill(0);
            m_spectrum.fill(0);
            ClearFFTMarks();
        }
    }
    // The inner block has released the lock by now. While the thread runs nothing is drawn from
    // here.
    if (!isRunning())
        PresentTrace();
}

// The number of points the range gives the current mode.
int32_t CPirel35Ctrl::pointsToHandOut() const
{
    // With 300 samples and a full trace of 400 points, modes 0 to 2 give 300 points. Mode 3
    // already gives 400, because its limit is half the trace: 300 > 200.
    const uint32_t S = m_rangeSamples;
    const uint32_t full = m_tofdMode ? kMaxPoints : kTracePoints;
    if (m_displayMode >= 0 && m_displayMode <= 2)
        return int32_t(S > full ? full : S);
    if (m_displayMode == 3)
        return int32_t(S > full / 2 ? full : S);
    return 0;
}

// Copies as much as the caller's buffer holds; the count copied.
int16_t CPirel35Ctrl::copyTrace(std::span<const uint16_t> from, std::span<int16_t> to)
{
    // Held across both the count and the copy, so that a live cycle cannot change the trace
    // between them.
    auto lock = lockIfLive();
    // The smallest of the three bounds both indexes; an empty buffer gives 0.
    const size_t n = std::min({size_t(pointsToHandOut()), from.size(), to.size()});
    for (size_t i = 0; i < n; ++i)
        to[i] = int16_t(from[i]);
    return int16_t(n);
}

int16_t CPirel35Ctrl::GetAScanPoints(std::span<int16_t> ArrayPointer)
{
    return copyTrace(m_trace, ArrayPointer);
}

int16_t CPirel35Ctrl::GetAveragedAScan(std::span<int16_t> ArrayPointer)
{
    // With averaging at 1 the live trace is handed out and m_avgTrace is not read.
    return m_averaging == 1 ? GetAScanPoints(ArrayPointer) : copyTrace(m_avgTrace, ArrayPointer);
}

void CPirel35Ctrl::SetAScanPoints(std::span<const int16_t> PointsArray, int16_t PointsCount)
{
    // Refused calls return silently and leave the trace as it was: live acquisition outside office
    // mode, the spectrum display, or a negative count.
    if ((isRunning() && !m_frozen && !m_officeMode) || m_displayMode == 4 || PointsCount < 0)
        return;
    // Never more than the caller handed over, nor than a trace holds.
    const int n = std::min({int(PointsCount), int(PointsArray.size()), kMaxPoints});
    {
        auto lock = lockIfLive();
        // Keeps the mode these points belong to. MakeSnapshot picks its vertical scale from this
        // and not from the current display mode.
        m_traceMode = m_displayMode;
        m_pointCount = n;
        m_markerIndex[0] = m_markerIndex[1] = -1;
        // Negative values are raised to 0 before the cast; -1 would otherwise become 65535.
        for (int i = 0; i < n; ++i)
            m_trace[size_t(i)] = uint16_t(std::max<int16_t>(PointsArray[size_t(i)], 0));
        // The stored copy is what later gain changes start from.
        std::copy_n(m_trace.begin(), n, m_storedTrace.begin());
        std::copy_n(m_trace.begin(), n, m_peakTrace.begin());
        // Tells Unfreeze to clear this trace.
        m_storedShown = true;
        PresentTrace();
    }
}

// Scales from the stored trace and not from the one shown, so changes do not add up: +6 followed
// by 0 gives the original values back.
void CPirel35Ctrl::setGainChange(float v)
{
    if ((!m_frozen && !m_officeMode) || m_smallScreen || v < -6 || v > 6)
        return;
    {
        auto lock = lockIfLive();
        m_gainChange = v;
        // Decibels to an amplitude factor: +6 gives about 1.995, -6 about 0.501.
        const double c = std::pow(10.0, double(v) / 20);
        const bool centred = m_displayMode == 3 || m_displayMode == 4;
        for (int i = 0; i < std::clamp<int>(m_pointCount, 0, kMaxPoints); ++i) {
            const int e = m_storedTrace[size_t(i)];
            int out;
            // A clipped value does not tell how large the signal was, so scaling it would invent a
            // height: at -6 dB, 1023 would drop to 513. On a centred trace the lower limit 0 is
            // kept likewise.
            if (e >= 1023 || (centred && e <= 0))
                out = e; // saturation stays
            else
                out = centred ? RoundHalfAway(c * (e - 511) + 511) : RoundHalfAway(c * e);
            // Centred, 611 at +6 dB becomes 1.995 * 100 + 511, rounded to 711. Rectified, 600
            // becomes 1197 and is held at 1023.
            m_trace[size_t(i)] = uint16_t(out < 0 ? 0 : out > 1022 ? 1023 : out);
        }
        PresentTrace();
    }
    SetModifiedFlag();
}

void CPirel35Ctrl::MakeSnapshot()
{
    // On the small screen the earlier snapshots are kept, as the return comes before they are
    // dropped.
    if (m_smallScreen)
        return;
    m_snapshot = nullptr;
    m_fftSnapshot = nullptr;
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    // The signal window's picture, blank outside the spectrum display.
    QImage signal(150, 99, QImage::Format_RGB32);
    signal.fill(Qt::white);
    {
        // An empty Lock holds nothing; the mutex is taken only while the thread may be writing the
        // trace.
        auto lock = isRunning() && !m_frozen ? Lock(m_traceLock) : Lock();
        // Everything that is not background becomes black.
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = m_background.isCreated() && m_background.pixel(x, y) != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
        const int n = m_pointCount;
        if (m_displayMode == 4) {
            drawSpectrumSnapshot(picture);
            // The signal window's picture, through the same white/black table.
            const CDibSurface& sig = m_fftSignalDlg.frame();
            if (sig.isCreated())
                for (int y = 0; y < std::min(signal.height(), sig.height()); ++y)
                    for (int x = 0; x < std::min(signal.width(), sig.width()); ++x)
                        signal.setPixel(x, y, sig.pixel(x, y) != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        } else if (n >= 1) {
            const bool rf = m_traceMode == 3;
            QPainter p(&picture);
            p.setPen(QPen(Qt::black, 2));
            if (rf)
                p.setClipRect(0, 0, kWidth, kRows);
            // A short trace is spread over columns 0 to 399: of 100 points, point 10 lands at 10 *
            // 399 / 99, column 40, and point 99 at column 399. The max keeps a single point from
            // dividing by zero.
            auto x = [n](int i) { return n >= kTracePoints ? i : RoundHalfAway(double(i) * 399 / std::max(n - 1, 1)); };
            auto y = [rf](int v) {
                // RF values are centred, 511 on row 99, and 766 reaches row 0. Rectified values
                // start from row 199 at 0, and 1023 gives row -200, above the picture.
                return rf ? 99 - RoundHalfAway((v - 511) * 199 / 512.0) : 199 - RoundHalfAway(v * 399 / 1023.0);
            };
            // Of a trace longer than kTracePoints only the first kTracePoints are drawn.
            const int last = n >= kTracePoints ? kTracePoints - 1 : n - 1;
            for (int i = 1; i <= last; ++i)
                p.drawLine(x(i - 1), y(m_trace[size_t(i - 1)]), x(i), y(m_trace[size_t(i)]));
            const QPoint end(x(last), y(m_trace[size_t(last)]));
            // setPixel needs a position inside the image and does not heed the painter's clip, so
            // both limits are tested here. For a single point this pixel is the whole drawing.
            if (picture.rect().contains(end) && (!rf || end.y() < kRows))
                picture.setPixel(end, qRgb(0, 0, 0));
        }
    }
    m_snapshot = com::makePicture(picture);
    m_fftSnapshot = com::makePicture(signal);
}

void CPirel35Ctrl::drawSpectrumSnapshot(QImage& picture) const
{
    // Keeps the span positive, as x divides by it. A band that fails the test draws no line, but
    // the marks below still appear.
    if (m_lowFFT < m_highFFT && m_highFFT <= m_highestFFT) {
        // The spectrum rows as the display draws them.
        const int first = int(m_lowFFT * 1024 / m_highestFFT);
        // Bin 1024 stands at the highest frequency. For 2 to 6 of 10 MHz the bins are 204 to 615;
        // the one added carries the line to column 399.
        const int last = std::min(int(m_highFFT * 1024 / m_highestFFT) + 1, kSpectrumBins - 1);
        const float span = m_highFFT - m_lowFFT;
        auto x = [&](int i) { return int(399 * (float(i) * m_highestFFT / 1024 - m_lowFFT) / span); };
        QPainter p(&picture);
        p.setPen(QPen(Qt::black, 2));
        for (int i = first + 1; i <= last; ++i)
            p.drawLine(x(i - 1), 199 - m_spectrum[size_t(i - 1)], x(i), 199 - m_spectrum[size_t(i)]);
        p.end();
        const QPoint end(x(last), 199 - m_spectrum[size_t(last)]);
        if (picture.rect().contains(end))
            picture.setPixel(end, qRgb(0, 0, 0));
    }
    QPainter p(&picture);
    // The icon is 18 pixels wide, so 9 less on both axes centres it on the mark.
    for (int i = 0; i < 3; ++i)
        if (m_fftMarks[size_t(i)].shown)
            p.drawImage(m_fftMarks[size_t(i)].x - 9, m_fftMarks[size_t(i)].y - 9, fftMarkIcon(i, true));
}

com::Ref<com::IPicture> CPirel35Ctrl::Snapshot() const { return m_snapshot; }
com::Ref<com::IPicture> CPirel35Ctrl::FFTSnapshot() const { return m_fftSnapshot; }

} // namespace pirel35
