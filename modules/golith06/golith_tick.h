#pragma once
// The arithmetic of the planar on-line tick, apart from its window: the
// stretch of sound path that covers the weld from the probe's place, the
// gates the tick sets for it, and the arrow keys of the scan stopper.
#include "golith06.h"

#include <inspform_geometry.h>

#include <cstdint>

namespace golith06 {

// The weld and the probe as the tick sees them (current unit).
struct PlanarWeld {
    float thick = 0;  // T
    float width = 0;  // W
    float skips = 0;  // K, the legs imaged
    float xValue = 0; // the probe's X-value
    bool aboveWeld = false;
};

// The sound-path window [start, end] that covers the weld for a probe at D
// from the weld reference line: a zero-width window at the full skip path
// beyond the last leg, the leg that reaches the weld beside it, the first leg
// cut at the far edge over it.
struct GateWindow {
    float start = 0;
    float end = 0;
};
GateWindow GetGateWindow(float D, const tmpl::insp::Beam& beam, const PlanarWeld& weld);

// One SetGates call: flags 1 gate A, 2 gate B, 3 both; switches -1 on, 0 off.
struct GateSettings {
    int16_t flags = 0;
    int16_t aSwitch = 0, aThreshold = 0;
    float aStart = 0, aWidth = 0;
    int16_t bSwitch = 0, bThreshold = 0;
    float bStart = 0, bWidth = 0;
};
// The gates of a tick inside the scanning range: the window g, thresholds
// thrA and thrB (the stopper's over the weld), the fixed root gate.
GateSettings ScanGates(bool root, bool aboveWeld, bool overWeld, int16_t thrA, int16_t thrB, const GateWindow& g,
                       float rootStart, float rootWidth);

// Arrow codes 0 up, 1 down (the threshold), 2 back, 3 on (the position).
// The stopper keys: the threshold never takes -4 ... 4 and stays within
// -95 ... 95, the position within 0 and StopperPosMax.
void StepStopper(int16_t code, Golith06Context& stopper);

} // namespace golith06
