/*
 * Turns the probe pair's raw coordinates into a position along the scan and a three-way side flag.
 */
#include "inspform_tofd_geometry.h"

#include <inspform_geometry.h>

namespace pesko06 {

TofdTrace TraceAt(float x, float l, float xZero, float lZero, float inchFactor, int16_t alongWeld)
{
    using tmpl::insp::Quotient;
    const float X = Quotient(double(x) - double(xZero), inchFactor);
    const float L = Quotient(double(l) - double(lZero), inchFactor);
    const float position = alongWeld == 1 ? L : X;
    const float lateral = alongWeld == 1 ? X : L;
    // With factor 1, a lateral offset of 13 gives +1, while exactly 10 still gives 0.
    const float window = Quotient(10, inchFactor);
    TofdTrace t;
    t.position = position;
    t.direction = lateral < -window ? -1.0f : lateral > window ? 1.0f : 0.0f;
    return t;
}

} // namespace pesko06
