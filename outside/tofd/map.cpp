/*
 * Turns a scan into a drawn map in stages. process sorts the traces and notes for each one shown
 * its source, its shift and the shared lateral-wave mean, but copies no samples; Processed::at
 * works out an amplitude when asked. MapFrame converts between pixels and traces or samples, going
 * through times and depths when the map is linearised. drawMap joins the two, one trace per column
 * and a span of samples per row, and levelOf picks the colour. The Scan must outlive its
 * Processed, and both must outlive a MapFrame, since they are held by pointer or reference.
 */
#include "map.h"

#include <outside/mapimaging/trace.h>
#include <outside/volumeimaging/views.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tofd {

namespace {

constexpr float kMmPerInch = 25.4f;

// The half-width of the window in which a tool looks for the wave at its row.
int windowOf(const Setup& s) { return std::max(2, s.points / 20); }

// The set-up as the instrument's screen: sample i at its sound path from the
// probe's face, and its time after the pulse.
mapimaging::TraceScreen screenOf(const Setup& s)
{
    mapimaging::TraceScreen screen;
    screen.displayDelay = s.displayDelay;
    screen.range = s.range;
    screen.count = s.points;
    screen.velocity = s.velocity;
    screen.probeDelay = s.probeDelay;
    return screen;
}

// A set-up without times (only an empty map's) puts every sample at the display's start.
bool timed(const Setup& s) { return s.points > 0 && s.timed(); }

} // namespace

bool Settings::valid(const Setup& s) const
{
    // The bounds in m/s; an inch set-up's velocity is in in/ms.
    const float metresPerSecond = s.inches ? velocity * kMmPerInch : velocity;
    // A value that is not a number fails these comparisons as well, so it makes the settings
    // invalid.
    return metresPerSecond >= 1000 && metresPerSecond <= 10000 && base > 0 && probeDelay >= 0;
}

// Each step doubles the percentage: options 0, 1 and 2 give 100, 200 and 400. Other options give 0
// here, whereas MapFrame clamps them.
int16_t zoomPercent(int16_t option) { return option >= 0 && option <= kZoomMax ? int16_t(100 << option) : 0; }

float sampleTime(const Setup& s, float sample)
{
    if (!timed(s))
        return s.displayDelay;
    const mapimaging::TraceScreen screen = screenOf(s);
    return float(screen.timeOf(screen.pathAt(sample, s.points)));
}

// Undoes sampleTime by going from time to path to sample on the same screen. Without times every
// time maps to sample 0.
float timeToSample(const Setup& s, float time)
{
    if (!timed(s))
        return 0;
    const mapimaging::TraceScreen screen = screenOf(s);
    return float(screen.pointAt(screen.pathOf(time), s.points));
}

// Depths work in the set-up's unit: mm with the velocity in m/s (mm/ms), or
// inches with it in in/ms; a time in µs times the velocity over 1000 is a
// path in that unit.
float depthOf(const Setup& s, const Settings& k, float time)
{
    if (!k.valid(s))
        return -1;
    // Half the sound path against half the probe separation.
    const double half = double(time - k.probeDelay) * k.velocity / 1000 / 2, sep = double(k.base) / 2;
    // An echo sooner than the straight path between the probes has no depth, and the root below
    // would be of a negative number.
    if (half < sep)
        return -1;
    // With base 60, velocity 5920 and delay 2, a time of 15.19 µs gives half = 39.05 and sep = 30,
    // so the depth is 25.
    return float(std::sqrt(half * half - sep * sep));
}

// With valid settings this undoes depthOf: for base 60, velocity 5920 and delay 2, depth 0 gives 2
// + 60 / 5.92 = 12.14 µs.
float timeOfDepth(const Setup&, const Settings& k, float depth)
{
    const double sep = double(k.base) / 2;
    return float(k.probeDelay + 2 * std::hypot(double(depth), sep) * 1000 / k.velocity);
}

