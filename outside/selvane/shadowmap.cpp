/*
 * Converts the state of an amplitude map to a flat block of bytes and back, and a trace to a dB
 * value. payload() and fromPayload() have to visit the fields in the same order and with the same
 * widths, since the block carries no names for them. echoLevel() and gateLevel() both read a level
 * inside the gate, and attenuationDb() sets such a level against a reference level in the same
 * units.
 */
#include "shadowmap.h"

#include "interface/selvane.h"

#include <outside/mapimaging/blockfields.h>
#include <outside/mapimaging/trace.h>

#include <algorithm>
#include <cmath>

namespace selvane {

using mapimaging::BlockReader;
using mapimaging::BlockWriter;

// A scan index of 0 or below would give cells without a size, so 1 takes its place. With base 100,
// width 40 and index 2 the grid has 50 columns and 20 rows.
void ShadowMap::resetGrid()
{
    grid = mapimaging::MapGrid(geometry.base, geometry.width, geometry.scanIndex > 0 ? geometry.scanIndex : 1);
}

QByteArray ShadowMap::payload() const
{
    BlockWriter w;
    const Geometry& g = geometry;
    for (float v : {g.base, g.width, g.scanIndex})
        w.put(v);
    w.put(g.inch);
    const Settings& s = settings;
    w.put(s.rf);
    w.put(s.displayDelay);
    w.put(s.range);
    w.put(s.count);
    for (float v : {s.velocity, s.probeDelay, s.aStart, s.aWidth})
        w.put(v);
    w.put(s.threshold);
    w.put(dac.hasCurve);
    w.put(dac.curve);
    mapimaging::putCurve(w, dac.points);
    w.put(reference);
    for (int16_t v : {colouring.mode, colouring.numberOfColors, colouring.interval, colouring.origin})
        w.put(v);
    mapimaging::putShape(w, grid);
    w.putAll(std::span<const float>(grid.values()));
    w.put(int32_t(points.size()));
    for (const TofPoint& p : points)
        for (float v : {p.l, p.x, p.db})
            w.put(v);
    return w.bytes();
}

std::optional<ShadowMap> ShadowMap::fromPayload(QByteArrayView payload)
{
    ShadowMap m;
    BlockReader r(payload);
    Geometry& g = m.geometry;
    for (float* v : {&g.base, &g.width, &g.scanIndex})
        r.get(*v);
    r.get(g.inch);
    Settings& s = m.settings;
    r.get(s.rf);
    r.get(s.displayDelay);
    r.get(s.range);
    r.get(s.count);
    for (float* v : {&s.velocity, &s.probeDelay, &s.aStart, &s.aWidth})
        r.get(*v);
    r.get(s.threshold);
    r.get(m.dac.hasCurve);
    r.get(m.dac.curve);
    if (!mapimaging::getCurve(r, m.dac.points, int16_t(kDacPoints)))
        return std::nullopt;
    r.get(m.reference);
    Colouring& c = m.colouring;
    for (int16_t* v : {&c.mode, &c.numberOfColors, &c.interval, &c.origin})
        r.get(*v);
    float cell = 0;
    int32_t cols = 0, rows = 0;
    if (!mapimaging::getShape(r, cell, cols, rows))
        return std::nullopt;
    std::vector<float> values;
    if (!r.getAll(values, int64_t(cols) * rows))
        return std::nullopt;
    auto grid = mapimaging::MapGrid::fromValues(cell, cols, rows, std::move(values));
    int32_t count = 0;
    // The count is checked before the resize: a negative one would turn into a huge size_t, and a
    // large one would reserve memory for points the block does not hold.
    if (!grid || !r.get(count) || count < 0 || count > kMaxTofPoints)
        return std::nullopt;
    m.grid = std::move(*grid);
    m.points.resize(size_t(count));
    for (TofPoint& p : m.points)
        for (float* v : {&p.l, &p.x, &p.db})
            r.get(*v);
    // The reads of the single fields above are not checked one by one, so nothing is handed out
    // before done() has been asked at the end.
    if (!r.done() || c.mode < ModePseudo || c.mode > ModePositiveDb)
        return std::nullopt;
    return m;
}

std::optional<double> echoLevel(std::span<const int16_t> trace, const Settings& s)
{
    const mapimaging::TraceScreen screen{s.rf, s.displayDelay, s.range, s.count, s.velocity, s.probeDelay};
    const double threshold = mapimaging::thresholdLevel(s.threshold) * (s.rf ? 2 : 1);
    std::optional<double> peak;
    for (const mapimaging::GatePoint& p : mapimaging::gatePoints(trace, screen, s.aStart, s.aWidth)) {
        // With a threshold of 50, the levels 5, 60, 90, 60, 5, 200 give 90: the second 5 ends the
        // run, and the later 200 is not looked at.
        if (p.level > threshold)
            peak = std::max(peak.value_or(0.0), p.level);
        else if (peak)
            break; // the first echo is over
    }
    return peak;
}

std::optional<double> gateLevel(std::span<const int16_t> trace, const Settings& s)
{
    const auto highest = mapimaging::gatePeak(
        trace, {s.rf, s.displayDelay, s.range, s.count, s.velocity, s.probeDelay}, s.aStart, s.aWidth, 0);
    return highest ? std::optional(highest->level) : std::nullopt;
}

// A missing or non-positive level, or no reference yet, returns early because the logarithm has no
// finite value there. A level of 200 against 400 gives 20 log10(0.5), about -6.02.
float attenuationDb(std::optional<double> level, double reference)
{
    if (!level || *level <= 0 || reference <= 0)
        return -kScaleDb;
    const double db = 20 * std::log10(*level / reference);
    return float(std::clamp(db, double(-kScaleDb), double(kScaleDb)));
}

} // namespace selvane
