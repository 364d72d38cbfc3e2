#include "vb/rounding.h"

#include "vb/error.h"

#include <charconv>
#include <cmath>
#include <iterator>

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
    // Most values are decided by scaling: the scaled value is within one
    // unit in its last place of the exact one, so unless it lies that close
    // to a half, its nearest whole number is the printed one, and the
    // quotient of two exact numbers is the nearest double to what printing
    // and reading back give. The sign goes on afterwards, as printing does.
    static constexpr double kScale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (decimals < int(std::size(kScale))) {
        const double p = kScale[decimals];
        const double s = std::fabs(v) * p;
        if (s < 0x1p52) {
            const double whole = std::floor(s);
            const double fraction = s - whole;
            const double margin = 2 * (std::nextafter(s, HUGE_VAL) - s);
            if (std::fabs(fraction - 0.5) > margin)
                return std::copysign((fraction < 0.5 ? whole : whole + 1) / p, v);
        }
    }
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
