#pragma once
// The A-scan trace a map control is handed on each tick, as the instrument
// shows it: the first `count` points (all of them when the count is 0 or too
// large) span the sound path from the display delay over the range, point i
// at delay + range × i / count. A point's level is its height on the screen
// (0 … 511), in RF twice its distance from the zero line 511.
#include <cstdint>
#include <span>
#include <vector>

namespace mapimaging {

struct TraceScreen {
    int16_t rf = 0;
    float displayDelay = 0, range = 50;
    int32_t count = 400;
};

struct GatePoint {
    double path;  // sound path, in the unit of the delay and range
    double level; // 0 … 511 (RF: up to 1022)
};

// The points of the trace whose path lies inside the gate from `start` over
// `width`, in trace order; none for an empty trace or a range that is not positive.
std::vector<GatePoint> gatePoints(std::span<const int16_t> trace, const TraceScreen& screen, float start, float width);
// The level of a gate threshold given in % of the full screen.
double thresholdLevel(double percent);

} // namespace mapimaging
