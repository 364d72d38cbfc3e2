#pragma once
// The arithmetic of the on-line TOFD view's tick, apart from its window:
// where the probe pair stands on the scan line and to which side of it.
#include <cstdint>

namespace pesko06 {

struct TofdTrace {
    float position = 0; // along the scan, in the current unit
    float direction = 0; // -1, 0 or +1: the lateral offset beyond ±10 mm
};

// The probes' coordinates (millimetres) relative to the zeros of the location
// monitor, in the current unit (a zero inch factor gives 0): along the weld
// (alongWeld 1) L is the position and X the lateral offset, else the other way
// round.
TofdTrace TraceAt(float x, float l, float xZero, float lZero, float inchFactor, int16_t alongWeld);

} // namespace pesko06
