#pragma once
// The A-scan trace a map control is handed on each tick, as the instrument
// shows it: the first `count` points (all of them when the count is 0 or too
// large) span the range from where the display starts, point i at the sound
// path (displayDelay − probeDelay) × velocity / 2000 + range × i / count from
// the probe's face, the frame of the instrument's gates (delays in µs, the
// velocity in m/s or in/ms, paths in mm or inches). A point's level is its
// height on the screen (0 … 511), in RF twice its distance from the zero line 511.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mapimaging {

struct TraceScreen {
    int16_t rf = 0;
    float displayDelay = 0, range = 50;
    int32_t count = 400;
    float velocity = 5920, probeDelay = 0;

    // The sound path from the probe's face where the display starts.
    double startPath() const { return (double(displayDelay) - double(probeDelay)) * double(velocity) / 2000; }
    // The sound path of point i of n (fractions between points), and the point of a path.
    double pathAt(double point, int n) const { return startPath() + double(range) * point / n; }
    double pointAt(double path, int n) const { return (path - startPath()) * n / double(range); }
    // The time after the pulse (µs) of the echo from a sound path, and the path of a time.
    double timeOf(double path) const { return double(probeDelay) + path * 2000 / double(velocity); }
    double pathOf(double time) const { return (time - double(probeDelay)) * double(velocity) / 2000; }
    bool operator==(const TraceScreen&) const = default;
};

struct GatePoint {
    double path;  // sound path, in the unit of the delay and range
    double level; // 0 … 511 (RF: up to 1022)
};

// Where a point of a trace lies: its index in the trace and its sound path.
struct GatePlace {
    int index;
    double path;
};

// The level of a point's value on the screen (RF: twice its distance from the zero line 511).
inline int pointLevel(int16_t value, int16_t rf)
{
    return rf ? 2 * (value < 511 ? 511 - value : value - 511) : int(value);
}

// The points of the trace whose path lies inside the gate from `start` over
// `width`, in trace order; none for an empty trace or a range that is not positive.
std::vector<GatePoint> gatePoints(std::span<const int16_t> trace, const TraceScreen& screen, float start, float width);
// The places of those points for a trace of `points` points: they follow from
// the screen and the gate alone, so one list serves every trace of that frame.
std::vector<GatePlace> gatePlaces(size_t points, const TraceScreen& screen, float start, float width);
// The highest of the points above `threshold` (a level), the first of
// equals; none where no point rises above it.
std::optional<GatePoint> highestAbove(std::span<const GatePoint> points, double threshold);
// The echo the instrument times in a gate at its peak ("Top"): the highest
// point inside the gate above `threshold` (a level), the first of equals; none
// where no point rises above it.
std::optional<GatePoint> gatePeak(std::span<const int16_t> trace, const TraceScreen& screen, float start, float width,
                                  double threshold);
// The level of a gate threshold given in % of the full screen.
double thresholdLevel(double percent);

} // namespace mapimaging
