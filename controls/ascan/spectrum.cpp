// The spectrum display: the 4096-point real transform and its rows, the
// signal read in spectrum mode, the drawing, the marks, the maximum and
// bandwidth searches and the interactive measurement's start and end.
#include "pirel35ctrl.h"
#include "pirel35window.h"
#include "rounding.h"

#include <forms/cursor.h>
#include <forms/handles.h>
#include <ports/bus.h>
#include <ports/digitizer_map.h>

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace pirel35 {

namespace dig = ports::digitizer;

// --- transform -----------------------------------------------------------

namespace {

// In-place complex transform of n complex values (2n floats), e^(+2 pi i nk / n).
void complexFFT(float* data, int n)
{
    const int size = 2 * n;
    // Bit-reversal reordering, which the passes below need. Both indices count floats, two to a
    // value, and j counts with its carry running downwards: for n = 4 it takes 0, 4, 2, 6, so
    // values 1 and 2 change places. The test j > i swaps each pair once; without it the second
    // visit would undo the swap.
    for (int i = 0, j = 0; i < size; i += 2) {
        if (j > i) {
            std::swap(data[j], data[i]);
            std::swap(data[j + 1], data[i + 1]);
        }
        int m = n;
        while (m >= 2 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }
    // Each pass joins blocks of mmax floats into blocks twice as long, so n must be a power of
    // two. The first pass (mmax = 2) combines neighbouring values with the factor 1.
    for (int mmax = 2; size > mmax; mmax <<= 1) {
        const int step = mmax << 1;
        const double theta = 2 * std::numbers::pi / mmax;
        const double t = std::sin(0.5 * theta);
        // wpr is cos(theta) - 1, written with the half angle so that small angles keep their
        // digits. The factor is stepped in double and cut to float only for use, which keeps the
        // rounding error from building up over a long pass.
        const double wpr = -2.0 * t * t, wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (int m = 0; m < mmax; m += 2) {
            const float fr = float(wr), fi = float(wi);
            for (int i = m; i < size; i += step) {
                const int j = i + mmax;
                const float tr = fr * data[j] - fi * data[j + 1];
                const float ti = fr * data[j + 1] + fi * data[j];
                data[j] = data[i] - tr;
                data[j + 1] = data[i + 1] - ti;
                data[i] += tr;
                data[i + 1] += ti;
            }
            // The old wr is still needed for wi after wr has been replaced.
            const double w = wr;
            wr = w * wpr - wi * wpi + wr;
            wi = wi * wpr + w * wpi + wi;
        }
    }
}

} // namespace

// Takes the 4096 reals as 2048 complex values (even samples real, odd samples imaginary),
// transforms those and separates the two halves again. Afterwards bin k lies at data[2k] and
// data[2k + 1] for k = 1..2047; the first and last bins are purely real and share data[0] and
// data[1].
void RealFFT(std::span<float, kFFTSize> x)
{
    constexpr int n = kFFTSize;
    float* data = x.data();
    complexFFT(data, n / 2);
    const double theta = 2 * std::numbers::pi / n;
    const double t = std::sin(0.5 * theta);
    const double wpr = -2.0 * t * t, wpi = std::sin(theta);
    double wr = 1.0 + wpr, wi = wpi;
    // Bins k and n/2 - k are worked out together from the same two values, so both are read before
    // either is written. For k = 1 these are bins 1 and 2047, at floats 2 and 4094.
    for (int k = 1; k < n / 4; ++k) {
        const int a = 2 * k, c = n - 2 * k;
        const float fr = float(wr), fi = float(wi);
        const float h1r = 0.5f * (data[a] + data[c]);
        const float h1i = 0.5f * (data[a + 1] - data[c + 1]);
        const float h2r = 0.5f * (data[a + 1] + data[c + 1]);
        const float h2i = -0.5f * (data[a] - data[c]);
        data[a] = h1r + fr * h2r - fi * h2i;
        data[a + 1] = h1i + fr * h2i + fi * h2r;
        data[c] = h1r - fr * h2r + fi * h2i;
        data[c + 1] = -h1i + fr * h2i + fi * h2r;
        const double w = wr;
        wr = w * wpr - wi * wpi + wr;
        wi = wi * wpr + w * wpi + wi;
    }
    // Bin n/4 pairs with itself: with the positive exponent it is already X_(n/4).
    const float h = data[0];
    // Here data[0] holds the sum of the even samples and data[1] that of the odd ones; their sum
    // is bin 0 and their difference is bin 2048.
    data[0] = h + data[1];
    data[1] = h - data[1];
}

// Turns the signal into row heights from 0 to kSpectrumRows and destroys the signal on the way.
// The lowest fifth of the span between the weakest and strongest bin is cut off: with a low of 100
// and a peak of 1000 the floor is 280, and a magnitude of 640 comes out at half height.
void SpectrumRows(std::span<float, kFFTSize> data, std::span<uint16_t, kSpectrumBins> rows)
{
    RealFFT(data);
    // The magnitudes replace the transform in place: a_k goes to data[k]
    // (k = 1..2047) after its X_k at data[2k] has been read.
    const float x0 = data[0], xN = data[1];
    // The first step overwrites data[1], hence the copies of both end bins taken beforehand.
    for (int k = 1; k < kFFTSize / 2; ++k)
        data[size_t(k)] = std::hypot(data[size_t(2 * k)], data[size_t(2 * k + 1)]);
    // The end bins are real; a small or negative sum counts as nothing.
    data[0] = x0 >= 10 ? x0 : 0;
    data[kFFTSize / 2] = xN >= 10 ? xN : 0;
    float peak = data[0], low = data[0];
    for (int k = 1; k < kSpectrumBins; ++k) {
        const float a = data[size_t(k)];
        if (a > peak)
            peak = a;
        // Magnitudes below 1 do not count as the low. If bin 0 was set to 0 above, nothing can go
        // below it, and the floor is simply a fifth of the peak.
        if (a < low && a >= 1)
            low = a;
    }
    const float floor = low + 0.2f * (peak - low);
    if (!(peak > floor)) {
        // Nothing to scale: a flat or empty signal lies on the bottom row.
        std::fill(rows.begin(), rows.end(), uint16_t(0));
        return;
    }
    // Not a division by zero, because the peak was just found to lie above the floor.
    const float scale = kSpectrumRows / (peak - floor);
    for (int k = 0; k < kSpectrumBins; ++k) {
        const float a = std::max(data[size_t(k)], floor);
        rows[size_t(k)] = uint16_t(std::clamp(int((a - floor) * scale), 0, kSpectrumRows));
    }
}

// The icon is 18 pixels wide and high, which drawFFTMarkIcons relies on when it takes off 9 to
// centre it on the mark. A mark number outside 0..2 gets the nearest letter.
QImage fftMarkIcon(int mark, bool forSnapshot)
{
    QImage icon(18, 18, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(forSnapshot ? QColor(192, 192, 192) : QColor(255, 0, 0));
    p.drawEllipse(0, 0, 18, 18);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(forSnapshot ? QColor(0, 0, 0) : QColor(255, 255, 0));
    static constexpr const char* kLetters[3] = {"1", "2", "M"};
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QString::fromLatin1(kLetters[std::clamp(mark, 0, 2)]));
    return icon;
}

// --- the control's spectrum --------------------------------------------------

void CPirel35Ctrl::ComputeSpectrum() { SpectrumRows(m_fftData, m_spectrum); }

// Runs a given signal through the same computation as an acquired one; a short signal is filled up
// with zeros and a long one is cut at kFFTSize.
void CPirel35Ctrl::setSpectrumSignalForTest(std::span<const float> signal)
{
    const size_t n = std::min<size_t>(signal.size(), kFFTSize);
    std::copy_n(signal.begin(), n, m_fftData.begin());
    std::fill(m_fftData.begin() + long(n), m_fftData.end(), 0.0f);
    ComputeSpectrum();
}

// Fills the transform input and the displayed trace in a single pass over the digitizer's samples,
// then computes the spectrum. Every sample goes through next(), which counts it and stores its
// transform input, so the order of the calls is the order in time.
void CPirel35Ctrl::AcquireSpectrumSignal()
{
    const uint32_t s = m_rangeSamples, e = m_endSample;
    const uint32_t delay = e - s;
    // With fewer than 6 samples between range length and end, the missing ones are blank at the
    // start: a delay of 2 gives 4 blanks. The read address moves on by the same count, so the
    // samples after them keep their places.
    const uint32_t skip = std::min(s, delay < 6 ? 6 - delay : 0u);
    writeAddress(dig::kMemoryEnd - s + skip);
    uint32_t n = 0; // samples of the range so far
    // The next sample: its value and its transform input (blank samples: 511 and 0).
    auto next = [&](bool corrected) -> uint16_t {
        uint16_t v = dig::kZeroLevel;
        float input = 0;
        if (n >= skip) {
            // Blank samples cause no port read, as the address already starts past them.
            const int raw = ports::InportW(m_ports[1]) & dig::kSampleMask;
            v = corrected ? uint16_t(std::clamp(raw + m_zeroCorrection, 0, 1023)) : uint16_t(raw);
            input = float(int(v) - int(dig::kZeroLevel));
            if (!corrected)
                input = float(raw - int(dig::kZeroLevel));
        }
        // Samples past the transform's length still reach the trace, but not the spectrum.
        if (n < uint32_t(kFFTSize))
            m_fftData[n] = input;
        ++n;
        return v;
    };
    // A short range gets one trace point per sample, without the zero correction.
    if (s <= uint32_t(kSignalPairs)) {
        for (uint32_t i = 0; i < s; ++i)
            m_trace[i] = next(false);
        m_pointCount = int32_t(s);
    } else {
        bool pending = false;
        // A longer range is reduced to pairs of points, each covering m_samplesPerPoint[k]
        // samples. Starting both extremes at the zero level means that hi moves only for a sample
        // above it and lo only for one below it.
        for (int k = 0; k < kSignalPairs; ++k) {
            uint16_t hi = dig::kZeroLevel, lo = dig::kZeroLevel;
            uint32_t iHi = 0, iLo = 0;
            const uint32_t count = m_samplesPerPoint[size_t(k)];
            for (uint32_t i = 0; i < count; ++i) {
                const uint16_t v = next(true);
                if (v > hi)
                    hi = v, iHi = i;
                if (v < lo)
                    lo = v, iLo = i;
            }
            const bool above = hi > dig::kZeroLevel, below = lo < dig::kZeroLevel;
            uint16_t first = dig::kZeroLevel, second = dig::kZeroLevel;
            bool nowPending = false;
            // Both extremes are kept in the order they came: samples 500, 530, 505 around the
            // level 511 give the points 500, 530.
            if (above && below) {
                first = iHi < iLo ? hi : lo;
                second = iHi < iLo ? lo : hi;
            } else if (above || below) {
                first = second = above ? hi : lo; // the second is settled by the next pair
                nowPending = true;
            }
            // The previous pair had a signal on one side only, so its second point becomes the
            // mean of its first and this pair's first: 600 followed by 520 gives 560. If the last
            // pair is left pending, its two points stay equal.
            if (pending)
                m_trace[size_t(2 * k - 1)] = uint16_t((m_trace[size_t(2 * k - 2)] + first) / 2);
            m_trace[size_t(2 * k)] = first;
            m_trace[size_t(2 * k + 1)] = second;
            pending = nowPending;
        }
        // The point map may leave the last few samples out; the transform takes them all.
        while (n < s && n < uint32_t(kFFTSize))
            next(true);
        m_pointCount = 2 * kSignalPairs;
    }
    // The count may exceed the transform's length, so it is limited before the unused rest is
    // cleared of the previous signal.
    std::fill(m_fftData.begin() + std::min<long>(long(n), kFFTSize), m_fftData.end(), 0.0f);
    ComputeSpectrum();
}

void CPirel35Ctrl::DrawSpectrum()
{
    // Copying the whole background removes the previous curve; without it the lines would pile up.
    m_background.CopyBlock(m_frame, 0, 0, 0, 0, kWidth, kHeight);
    if (m_lowFFT < m_highFFT && m_highFFT <= m_highestFFT) {
        // Bins 0..1024 span 0..m_highestFFT, and columns 0..399 span the visible band. With a
        // highest frequency of 10 and a band of 0 to 5, bin 256 is 2.5 and falls on column 199.
        // One bin past the upper limit is taken so that the curve runs up to the right edge.
        const int first = int(m_lowFFT * 1024 / m_highestFFT);
        const int last = std::min(int(m_highFFT * 1024 / m_highestFFT) + 1, kSpectrumBins - 1);
        const float span = m_highFFT - m_lowFFT;
        auto x = [&](int i) { return int(399 * (float(i) * m_highestFFT / 1024 - m_lowFFT) / span); };
        int px = x(first), py = 199 - m_spectrum[size_t(first)];
        for (int i = first + 1; i <= last; ++i) {
            const int cx = x(i), cy = 199 - m_spectrum[size_t(i)];
            m_frame.DrawLine(px, py, cx, cy, 1);
            px = cx;
            py = cy;
        }
    }
    m_fftSignalDlg.DrawSignal(m_trace, m_pointCount);
}

void CPirel35Ctrl::drawFFTMarkIcons(QPainter& dc) const
{
    static const QImage icons[3] = {fftMarkIcon(0), fftMarkIcon(1), fftMarkIcon(2)};
    for (size_t i = 0; i < m_fftMarks.size(); ++i)
        if (m_fftMarks[i].shown)
            dc.drawImage(m_fftMarks[i].x - 9, m_fftMarks[i].y - 9, icons[i]);
}

// A longer range would lose its end, as AcquireSpectrumSignal stores only the first kFFTSize
// samples for the transform.
vb::Bool CPirel35Ctrl::IsFFTPossible() { return m_rangeSamples <= uint32_t(kFFTSize); }

// Returns the number of signal points copied, or 0 outside display mode 4. The lock is taken
// before the count is worked out, so count, rows and points belong together. Arrays that are too
// short raise an error before anything is written.
int16_t CPirel35Ctrl::GetFFT(std::span<int16_t> FFTArray, std::span<int16_t> SignalArray)
{
    if (m_displayMode != 4)
        return 0;
    auto lock = lockIfLive();
    const int n = m_rangeSamples > uint32_t(kSignalPairs) ? 2 * kSignalPairs : int(m_rangeSamples);
    if (FFTArray.size() < 1024 || SignalArray.size() < size_t(n))
        throw com::Error(5);
    std::copy_n(m_spectrum.begin(), 1024, FFTArray.begin());
    std::copy_n(m_trace.begin(), n, SignalArray.begin());
    return int16_t(n);
}

void CPirel35Ctrl::SetFFTValues(std::span<const int16_t> FFTArray, std::span<const int16_t> SignalArray,
                                int16_t SignalPointsCount)
{
    // This test precedes the size checks, so while acquisition runs unfrozen the call returns
    // without an error even for wrong arrays.
    if ((isRunning() && !m_frozen) || m_displayMode != 4)
        return;
    // The trace holds 1600 points; the caller's arrays hold what it says.
    if (SignalPointsCount < 0 || SignalPointsCount > kMaxPoints || SignalArray.size() < size_t(SignalPointsCount) ||
        FFTArray.size() < 1024)
        throw com::Error(5);
    auto lock = lockIfLive();
    m_traceMode = 4;
    m_pointCount = SignalPointsCount;
    for (int i = 0; i < SignalPointsCount; ++i)
        m_trace[size_t(i)] = m_storedTrace[size_t(i)] = uint16_t(SignalArray[size_t(i)]);
    for (size_t i = 0; i < 1024; ++i)
        m_spectrum[i] = uint16_t(FFTArray[i]);
    m_storedShown = true;
    PresentTrace();
}

void CPirel35Ctrl::GetFFTMark(int16_t MarkNo, float& Freq, int16_t& x, int16_t& y)
{
    auto lock = lockIfLive();
    if (MarkNo < 0 || MarkNo > 2 || !m_fftMarks[size_t(MarkNo)].shown) {
        // Only Freq tells that there is no such mark; x and y keep what the caller had in them.
        Freq = -1;
        return;
    }
    const SpectrumMark& m = m_fftMarks[size_t(MarkNo)];
    Freq = m.freq;
    x = int16_t(m.x);
    y = int16_t(m.y);
}

void CPirel35Ctrl::SetFFTMarks(std::span<const FFTMark, 3> FFTMarksData)
{
    auto lock = lockIfLive();
    for (size_t i = 0; i < 3; ++i) {
        const FFTMark& r = FFTMarksData[i];
        SpectrumMark& m = m_fftMarks[i];
        // A negative frequency hides the mark.
        m.shown = r.Freq >= 0;
        if (m.shown) {
            m.freq = r.Freq;
            m.x = r.x;
            m.y = r.y;
        }
    }
    PresentTrace();
}

void CPirel35Ctrl::ClearFFTMarks()
{
    auto lock = lockIfLive();
    for (auto& m : m_fftMarks)
        m.shown = false;
    emit NewFFTMeasure(-1, -1, -1);
    repaintMeasured();
}

// Moves the shown marks to their columns in the current band: in a band of 2 to 6, a mark at 3
// goes to 99.75, rounded to column 100. If one shown mark falls outside, or the band is empty, all
// three are cleared and listeners are told.
void CPirel35Ctrl::UpdateFFTMarkColumns()
{
    const float span = m_highFFT - m_lowFFT;
    for (auto& m : m_fftMarks) {
        if (!m.shown)
            continue;
        const int x = span != 0 ? RoundHalfAway((m.freq - m_lowFFT) * 399.0 / span) : -1;
        if (x < 0 || x > 399) {
            ClearFFTMarks();
            return;
        }
        m.x = x;
    }
    repaintMeasured();
}

// Finds the highest row between two frequencies given in either order; of equal rows the lowest
// bin wins. Besides returning the frequency it leaves the peak's bin and row for FindFFTPoints and
// places the third mark, without showing it. A frequency out of range returns -1 and leaves the
// earlier peak as it was.
float CPirel35Ctrl::FindFFTMax(float Freq1, float Freq2)
{
    if (Freq1 < 0 || Freq2 < 0 || Freq1 > m_highestFFT || Freq2 > m_highestFFT)
        return -1;
    const float lo = std::min(Freq1, Freq2), hi = std::max(Freq1, Freq2);
    const int first = int(lo * 1024 / m_highestFFT);
    const int last = std::min(int(hi * 1024 / m_highestFFT), 2047);
    auto lock = lockIfLive();
    int bin = first, row = m_spectrum[size_t(first)];
    for (int i = first + 1; i <= last; ++i)
        if (m_spectrum[size_t(i)] > row)
            bin = i, row = m_spectrum[size_t(i)];
    // Rows up to 18 do not count as a peak; the stored one is dropped, so FindFFTPoints will
    // report failure.
    if (row <= 18) {
        m_fftPeakBin = m_fftPeakRow = -1;
        return -1;
    }
    const float f = float(bin) * m_highestFFT / 1024;
    const float span = m_highFFT - m_lowFFT;
    m_fftMarks[2].y = 199 - row;
    m_fftMarks[2].x = span != 0 ? int(399 * (f - m_lowFFT) / span) : 0;
    m_fftPeakBin = bin;
    m_fftPeakRow = row;
    return f;
}

// Walks outwards from the peak that FindFFTMax left to the first bin on each side below 70 %
// (Level 0) or 10 % (Level 1) of its row. A side that never drops that far gives -1, and the call
// still returns True.
vb::Bool CPirel35Ctrl::FindFFTPoints(int16_t Level, float& Result1, float& Result2)
{
    if (m_fftPeakBin == -1 || (Level != 0 && Level != 1))
        return vb::False;
    const float t = (Level == 0 ? 0.7f : 0.1f) * float(m_fftPeakRow);
    auto lock = lockIfLive();
    auto row = [this](int i) { return float(m_spectrum[size_t(i)]); };
    // The crossing between bin i and its neighbour, cut to 0.001 MHz.
    auto edge = [&](int i, int neighbour) {
        // Linear interpolation towards the peak: with a threshold of 70, a row of 60 at bin 299
        // and 80 at bin 300, the crossing is at 299.5. On the right side the neighbour is the
        // lower bin, and the step is subtracted.
        const float rise = row(neighbour) - row(i);
        const float at = float(i) + (rise != 0 ? (neighbour > i ? 1 : -1) * (t - row(i)) / rise : 0.0f);
        return float(std::floor(1000 * at * m_highestFFT / 1024) / 1000);
    };
    Result1 = -1;
    for (int i = m_fftPeakBin - 1; i >= 0; --i)
        if (row(i) < t) {
            Result1 = edge(i, i + 1);
            break;
        }
    Result2 = -1;
    for (int j = m_fftPeakBin + 1; j < 1024; ++j)
        if (row(j) < t) {
            Result2 = edge(j, j - 1);
            break;
        }
    return vb::True;
}

// Modes 3 and 4 measure at once, using the peak of an earlier FindFFTMax, and report through
// NewFFTMeasure. Modes 0 to 2 start an interactive measurement, which holds the cursor inside the
// plot until EndVisualFFT or finishVisualFFT releases it.
void CPirel35Ctrl::StartVisualFFT(int16_t MeasMode, int32_t picHwnd)
{
    auto lock = lockIfLive();
    if (m_smallScreen || m_displayMode != 4 || MeasMode < 0 || MeasMode > 4)
        return;
    if (MeasMode >= 3) {
        m_fftMarks[0].shown = m_fftMarks[1].shown = false;
        float r[2] = {-1, -1};
        if (!FindFFTPoints(MeasMode == 3 ? 0 : 1, r[0], r[1]))
            r[0] = r[1] = -1;
        const float span = m_highFFT - m_lowFFT;
        // The marks sit at the height of the level, not on the curve: a peak row of 150 in mode 3
        // gives 199 - 106.07, cut to row 92.
        const int y = MeasMode == 3 ? int(199 - m_fftPeakRow / std::sqrt(2.0))
                                    : int(199 - 0.1 * m_fftPeakRow);
        for (size_t i = 0; i < 2; ++i) {
            if (r[i] == -1)
                continue;
            SpectrumMark& m = m_fftMarks[i];
            m.freq = r[i];
            m.x = span != 0 ? int((r[i] - m_lowFFT) * 399 / span) : 0;
            m.y = y;
            m.shown = true;
        }
        repaintMeasured();
        // Listeners get hundredths while the marks keep the finer value; a -1 passes through the
        // rounding unchanged.
        emit NewFFTMeasure(MeasMode, float(RoundToHundredth(r[0])), float(RoundToHundredth(r[1])));
        return;
    }
    delete m_fftScreen.data(); // at most one label
    if (QWidget* picture = forms::windowFromHWnd(picHwnd))
        m_fftScreen = new CFFTScreenWnd(picture);
    for (auto& m : m_fftMarks)
        m.shown = false;
    repaintMeasured();
    m_fftMeasMode = MeasMode;
    m_fftMarkCount = 0;
    if (!m_window)
        return;
    QWidget* w = m_window->widget();
    // The filter is installed once and stays for later measurements; between them EndVisualFFT
    // returns at once because the mode is -1.
    if (!m_fftEndWatch) {
        // The right button ends the measurement; the release goes on to the window as usual.
        struct Watch : QObject {
            std::function<void()> end;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::MouseButtonRelease &&
                    static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
                    end();
                return QObject::eventFilter(o, e);
            }
        };
        auto watch = std::make_unique<Watch>();
        watch->end = [this] { EndVisualFFT(); };
        w->installEventFilter(watch.get());
        m_fftEndWatch = std::move(watch);
    }
    w->activateWindow();
    w->setFocus();
    // The cursor is put inside the plot before it is confined there. Both calls take screen
    // coordinates, hence the mapping.
    forms::SetCursorPos(w->mapToGlobal(QPoint(200, 100)));
    m_fftClipRect = QRect(w->mapToGlobal(QPoint(0, 1)), QSize(400, 198));
    forms::ClipCursor(m_fftClipRect);
    w->setCursor(Qt::CrossCursor);
}

void CPirel35Ctrl::EndVisualFFT()
{
    if (m_displayMode != 4 || m_fftMeasMode == -1)
        return;
    forms::ClipCursor(std::nullopt);
    // Reset before the signals go out, so a listener calling back into this method finds no
    // measurement running.
    m_fftMeasMode = -1;
    ClearFFTMarks();
    emit NewFFTMeasure(-1, -1, -1);
    finishVisualFFT();
}

// Releases the cursor and resets the mode itself, so it also works without EndVisualFFT before it;
// unlike that method it leaves the marks in place.
void CPirel35Ctrl::finishVisualFFT()
{
    forms::ClipCursor(std::nullopt);
    m_fftMeasMode = -1;
    if (m_window)
        m_window->widget()->setCursor(Qt::ArrowCursor);
    delete m_fftScreen.data();
    m_fftScreen = nullptr;
}

void CPirel35Ctrl::ShowFFTSignal(vb::Bool ShowState)
{
    if (bool(ShowState))
        m_fftSignalDlg.Show();
    else
        m_fftSignalDlg.Hide();
}

} // namespace pirel35