Processed process(const Scan& scan, const Processing& p)
{
    const auto n = scan.traces.size();
    const int points = scan.setup.points;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that traces at the same position keep their order in the scan.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return scan.traces[a].position < scan.traces[b].position; });
    float lo = 0, hi = 0;
    if (n > 0) {
        lo = scan.traces[order.front()].position;
        hi = scan.traces[order.back()].position;
    }
    if (p.flipped)
        std::reverse(order.begin(), order.end());

    Processed out;
    out.scan_ = &scan;
    out.points_ = std::max(points, 0);
    // 20 dB is a factor of 10, so -6.02 dB halves the amplitudes.
    out.gain_ = float(std::pow(10.0, double(p.gainDb) / 20));
    out.positions.reserve(n);
    out.source_.reserve(n);
    out.shift_.reserve(n);
    const int w = windowOf(scan.setup);
    for (size_t i : order) {
        const Trace& t = scan.traces[i];
        // Mirrored within the same extent, so the positions still ascend as traceAt's binary
        // search needs: 10, 12, 20 become 10, 18, 20.
        out.positions.push_back(p.flipped ? lo + hi - t.position : t.position);
        out.source_.push_back(uint32_t(i));
        int shift = 0;
        if (p.straightenRow >= 0) {
            // The strongest sample near the row (the farthest from the centre line) is moved onto it.
            int best = -1, at = p.straightenRow;
            // The comparison is strict, so the first of equally strong samples wins. With row 41
            // and the strongest sample at 40 the shift is 1, and row 41 then reads sample 40.
            for (int k = std::max(0, p.straightenRow - w); k <= std::min(points - 1, p.straightenRow + w); ++k)
                if (const int a = std::abs(int(t.samples[size_t(k)]) - kCentreLine); a > best) {
                    best = a;
                    at = k;
                }
            shift = p.straightenRow - at;
        }
        out.shift_.push_back(shift);
    }
    // This must follow the loop above: raw reads source_ and shift_, so the mean is of the
    // straightened traces, before any gain. When removal is off lateralMean_ stays empty and at
    // subtracts nothing.
    if (p.lateralRow >= 0 && n > 0) {
        // The lateral wave is the same in every trace: their mean over its rows is taken away.
        out.lateralFrom_ = std::max(0, p.lateralRow - w);
        const int last = std::min(points - 1, p.lateralRow + w);
        for (int k = out.lateralFrom_; k <= last; ++k) {
            double mean = 0;
            for (size_t t = 0; t < n; ++t)
                mean += out.raw(t, k);
            out.lateralMean_.push_back(float(mean / double(n)));
        }
    }
    return out;
}

// Amplitude after straightening only, neither clamped nor amplified. Samples shifted in from
// beyond either end read as 0, the centre line. The caller must keep t below the trace count.
float Processed::raw(size_t t, int k) const
{
    const std::vector<int16_t>& s = scan_->traces[source_[t]].samples;
    const int from = k - shift_[t];
    if (from < 0 || from >= points_ || size_t(from) >= s.size())
        return 0;
    return amplitudeOf(s[size_t(from)]);
}

float Processed::at(size_t t, int k) const
{
    if (t >= source_.size() || k < 0 || k >= points_)
        return 0;
    // The mean was taken before the gain, so it has to come off before the gain is applied;
    // clamping last keeps strong samples exact until then.
    float x = raw(t, k);
    if (const int r = k - lateralFrom_; r >= 0 && size_t(r) < lateralMean_.size())
        x -= lateralMean_[size_t(r)];
    return std::clamp(x * gain_, -1.f, 1.f);
}

std::vector<float> Processed::trace(size_t t) const
{
    std::vector<float> v(static_cast<size_t>(points_));
    for (int k = 0; k < points_; ++k)
        v[size_t(k)] = at(t, k);
    return v;
}

// ---- frame ---------------------------------------------------------------------

MapFrame::MapFrame(const Scan& scan, const Processed& data, const Processing& p, QSize size)
    : scan_(scan), data_(data), p_(p), size_(size)
{
    // Zoom 0, 1 and 2 divide the range shown by 1, 2 and 4; the map always starts at its top.
    const float zoom = float(1 << std::clamp<int>(p.zoom, 0, kZoomMax));
    const float last = float(std::max(1, scan.setup.points));
    if (p.linearized) {
        from_ = 0;
        // depthOf gives -1 when the settings are invalid or the last sample precedes the lateral
        // wave. The range then becomes empty, which rowOf checks for.
        to_ = std::max(0.f, depthOf(scan.setup, p.settings, sampleTime(scan.setup, last))) / zoom;
    } else {
        from_ = 0;
        to_ = last / zoom;
    }
}

int MapFrame::traceAt(int column) const
{
    const int n = int(data_.positions.size()), w = size_.width();
    if (n == 0 || w <= 0 || column < 0 || column >= w)
        return -1;
    const float lo = data_.positions.front(), hi = data_.positions.back();
    // With no extent to scale by, the columns are shared out evenly: of 3 traces on 9 columns,
    // column 4 shows trace 1.
    if (lo == hi)
        return std::min(n - 1, column * n / w);
    const float at = lo + (float(column) + 0.5f) / float(w) * (hi - lo);
    const auto it = std::lower_bound(data_.positions.begin(), data_.positions.end(), at);
    int k = int(it - data_.positions.begin());
    if (k >= n)
        return n - 1;
    // lower_bound found the first trace at or past the column's middle; the one before it is taken
    // when it is as near or nearer.
    if (k > 0 && at - data_.positions[size_t(k - 1)] <= data_.positions[size_t(k)] - at)
        --k;
    return k;
}

int MapFrame::columnOf(int trace) const
{
    const int n = int(data_.positions.size()), w = size_.width();
    if (n == 0 || trace < 0 || trace >= n)
        return -1;
    const float lo = data_.positions.front(), hi = data_.positions.back();
    if (lo == hi)
        return (trace * w + w / 2) / n;
    // The half undoes the column middle used in traceAt. With positions 0 to 39 on 80 columns,
    // trace 17 gives 34.37 and so column 34. The clamp is needed at the ends, where the first and
    // last trace round to -1 and 80.
    return std::clamp(int(std::lround((data_.positions[size_t(trace)] - lo) / (hi - lo) * float(w) - 0.5f)), 0,
                      w - 1);
}

