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

std::optional<FloorMap::Echo> FloorMap::echoOf(std::span<const int16_t> trace) const
{
    const mapimaging::TraceScreen s = screen();
    if (!(s.range > 0) || trace.empty())
        return std::nullopt;
    const double first = s.startPath(), step = double(s.range) / s.count;
    const auto height = [this](double level) { return std::clamp(int(std::lround(level)), 0, rf ? 1022 : 511); };
    std::vector<mapimaging::GatePoint> points;
    if (pulser[kPulserGateASwitch] != 0 && pulser[kPulserGateAWidth] > 0) {
        // The instrument's gate A, as the pulser-receiver values give it: its start and width in sound path.
        points = mapimaging::gatePoints(trace, s, pulser[kPulserGateAStart], pulser[kPulserGateAWidth]);
    } else {
        // No gate: the trace after the transmit pulse, the leading points above a fifth of the screen.
        points = mapimaging::gatePoints(trace, s, float(first - step), float(s.range + 2 * step));
        const int pulse = (rf ? 1022 : 511) / 5;
        const auto after = std::find_if(points.begin(), points.end(),
                                        [&](const mapimaging::GatePoint& p) { return height(p.level) <= pulse; });
        points.erase(points.begin(), after);
    }
    // The highest point, the first of equals; every point counts.
    const std::optional<mapimaging::GatePoint> peak =
        mapimaging::highestAbove(points, -std::numeric_limits<double>::infinity());
    if (!peak)
        return std::nullopt;
    return Echo{peak->path, height(peak->level), int(std::lround((peak->path - first) / step))};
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
