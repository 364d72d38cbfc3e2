#pragma once
// Roundings. Round, CInt and CLng go to the nearest value with an exact half
// going to the even neighbour, judged on the exact binary value (12.25 is
// exact, so Round(12.25, 1) is 12.2; 2.675 is slightly below, so it gives
// 2.67). Int is floor, Fix is toward zero.
#include <cstdint>

namespace vb {

// decimals < 0: Invalid procedure call. Single stays Single.
double Round(double v, int decimals = 0);
float Round(float v, int decimals = 0);

inline double Int(double v);
inline float Int(float v);
inline double Fix(double v);
inline float Fix(float v);

// To the nearest integer, halves away from zero (2.5 → 3, -2.5 → -3).
double RoundHalfAway(double v);

// Single-precision arithmetic where VB computes in Single: each step rounds to
// Single, as a Single expression does.
inline float Sng(double v) { return float(v); }

} // namespace vb

#include <cmath>

namespace vb {
inline double Int(double v) { return std::floor(v); }
inline float Int(float v) { return std::floor(v); }
inline double Fix(double v) { return std::trunc(v); }
inline float Fix(float v) { return std::trunc(v); }
} // namespace vb