float MapFrame::sampleAt(int row) const
{
    const int h = std::max(1, size_.height());
    // Taken at the row's middle: with 300 samples on 150 rows, row 60 gives 121, and rowOf(121) is
    // 60 again. On a linearised map v is a depth, so rows are evenly spaced in depth and not in
    // samples.
    const float v = from_ + (float(row) + 0.5f) / float(h) * (to_ - from_);
    if (!p_.linearized)
        return v;
    return timeToSample(scan_.setup, timeOfDepth(scan_.setup, p_.settings, v));
}

int MapFrame::rowOf(float sample) const
{
    float v = sample;
    if (p_.linearized)
        v = depthOf(scan_.setup, p_.settings, sampleTime(scan_.setup, sample));
    // An empty depth range would divide by zero below. Otherwise the row is not clamped, and a
    // sample before the lateral wave, at depth -1, gives a negative row.
    if (to_ == from_)
        return 0;
    return int(std::floor((v - from_) / (to_ - from_) * float(size_.height())));
}

// ---- drawing -------------------------------------------------------------------

std::array<QRgb, 13> levelColours(const Display& d)
{
    const auto palette = d.palette == 1 ? volumeimaging::thermalPalette() : volumeimaging::greyPalette();
    std::array<QRgb, 13> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = volumeimaging::rgbOf(palette[i]);
    return out;
}

int levelOf(float amplitude, const Display& d)
{
    const float a = std::clamp(amplitude, -1.f, 1.f);
    // Contrast soft halves, sharp doubles the distance from zero (the centre
    // line, or no echo on a rectified map).
    const float mid = d.rectified ? 0.f : 0.5f;
    // An amplitude of 0.25 on a map that is not rectified has u = 0.625 and level 8; soft makes it
    // 0.5625 and level 7, sharp 0.75 and level 9.
    const float stretch = d.contrast == 1 ? 0.5f : d.contrast == 2 ? 2.f : 1.f;
    float u = d.rectified ? std::fabs(a) : (a + 1) / 2;
    u = std::clamp(mid + (u - mid) * stretch, 0.f, 1.f);
    if (d.logic == 0)
        u = 1 - u;
    return int(std::lround(u * 12));
}

std::vector<int> rowSamples(const MapFrame& frame)
{
    std::vector<int> rows(size_t(std::max(0, frame.size().height())));
    for (int y = 0; y < int(rows.size()); ++y)
        rows[size_t(y)] = int(std::lround(frame.sampleAt(y)));
    return rows;
}

std::vector<RowSpan> rowSpans(const MapFrame& frame)
{
    const int h = std::max(0, frame.size().height());
    std::vector<RowSpan> spans(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Halfway to the middles of the rows either side; at least the row's own middle.
        const float mid = frame.sampleAt(y);
        const float from = y > 0 ? (frame.sampleAt(y - 1) + mid) / 2 : mid;
        const float to = y + 1 < h ? (mid + frame.sampleAt(y + 1)) / 2 : mid;
        const int centre = int(std::lround(mid));
        RowSpan& s = spans[size_t(y)];
        // A sample on the border belongs to the later row only, so neighbours neither skip nor
        // repeat one: with middles at 1, 3 and 5, the second row covers 2 to 3. Where rows are
        // finer than samples, the centre keeps each span from being empty, and rows repeat a
        // sample.
        s.first = std::min(centre, int(std::ceil(std::min(from, to))));
        s.last = std::max(centre, int(std::ceil(std::max(from, to))) - 1);
    }
    return spans;
}

QImage drawMap(const Scan& scan, const Processed& data, const Processing& p, const Display& d, QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    const auto colours = levelColours(d);
    // The colour levelOf gives the lowest level under this logic. It stays visible only where
    // traceAt finds no trace.
    img.fill(colours[d.logic == 0 ? 12 : 0]);
    const MapFrame frame(scan, data, p, size);
    // The spans do not depend on the trace, so they are worked out once for all columns.
    const std::vector<RowSpan> rows = rowSpans(frame);
    // Counted in pixels from the image's own line length, not from its width.
    const auto stride = size_t(img.bytesPerLine()) / sizeof(QRgb);
    auto* bits = reinterpret_cast<QRgb*>(img.bits());
    for (int x = 0; x < size.width(); ++x) {
        const int t = frame.traceAt(x);
        if (t < 0)
            continue;
        const auto at = [&](int k) { return data.at(size_t(t), k); };
        for (int y = 0; y < size.height(); ++y)
            bits[size_t(y) * stride + size_t(x)] = colours[size_t(levelOf(rowAmplitude(rows[size_t(y)], at), d))];
    }
    return img;
}

QImage aScanPicture(const std::vector<float>& samples, QSize size)
{
    std::vector<int16_t> trace(samples.size());
    // Maps -1 ... 1 onto 0 ... 255, with the centre line at 128; the samples must already be
    // clamped, as Processed::trace leaves them.
    for (size_t i = 0; i < samples.size(); ++i)
        trace[i] = int16_t(std::lround(127.5f + samples[i] * 127.5f));
    return volumeimaging::traceImage(trace, size);
}

} // namespace tofd
