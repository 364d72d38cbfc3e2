#include "trace.h"

namespace mapimaging {

namespace {

constexpr double kLevelPerPercent = 5.11;

// Each point of a trace of `points` points whose path lies inside the gate, in
// trace order: `take(index, path)`. The count the points reach is the screen's
// count, or the trace's where the screen names none or more than it has.
template <class Take>
void forEachPlace(size_t points, const TraceScreen& s, float start, float width, Take take)
{
    const int n = (s.count > 0 && s.count <= int32_t(points)) ? s.count : int(points);
    if (n == 0 || !(s.range > 0))
        return;
    for (int i = 0; i < n; ++i) {
        const double path = s.pathAt(i, n);
        if (path < start || path > double(start) + width)
            continue;
        take(i, path);
    }
}

} // namespace

std::vector<GatePlace> gatePlaces(size_t points, const TraceScreen& s, float start, float width)
{
    std::vector<GatePlace> out;
    out.reserve(points);
    forEachPlace(points, s, start, width, [&](int i, double path) { out.push_back({i, path}); });
    return out;
}

std::vector<GatePoint> gatePoints(std::span<const int16_t> trace, const TraceScreen& s, float start, float width)
{
    std::vector<GatePoint> out;
    // One allocation a trace, not one for every doubling.
    out.reserve(trace.size());
    forEachPlace(trace.size(), s, start, width,
                 [&](int i, double path) { out.push_back({path, double(pointLevel(trace[size_t(i)], s.rf))}); });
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
