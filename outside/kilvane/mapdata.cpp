/*
 * Writes the control's kept state into one flat block and reads it back, builds an empty map from
 * the geometry, and turns a trace into a wall thickness. The writer and the reader walk the same
 * fields in the same order and widths, so a field added or moved in one needs the same change in
 * the other. Reading fills a local object that is handed out only after its checks pass, so a
 * refused block yields nothing instead of a half-filled map.
 */
#include "mapdata.h"

#include <outside/mapimaging/blockfields.h>
#include <outside/mapimaging/trace.h>

namespace kilvane {

using mapimaging::BlockReader;
using mapimaging::BlockWriter;

void MapData::resetGrid() { grid = mapimaging::MapGrid(geometry.base, geometry.width, geometry.scanIndex); }

std::optional<float> thicknessOf(std::span<const int16_t> trace, const Settings& s)
{
    // The wall at the echo's peak, where the instrument's calibration on
    // the peak ("Top") times it.
    const auto echo = mapimaging::gatePeak(trace, {s.rf, s.displayDelay, s.range, s.count, s.velocity, s.probeDelay},
                                           s.aStart, s.aWidth, mapimaging::thresholdLevel(s.threshold));
    return echo ? std::optional<float>(float(echo->path)) : std::nullopt;
}

QByteArray MapData::payload() const
{
    BlockWriter w;
    const Geometry& g = geometry;
    w.put(g.unit);
    for (float v : {g.base, g.width, g.depth, g.thick, g.scanIndex})
        w.put(v);
    const Settings& s = settings;
    w.put(s.rf);
    w.put(s.displayDelay);
    w.put(s.range);
    w.put(s.count);
    for (float v : {s.velocity, s.probeDelay, s.aStart, s.aWidth})
        w.put(v);
    w.put(s.threshold);
    w.put(curvature.curved);
    w.put(curvature.radius);
    w.put(curvature.thick);
    w.put(dac.hasCurve);
    w.put(dac.curveValue);
    mapimaging::putCurve(w, dac.points);
    w.put(int32_t(palette.size()));
    w.putAll(std::span<const uint32_t>(palette));
    mapimaging::putShape(w, grid);
    w.putAll(std::span<const float>(grid.values()));
    // The point is narrowed to singles as the block holds them; the reader takes singles back, so
    // a loaded map is saved with the same bytes.
    w.put(float(lastReading.x()));
    w.put(float(lastReading.y()));
    w.put(int32_t(scanPoints.size()));
    for (const QPointF& p : scanPoints) {
        w.put(float(p.x()));
        w.put(float(p.y()));
    }
    return w.bytes();
}

std::optional<MapData> MapData::fromPayload(QByteArrayView payload)
{
    MapData d;
    BlockReader r(payload);
    Geometry& g = d.geometry;
    r.get(g.unit);
    for (float* v : {&g.base, &g.width, &g.depth, &g.thick, &g.scanIndex})
        r.get(*v);
    Settings& s = d.settings;
    r.get(s.rf);
    r.get(s.displayDelay);
    r.get(s.range);
    r.get(s.count);
    for (float* v : {&s.velocity, &s.probeDelay, &s.aStart, &s.aWidth})
        r.get(*v);
    r.get(s.threshold);
    r.get(d.curvature.curved);
    r.get(d.curvature.radius);
    r.get(d.curvature.thick);
    r.get(d.dac.hasCurve);
    r.get(d.dac.curveValue);
    if (!mapimaging::getCurve(r, d.dac.points, kDacPointsInBlock))
        return std::nullopt;
    int32_t colours = 0;
    r.get(colours);
    // The palette has a fixed size, so the stored count chooses nothing: it must match before the
    // colours are read.
    if (!r.ok() || colours != int32_t(d.palette.size()) || !r.getAll(std::span<uint32_t, 13>(d.palette)))
        return std::nullopt;
    float cell = 0;
    int32_t cols = 0, rows = 0;
    std::vector<float> values;
    // The product is taken in 64 bits, so two large 32-bit counts cannot overflow it.
    if (!mapimaging::getShape(r, cell, cols, rows) || !r.getAll(values, int64_t(cols) * rows))
        return std::nullopt;
    auto grid = mapimaging::MapGrid::fromValues(cell, cols, rows, std::move(values));
    if (!grid)
        return std::nullopt;
    d.grid = std::move(*grid);
    float lastL = 0, lastX = 0;
    r.get(lastL);
    r.get(lastX);
    d.lastReading = QPointF(lastL, lastX);
    // Starts at -1, which the check below refuses, so an untouched count cannot pass for an empty
    // list.
    int32_t points = -1;
    r.get(points);
    std::vector<float> xl;
    if (!r.ok() || points < 0 || !r.getAll(xl, int64_t(points) * 2) || !r.done())
        return std::nullopt;
    // These pairs hold X first, while the last reading above holds L first.
    for (size_t i = 0; i + 1 < xl.size(); i += 2)
        d.scanPoints.emplace_back(xl[i], xl[i + 1]);
    return d;
}

} // namespace kilvane
