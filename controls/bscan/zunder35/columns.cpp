/*
 * Keeps the A-scans of the scan columns and turns them into image pixels. sampleAScan reduces a
 * column to one value per path node, colorIndex maps the value to a palette index, and paintColumn
 * writes it along the path. Painting only ever lowers an index, so anything that can weaken a
 * value, such as another gain or node range, needs repaintAll, which clears the image first.
 */
#include "columns.h"

#include "palette.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace zunder35 {

ColumnStore::ColumnStore(int columns, int points)
    : P_(points), data_(size_t(columns) * size_t(points)), has_(size_t(columns))
{
}

// The span must hold at least P_ samples, as neither branch checks its length. The first A-scan is
// copied rather than compared with the zeros of an empty column.
void ColumnStore::store(int c, std::span<const int16_t> samples)
{
    auto col = column(c);
    if (hasData(c)) {
        for (size_t i = 0; i < col.size(); ++i)
            col[i] = std::max(col[i], samples[i]);
    } else {
        std::copy_n(samples.begin(), col.size(), col.begin());
        has_[size_t(c)] = 1;
    }
}

// Replaces instead of merging; a shorter span leaves the remaining samples of the column as they
// were.
void ColumnStore::set(int c, std::span<const int16_t> samples)
{
    std::copy_n(samples.begin(), std::min(samples.size(), size_t(P_)), column(c).begin());
    has_[size_t(c)] = 1;
}

void ColumnStore::clear()
{
    std::fill(data_.begin(), data_.end(), int16_t(0));
    std::fill(has_.begin(), has_.end(), uint8_t(0));
}

void applyGain(std::span<const int16_t> loaded, std::span<int16_t> out, float gainDb, bool rf, bool clampRf)
{
    const double f = std::pow(10.0, gainDb * 0.05);
    for (size_t i = 0; i < loaded.size() && i < out.size(); ++i) {
        const int t = loaded[i];
        int r = t;
        // At 20 dB an RF sample of 531 becomes 711 and 491 becomes 311, while a rectified 50
        // becomes 500. Samples at the limits are passed on unchanged.
        if (rf && t > 0 && t < 1022)
            r = rnd(f * (t - 511)) + 511;
        else if (!rf && t < 1022)
            r = rnd(f * t);
        if (clampRf && rf)
            r = std::clamp(r, 0, 1022);
        out[i] = int16_t(std::clamp(r, -32768, 32767));
    }
}

// The result is computed from the loaded samples each time, so successive gain changes do not add
// up. out needs at least as many columns as loaded.
void rebuildWithGain(const ColumnStore& loaded, ColumnStore& out, float gainDb, bool rf)
{
    for (int c = 0; c < loaded.columns(); ++c) {
        if (!loaded.hasData(c))
            continue;
        applyGain(loaded.column(c), out.column(c), gainDb, rf);
        out.setHasData(c, true);
    }
}

namespace {

int amplitude(int s, bool rf)
{
    if (!rf)
        return s;
    // The distance from 511 is doubled to share the rectified range: 411 and 611 both give 200,
    // and 0 and 1022 both give 1022.
    return s < 511 ? (511 - s) * 2 : s * 2 - 1022;
}

// e = 20 log10(amplitude / curve point), with the zero cases decided: no
// echo is the floor, an echo over a zero curve point the ceiling.
double relativeDb(int amp, int point)
{
    // Tested before the curve point, so no echo over a zero point counts as no echo.
    if (amp <= 0)
        return -14;
    if (point <= 0)
        return 14;
    return 20 * std::log10(double(amp) / point);
}

} // namespace

int colorIndex(int v, bool full)
{
    if (full)
        return std::clamp(252 - rnd(v * 252.0 / 1022), 0, 252);
    if (v > 512)
        return 0;
    // A value of 256 gives 126 and 512 gives 0.
    return 252 - rnd(v * 252.0 / 512);
}

void sampleAScan(const Layout& l, std::span<const int16_t> s, const Sampling& how, std::vector<int>& v)
{
    const int C = l.C();
    const int P = int(s.size());
    v.resize(size_t(C));
    if (!how.normalised) {
        for (int i = 0; i < C; ++i) {
            const SampleRun r = l.runs[size_t(i)];
            if (!l.runsPerNode) {
                v[size_t(i)] = amplitude(s[size_t(r.first)], how.rf);
                continue;
            }
            // A node covering several samples takes the strongest, so a narrow echo is not lost
            // between nodes.
            int m = 0;
            for (int j = r.first; j < r.first + r.count; ++j)
                m = std::max(m, amplitude(s[size_t(j)], how.rf));
            v[size_t(i)] = m;
        }
        return;
    }
    // Spreads the P samples over the 400 curve points: with P = 800, sample 799 reads point 399. A
    // single sample reads point 0 and avoids a division by zero.
    auto point = [&](int j) { return int(how.curve[size_t(P > 1 ? rnd(j * 399.0 / (P - 1)) : 0)]); };
    for (int i = 0; i < C; ++i) {
        const SampleRun r = l.runs[size_t(i)];
        double e = -14;
        const int n = l.runsPerNode ? r.count : 1;
        for (int j = r.first; j < r.first + n; ++j)
            e = std::max(e, relativeDb(amplitude(s[size_t(j)], how.rf), point(j)));
        e = std::clamp(e, -14.0, 14.0);
        // Maps -14 to 14 dB onto 0 to 512, so an echo exactly on the curve gives 256 and one 7 dB
        // above it 384.
        v[size_t(i)] = rnd((e + 14) * 18.285714285714285);
    }
}

void paintColumn(gdi::IndexedImage& image, const Layout& l, int c, std::span<const int> v, NodeRange range,
                 bool full)
{
    const int x0 = l.D + c;
    for (int i = 0; i < l.C(); ++i) {
        const PathNode n = l.path[size_t(i)];
        const int x = x0 + n.dx;
        // Near the ends of the scan the path can leave the image; those nodes are dropped.
        if (x < 0 || x >= l.W || n.dy < 0 || n.dy >= l.H)
            continue;
        const int index = (i < range.first || i > range.last) ? kIndexNoEcho : colorIndex(v[size_t(i)], full);
        uint8_t& px = image.row(n.dy)[x];
        if (index < px)
            px = uint8_t(index);
    }
}

void repaintAll(gdi::IndexedImage& image, const Layout& l, const ColumnStore& columns, const Sampling& how,
                NodeRange range, bool full)
{
    // Without this fill, stronger pixels from the previous painting would remain.
    std::memset(image.bits(), kIndexBackground, size_t(image.byteCount()));
    std::vector<int> v;
    for (int c = 0; c < columns.columns(); ++c) {
        if (!columns.hasData(c))
            continue;
        sampleAScan(l, columns.column(c), how, v);
        paintColumn(image, l, c, v, range, full);
    }
}

} // namespace zunder35
