#include "vb/rounding.h"

#include "vb/error.h"

#include <charconv>
#include <cmath>

namespace vb {
namespace {

// Printing with a fixed number of decimals rounds the exact binary value to
// nearest, ties to even: exactly the rounding wanted.
double roundDecimals(double v, int decimals)
{
    if (decimals < 0)
        raiseError(errInvalidProcedureCall);
    if (!std::isfinite(v))
        return v;
    if (decimals == 0)
        return std::nearbyint(v);
    char buf[720];
    // Beyond 17 decimals a double has nothing left to round at its own scale
    // unless it is tiny; 340 covers every magnitude.
    const int d = decimals > 340 ? 340 : decimals;
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    if (r.ec != std::errc())
        return v;
    double out = v;
    std::from_chars(buf, r.ptr, out);
    return out;
}

} // namespace

double Round(double v, int decimals) { return roundDecimals(v, decimals); }

float Round(float v, int decimals) { return float(roundDecimals(double(v), decimals)); }

double RoundHalfAway(double v)
{
    const double t = std::trunc(v);
    if (v >= 0)
        return v - t >= 0.5 ? t + 1 : t;
    return t - v >= 0.5 ? t - 1 : t;
}

} // namespace vb
