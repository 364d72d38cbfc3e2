#include "trace.h"

#include <cstdlib>

namespace mapimaging {

namespace {
constexpr int kRfZero = 511;
constexpr double kLevelPerPercent = 5.11;
} // namespace

std::vector<GatePoint> gatePoints(std::span<const int16_t> trace, const TraceScreen& s, float start, float width)
{
    const int n = (s.count > 0 && s.count <= int32_t(trace.size())) ? s.count : int(trace.size());
    std::vector<GatePoint> out;
    if (n == 0 || !(s.range > 0))
        return out;
    // One allocation a trace, not one for every doubling.
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double path = s.pathAt(i, n);
        if (path < start || path > double(start) + width)
            continue;
        const int16_t v = trace[size_t(i)];
        out.push_back({path, s.rf ? 2.0 * std::abs(v - kRfZero) : double(v)});
    }
    return out;
}

std::optional<GatePoint> highestAbove(std::span<const GatePoint> points, double threshold)
{
    std::optional<GatePoint> best;
    for (const GatePoint& p : points)
        if (p.level > threshold && (!best || p.level > best->level))
            best = p;
    return best;
}

std::optional<GatePoint> gatePeak(std::span<const int16_t> trace, const TraceScreen& screen, float start, float width,
                                  double threshold)
{
    return highestAbove(gatePoints(trace, screen, start, width), threshold);
}

double thresholdLevel(double percent) { return percent * kLevelPerPercent; }

} // namespace mapimaging
