#pragma once
// The arithmetic of the transverse-scan acquisition tick, apart from its
// window: where the probe stands relative to the weld centre and the L zero,
// its signed swivel, and where a gate echo lies in the plate (the beam folded
// at the back wall and the surface). Divisions by the operator's values give
// 0 for a zero divisor (tmpl::insp::Quotient), and an echo that cannot be
// placed (no wall, a beam straight down) gives no point.
#include <cstdint>
#include <optional>

namespace halvern06::insp {

// The probe's pose of one tick (display units).
struct TransversePose {
    float xRel = 0;      // across the weld, from its centre line to the probe
    float lRel = 0;      // along the weld, from the L zero
    float swivel = 0;    // degrees, signed by the scanning direction
    float cosSwivel = 1;
    float sinSwivel = 0;
};

// l and x as read and divided by the unit factor, a the position control's
// angle, x1 and x2 the weld edges, lZero the L zero; direction is the imaging
// control's ScanDirection (0 negates the swivel).
TransversePose PoseOf(float l, float x, int16_t a, int32_t direction, float x1, float x2, float lZero);

// One indication point: along the weld, across it, depth.
struct TransverseEcho {
    float l = 0;
    float x = 0;
    float depth = 0;
};

// The point of a gate echo of that sound path for a probe of that beam
// (cosine and sine of its angle) in a wall of thickness t; nothing for a wall
// of 0 or a beam whose cosine is 0.
std::optional<TransverseEcho> PlaceEcho(float path, float cosProbe, float sinProbe, float t,
                                        const TransversePose& pose, int32_t direction);

} // namespace halvern06::insp
