#pragma once
// The arithmetic of the small window and the calibration dialogs, apart from
// their windows: read-out texts, the two-echo calibration, the Δs re-scaling,
// the dB/mm and firing-level steps.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace dravik36 {

// Decimals of a length read-out: 3 in inches; in millimetres 1 from a range
// of 20 mm up, else 2.
int16_t lengthDecimals(float unitFactor, float range);

// The zoomed view's read-out of measured value `selection` for a gate
// measurement's result and error flag; nullopt leaves the text as it is.
std::optional<QString> zoomReadoutText(int selection, float result, int32_t errorFlag, int16_t decimals,
                                       const QString& unitText);

// The probe delay and velocity from two echoes at known distances Sa, Sb
// (length units) and times Ta, Tb (µs). Refused (nullopt) when the echoes
// give no line (Sa = Sb), the first echo does not lie after the probe delay,
// a result is not a finite number, or a result lies outside its limits.
struct AutoCalResult {
    float probeDelay = 0; // µs, two decimals
    float velocity = 0;   // m/s (whole) or in/ms (two decimals)
};
struct AutoCalLimits {
    float probeDelayMin = 0, probeDelayMax = 0;
    float velocityMin = 0, velocityMax = 0;
};
std::optional<AutoCalResult> calcAutoCal(float Sa, float Sb, float Ta, float Tb, float unitFactor,
                                         const AutoCalLimits& limits);

// The Δs text of the velocity dialog: the last Δs re-scaled from the
// instrument's velocity to the trial velocity, or "<Threshold" without one.
QString deltaSText(std::optional<float> lastDeltaS, float trialVelocity, float instrumentVelocity, int16_t decimals,
                   const QString& unitText);

// The dB/mm dialog's steps for the unit: nine sizes, the first one used and
// the largest value.
struct DBMMSteps {
    std::array<float, 9> sizes{};
    int16_t first = 3;
    float maximum = 0;
};
DBMMSteps dbmmSteps(float unitFactor);
// One step up or down, rounded to 3 decimals and held within 0 .. maximum.
float dbmmUp(float value, float step, float maximum);
float dbmmDown(float value, float step);

// Firing levels are stored 0 .. 17 and shown 1 .. 18; a step beyond them is nullopt.
inline constexpr int16_t kMaxFiringLevel = 17;
std::optional<int16_t> firingLevelStep(int16_t stored, int direction);

} // namespace dravik36
