#include "floormap.h"

#include "interface/tolvar.h"

#include <outside/mapimaging/blockfields.h>
#include <outside/mapimaging/trace.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvar {

using mapimaging::BlockReader;
using mapimaging::BlockWriter;

QString floorMapExtent(float baseMm)
{
    return QStringLiteral("floor map: L 0 \u2026 %1, X 0 \u2026 %1 mm").arg(double(baseMm), 0, 'g', 6);
}

std::optional<std::pair<int32_t, int32_t>> FloorMap::cellOf(float l, float x) const
{
    const float c = cell();
    if (!(c > 0) || !(l >= 0) || !(x >= 0) || l > base || x > base)
        return std::nullopt;
    const auto col = std::min(int32_t(l / c), cols() - 1), row = std::min(int32_t(x / c), rows() - 1);
    return std::pair{col, row};
}

mapimaging::TraceScreen FloorMap::screen() const
{
    mapimaging::TraceScreen s;
    s.rf = int16_t(rf);
    s.range = float(spanStop - spanStart);
    s.count = kTracePoints - 1; // the 401st point is a spare
    if (pulser[kPulserVelocity] > 0) {
        // Where the instrument's display starts: its delays and velocity, handed with its values.
        s.displayDelay = pulser[kPulserDisplayDelay];
        s.probeDelay = pulser[kPulserProbeDelay];
        s.velocity = pulser[kPulserVelocity];
    } else {
        // No values handed: the span as the caller gave it (a path of 2000 x delay / 2000).
        s.displayDelay = float(spanStart);
        s.probeDelay = 0;
        s.velocity = 2000;
    }
    return s;
}

const FloorMap::EchoPlaces& FloorMap::echoPlaces(const mapimaging::TraceScreen& s, size_t points) const
{
    const bool gated = pulser[kPulserGateASwitch] != 0 && pulser[kPulserGateAWidth] > 0;
    const double first = s.startPath(), step = double(s.range) / s.count;
    // The instrument's gate A, as the pulser-receiver values give it: its start and width in sound path; no
    // gate: the whole trace (the transmit pulse is passed over trace by trace).
    const float start = gated ? pulser[kPulserGateAStart] : float(first - step);
    const float width = gated ? pulser[kPulserGateAWidth] : float(s.range + 2 * step);
    if (!m_places || !(m_places->screen == s) || m_places->points != points || m_places->gated != gated
        || m_places->start != start || m_places->width != width) {
        m_places = EchoPlaces{s, points, gated, start, width, mapimaging::gatePlaces(points, s, start, width)};
        const std::vector<mapimaging::GatePlace>& places = m_places->places;
        m_places->run = true;
        for (size_t k = 1; k < places.size() && m_places->run; ++k)
            m_places->run = places[k].index == places[k - 1].index + 1;
    }
    return *m_places;
}

namespace {

// The first of the points from .. to (not included) of the highest level: the
// highest found in one pass the compiler lays out wide, then its first point.
template <bool Rf>
size_t firstHighest(const int16_t* values, size_t from, size_t to)
{
    int top = std::numeric_limits<int>::min();
    for (size_t k = from; k < to; ++k)
        top = std::max(top, mapimaging::pointLevel(values[k], Rf));
    size_t k = from;
    while (mapimaging::pointLevel(values[k], Rf) != top)
        ++k;
    return k;
}

} // namespace

std::optional<FloorMap::Echo> FloorMap::echoOf(std::span<const int16_t> trace) const
{
    const mapimaging::TraceScreen s = screen();
    if (!(s.range > 0) || trace.empty())
        return std::nullopt;
    const double first = s.startPath(), step = double(s.range) / s.count;
    const int full = rf ? 1022 : 511;
    const EchoPlaces& at = echoPlaces(s, trace.size());
    const int16_t* const values = trace.data();
    const int16_t traceRf = s.rf;
    const auto levelAt = [&](const mapimaging::GatePlace& p) {
        return mapimaging::pointLevel(values[p.index], traceRf);
    };
    const std::vector<mapimaging::GatePlace>& places = at.places;
    size_t from = 0;
    if (!at.gated) {
        // No gate: the trace after the transmit pulse, the leading points above a fifth of the screen.
        const int pulse = full / 5;
        while (from < places.size() && std::clamp(levelAt(places[from]), 0, full) > pulse)
            ++from;
    }
    if (from == places.size())
        return std::nullopt;
    // The highest point, the first of equals; every point counts.
    size_t peak = from;
    if (at.run) {
        // The places are points one after another of the trace (as a gate over a trace's frame gives them).
        const int16_t* const run = values + places.front().index;
        peak = traceRf ? firstHighest<true>(run, from, places.size()) : firstHighest<false>(run, from, places.size());
    } else {
        for (size_t k = from + 1; k < places.size(); ++k)
            if (levelAt(places[k]) > levelAt(places[peak]))
                peak = k;
    }
    const mapimaging::GatePlace& highest = places[peak];
    return Echo{highest.path, std::clamp(levelAt(highest), 0, full),
                int(std::lround((highest.path - first) / step))};
}

