/*
 * Reads echoes out of traces, keeps the strongest one for each map cell, and packs a whole scan
 * into bytes and back. echoOf turns a trace into a depth and a level in dB, and record files both
 * in two grids of the same shape, so a cell index found in one serves for the other. payload and
 * fromPayload walk the same fields in the same order, so a change to one needs the same change in
 * the other.
 */
#include "scandata.h"

#include <outside/mapimaging/blockfields.h>
#include <outside/mapimaging/trace.h>

#include <algorithm>
#include <cmath>

namespace tarrant {

using mapimaging::BlockReader;
using mapimaging::BlockWriter;

Colouring::Colouring()
{
    const mapimaging::Palette grey = mapimaging::greySteps();
    table.assign(grey.begin(), grey.end());
}

QRgb Colouring::colour(int step) const
{
    // Steps outside the table take its nearest end: with 13 entries, -2 gives entry 0 and 20 gives
    // entry 12. The table must hold at least one entry.
    return mapimaging::toQRgb(table[size_t(std::clamp(step, 0, int(table.size()) - 1))]);
}

std::optional<Echo> echoOf(std::span<const int16_t> trace, const Settings& s)
{
    // A threshold of 0 % still needs a level to count dB from.
    const double threshold = std::max(1.0, mapimaging::thresholdLevel(s.threshold));
    const auto best = mapimaging::gatePeak(
        trace, {s.rf, s.displayDelay, s.range, s.pointCount, s.velocity, s.probeDelay}, s.gateStart, s.gateWidth, threshold);
    if (!best)
        return std::nullopt;
    // A peak at twice the threshold level gives 20 * log10(2), about 6 dB.
    return Echo{float(best->path), float(20 * std::log10(best->level / threshold))};
}

void ScanData::resetMaps()
{
    depth = mapimaging::MapGrid(geometry.arcBase, geometry.regionWidth, geometry.scanIndex);
    // Copying the new depth grid gives both maps the same cells, which record needs to use one
    // index for both.
    amplitude = depth;
    lastReading = QPointF(-1, -1);
    ticks = 0;
}

void ScanData::clearReadings()
{
    depth.clearAll();
    amplitude.clearAll();
    lastReading = QPointF(-1, -1);
    ticks = 0;
}

bool ScanData::record(float l, float x, const Echo& e)
{
    // The place is kept even when it lies off the map and record answers false.
    lastReading = QPointF(l, x);
    const auto cell = depth.cellOf(l, x);
    if (!cell)
        return false;
    const auto held = amplitude.value(cell->x(), cell->y());
    // On equal amplitudes the earlier echo stays. Both values are written together, so a cell's
    // depth and amplitude come from one echo.
    if (!held || e.amplitude > *held) {
        depth.set(cell->x(), cell->y(), e.depth);
        amplitude.set(cell->x(), cell->y(), e.amplitude);
    }
    return true;
}

int32_t ScanData::readingCount() const
{
    const auto& v = depth.values();
    // An empty cell holds NaN. Counting one map is enough because record fills both.
    return int32_t(std::count_if(v.begin(), v.end(), [](float f) { return !std::isnan(f); }));
}

QByteArray ScanData::payload() const
{
    BlockWriter w;
    const Geometry& g = geometry;
    w.put(g.units);
    for (float v : {g.arcBase, g.regionWidth, g.gateStart, g.gateWidth, g.scanIndex})
        w.put(v);
    const Settings& s = settings;
    w.put(s.rf);
    w.put(s.displayDelay);
    w.put(s.range);
    w.put(s.pointCount);
    for (float v : {s.velocity, s.probeDelay, s.gateStart, s.gateWidth})
        w.put(v);
    w.put(s.threshold);
    w.put(curvature.curved);
    w.put(curvature.radius);
    w.put(curvature.gateEnd);
    w.put(dac.on);
    w.put(dac.curveMode);
    mapimaging::putCurve(w, dac.curve);
    const Colouring& c = colouring;
    for (int16_t v : {int16_t(c.scheme), c.colours, c.origin, c.interval})
        w.put(v);
    w.put(int32_t(c.table.size()));
    w.putAll(std::span<const uint32_t>(c.table));
    mapimaging::putShape(w, depth);
    // The two maps are interleaved: cells 0 and 1 go out as depth 0, amplitude 0, depth 1,
    // amplitude 1.
    for (size_t i = 0; i < depth.values().size(); ++i) {
        w.put(depth.values()[i]);
        w.put(amplitude.values()[i]);
    }
    w.put(float(lastReading.x()));
    w.put(float(lastReading.y()));
    w.put(ticks);
    return w.bytes();
}

std::optional<ScanData> ScanData::fromPayload(QByteArrayView payload)
{
    ScanData d;
    BlockReader r(payload);
    Geometry& g = d.geometry;
    r.get(g.units);
    for (float* v : {&g.arcBase, &g.regionWidth, &g.gateStart, &g.gateWidth, &g.scanIndex})
        r.get(*v);
    Settings& s = d.settings;
    r.get(s.rf);
    r.get(s.displayDelay);
    r.get(s.range);
    r.get(s.pointCount);
    for (float* v : {&s.velocity, &s.probeDelay, &s.gateStart, &s.gateWidth})
        r.get(*v);
    r.get(s.threshold);
    r.get(d.curvature.curved);
    r.get(d.curvature.radius);
    r.get(d.curvature.gateEnd);
    r.get(d.dac.on);
    r.get(d.dac.curveMode);
    if (!mapimaging::getCurve(r, d.dac.curve, kDacPointsInBlock))
        return std::nullopt;
    Colouring& c = d.colouring;
    int16_t scheme = -1;
    r.get(scheme);
    r.get(c.colours);
    r.get(c.origin);
    r.get(c.interval);
    int32_t tableCount = -1;
    r.get(tableCount);
    // The scheme and the count are checked before the table is read, so getAll gets a count of at
    // least 1 that agrees with the colours.
    if (!r.ok() || scheme < 0 || scheme > int16_t(Scheme::Default2) || tableCount < 1
        || tableCount != c.colours || !r.getAll(c.table, tableCount))
        return std::nullopt;
    c.scheme = Scheme(scheme);
    float cell = 0;
    int32_t cols = 0, rows = 0;
    std::vector<float> both;
    // Each cell has two values. The product is formed in 64 bits because columns times rows can
    // pass the 32-bit range.
    if (!mapimaging::getShape(r, cell, cols, rows) || !r.getAll(both, int64_t(cols) * rows * 2))
        return std::nullopt;
    std::vector<float> depths(both.size() / 2), amplitudes(both.size() / 2);
    // Undoes the interleaving of payload: cell 3 takes its depth from value 6 and its amplitude
    // from value 7.
    for (size_t i = 0; i < depths.size(); ++i) {
        depths[i] = both[2 * i];
        amplitudes[i] = both[2 * i + 1];
    }
    auto depth = mapimaging::MapGrid::fromValues(cell, cols, rows, std::move(depths));
    auto amplitude = mapimaging::MapGrid::fromValues(cell, cols, rows, std::move(amplitudes));
    if (!depth || !amplitude)
        return std::nullopt;
    d.depth = std::move(*depth);
    d.amplitude = std::move(*amplitude);
    float lastL = 0, lastX = 0;
    r.get(lastL);
    r.get(lastX);
    d.lastReading = QPointF(lastL, lastX);
    r.get(d.ticks);
    if (!r.done() || d.ticks < 0)
        return std::nullopt;
    return d;
}

} // namespace tarrant
