#pragma once
// The roundings of the A-scan control (its own rules, not the VB side's).
#include <cmath>
#include <limits>

namespace pirel35 {

// Nearest integer, halves away from zero. Values past what an int holds
// (a damaged curve point, a setting far off the scale) give the nearest end,
// not of an overflow; not a number gives 0.
inline int RoundHalfAway(double x)
{
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (!(x == x))
        return 0;
    if (x <= lo)
        return std::numeric_limits<int>::min();
    if (x >= hi)
        return std::numeric_limits<int>::max();
    // Within an int's range the conversion truncates as std::trunc does, without a call.
    const int t = int(x);
    if (x >= 0)
        return x - t >= 0.5 ? t + 1 : t;
    return t - x >= 0.5 ? t - 1 : t;
}

// To a hundredth, halves up, with a small allowance for values just below a hundredth.
inline double RoundToHundredth(double x)
{
    const float y = float(x * 100);
    const double f = std::floor(double(y) + 0.000001);
    return double(y) - f >= 0.5 ? (f + 1) * 0.01 : f * 0.01;
}

} // namespace pirel35