int FloorMap::level(std::span<const int16_t> trace, bool normalised) const
{
    const std::optional<Echo> echo = echoOf(trace);
    const int peak = echo ? echo->height : 0;
    // The height on 0 … 254, then numbered from the top: level 0 is the strongest echo.
    const int full = rf ? 1022 : 511;
    int height = 0;
    if (normalised && curve.size() == size_t(kDacPoints)) {
        const int at = echo ? std::clamp(echo->index, 0, kDacPoints - 1) : 0;
        const int ref = std::max<int>(1, curve[size_t(at)]);
        height = std::clamp(int(std::lround(127.0 * peak / ref)), 0, kTopLevel);
    } else {
        height = std::clamp(int(std::lround(double(kTopLevel) * peak / full)), 0, kTopLevel);
    }
    return kTopLevel - height;
}

QByteArray FloorMap::payload() const
{
    BlockWriter w;
    // The fixed fields and the curve in a few hundred bytes, then the samples.
    w.reserve(qsizetype(1024 + 2 * curve.size() + samples.size() * (12 + 2 * size_t(kTracePoints))));
    w.put(range);
    w.put(base);
    w.put(spanStart);
    w.put(spanStop);
    w.put(rf);
    w.put(palette);
    w.put(curveCode);
    mapimaging::putCurve(w, curve);
    w.putAll(std::span<const float>(pulser));
    w.put(cell());
    w.put(cols());
    w.put(rows());
    w.put(int32_t(samples.size()));
    for (const auto& [at, s] : samples) {
        w.put(at.first);
        w.put(at.second);
        w.put(s.angle);
        w.putAll(std::span<const int16_t>(s.trace));
    }
    return w.bytes();
}

std::optional<FloorMap> FloorMap::fromPayload(QByteArrayView payload)
{
    FloorMap m;
    BlockReader r(payload);
    r.get(m.range);
    r.get(m.base);
    r.get(m.spanStart);
    r.get(m.spanStop);
    r.get(m.rf);
    r.get(m.palette);
    r.get(m.curveCode);
    if (!mapimaging::getCurve(r, m.curve, int16_t(kDacPoints)))
        return std::nullopt;
    r.getAll(std::span<float, 51>(m.pulser));
    float cell = 0;
    int32_t cols = 0, rows = 0, count = -1;
    r.get(cell);
    r.get(cols);
    r.get(rows);
    r.get(count);
    // The shape follows from the base; anything else is damage.
    if (!r.ok() || !(m.base > 0) || cols != kCellsPerSide || rows != kCellsPerSide || cell != m.cell()
        || m.palette < PalettePseudo || m.palette > PaletteThermal || count < 0
        || uint64_t(count) > r.remaining() / (12 + 2 * kTracePoints))
        return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {
        int32_t col = -1, row = -1;
        Sample s;
        r.get(col);
        r.get(row);
        r.get(s.angle);
        if (!r.getAll(s.trace, kTracePoints) || col < 0 || row < 0 || col >= cols || row >= rows
            || !m.samples.emplace(std::pair{col, row}, std::move(s)).second)
            return std::nullopt;
    }
    if (!r.done())
        return std::nullopt;
    return m;
}

int32_t scaleColor(int32_t palette, int level)
{
    // t runs from the weakest echo (0) to the strongest (1).
    const double t = (kTopLevel - std::clamp(level, 0, kTopLevel)) / double(kTopLevel);
    int r = 0, g = 0, b = 0;
    switch (palette) {
    case PaletteGray: r = g = b = int(std::lround(255 * t)); break;
    case PaletteThermal: // black over red and yellow to white
        r = int(std::lround(255 * std::min(1.0, 3 * t)));
        g = int(std::lround(255 * std::clamp(3 * t - 1, 0.0, 1.0)));
        b = int(std::lround(255 * std::clamp(3 * t - 2, 0.0, 1.0)));
        break;
    default: { // blue over cyan, green and yellow to red
        const QColor c = QColor::fromHsvF(float(2.0 / 3.0 * (1 - t)), 1.0f, 1.0f);
        r = c.red(), g = c.green(), b = c.blue();
    }
    }
    return r | g << 8 | b << 16;
}

} // namespace tolvar
