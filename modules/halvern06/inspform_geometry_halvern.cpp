/*
 * Turns a tick's readings into a pose with PoseOf, and a gate echo's sound path into a point with
 * PlaceEcho, which builds on that pose. Both need the same direction, since it signs the swivel in
 * one and the shift along the weld in the other.
 */
#include "inspform_geometry_halvern.h"

#include <inspform_geometry.h>

#include <cmath>

namespace halvern06::insp {

namespace {

// The swivel's radians use this constant.
constexpr float kPi = 3.14159f;

} // namespace

TransversePose PoseOf(float l, float x, int16_t a, int32_t direction, float x1, float x2, float lZero)
{
    TransversePose p;
    p.swivel = direction != 0 ? float(a) : -float(a);
    const float rad = p.swivel * kPi / 180;
    p.cosSwivel = std::cos(rad);
    p.sinSwivel = std::sin(rad);
    p.xRel = (x2 - x1) / 2 + x1 - x;
    p.lRel = l - lZero;
    return p;
}

std::optional<TransverseEcho> PlaceEcho(float path, float cosProbe, float sinProbe, float t,
                                        const TransversePose& pose, int32_t direction)
{
    if (t == 0 || cosProbe == 0 || !std::isfinite(t))
        return std::nullopt;
    float d = path * cosProbe;
    // Counts the whole wall thicknesses passed; after an odd number the beam is on its way back
    // up. With t = 10, a d of 13 gives n = 1, remainder 3 and depth 7, while 23 gives n = 2 and
    // depth 3.
    const int16_t n = tmpl::insp::ToInteger(std::floor(tmpl::insp::Quotient(d, t)));
    d -= t * float(n);
    if (n % 2 > 0)
        d = t - d;
    const float h = path * sinProbe;
    TransverseEcho e;
    e.x = h * pose.sinSwivel + pose.xRel;
    e.l = direction == 0 ? pose.lRel - h * pose.cosSwivel : pose.lRel + h * pose.cosSwivel;
    e.depth = d;
    return e;
}

} // namespace halvern06::insp
