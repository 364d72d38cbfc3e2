/*
 * Does the arithmetic and text formatting for the dialogs as free functions without shared state,
 * so a result depends on the arguments alone. Input that gives no usable result comes back as
 * nullopt, which the caller has to check; the calibration dialog answers it with a message and
 * starts over.
 */
#include "panels/frmcalc.h"

#include <vb/format.h>
#include <vb/numtext.h>
#include <vb/rounding.h>
#include <vb/variant.h>

#include <cmath>

namespace dravik36 {

int16_t lengthDecimals(float unitFactor, float range)
{
    if (unitFactor > 1)
        return 3;
    // A range of 20 gives exactly 0.1f and so one decimal; 19 gives 0.095 and two.
    return range / 200 >= 0.1f ? 1 : 2;
}

std::optional<QString> zoomReadoutText(int s, float result, int32_t errorFlag, int16_t decimals,
                                       const QString& unitText)
{
    // The flag is judged before the selection, so a flagged result is never formatted as a number.
    switch (errorFlag) {
    case 0: break;
    case 1: return QStringLiteral("<Threshold");
    case 2: return QStringLiteral(">200%");
    case 3: return QStringLiteral("No signal");
    case 4: return QStringLiteral("Not supported");
    case 5: return QStringLiteral("Not active");
    default: return std::nullopt;
    }
    switch (s) {
    case 1:
    case 7:
    case 13: return vb::Format(vb::Variant(result), u"0.00") + QString::fromUtf8(" µs");
    case 2:
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 14:
    case 15:
    case 16: return vb::CStr(vb::Round(result, decimals)) + u' ' + unitText;
    case 5:
    case 11:
    case 17:
    case 18:
    case 19: return vb::Format(vb::Variant(result), u"0.0") + QStringLiteral(" dB");
    case 6:
    case 12: return vb::Format(vb::Variant(result), u"0.0") + QStringLiteral(" %");
    default: return std::nullopt;
    }
}

// Both echoes lie on one line of distance over time, and the delay is where it crosses zero
// distance. For 50 and 100 mm at 22 and 39 µs the delay is (2200 - 1950) / 50 = 5 µs, the flight
// 17 µs and the velocity 100000 / 17, rounded to 5882 m/s. The 2000 is the way there and back
// times 1000 for the units.
std::optional<AutoCalResult> calcAutoCal(float Sa, float Sb, float Ta, float Tb, float unitFactor,
                                         const AutoCalLimits& limits)
{
    // Equal distances give no line through the two echoes.
    if (Sa == Sb)
        return std::nullopt;
    AutoCalResult r;
    r.probeDelay = vb::Round(float((Ta * Sb - Tb * Sa) / (Sb - Sa)), 2);
    const float flight = Ta - r.probeDelay;
    // Without a flight time the velocity is unknown; an old one would be a wrong result.
    if (!(flight > 0))
        return std::nullopt;
    r.velocity = vb::Round(float(Sa * 2000 / flight), unitFactor > 1 ? 2 : 0);
    // Needed before the limits, because a value that is not a number would pass both comparisons.
    if (!std::isfinite(r.probeDelay) || !std::isfinite(r.velocity))
        return std::nullopt;
    if (r.probeDelay < limits.probeDelayMin || r.probeDelay > limits.probeDelayMax)
        return std::nullopt;
    if (r.velocity < limits.velocityMin || r.velocity > limits.velocityMax)
        return std::nullopt;
    return r;
}

QString deltaSText(std::optional<float> lastDeltaS, float trialVelocity, float instrumentVelocity, int16_t decimals,
                   const QString& unitText)
{
    if (!lastDeltaS)
        return QStringLiteral("<Threshold");
    // The instrument's velocity never is 0; should it be, Δs stays as measured.
    const float scaled = instrumentVelocity != 0 ? float(*lastDeltaS * trialVelocity / instrumentVelocity)
                                                 : *lastDeltaS;
    return vb::CStr(vb::Round(scaled, decimals)) + u' ' + unitText;
}

DBMMSteps dbmmSteps(float unitFactor)
{
    DBMMSteps s;
    if (unitFactor > 1) {
        s.sizes = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1, 2, 5};
        s.maximum = 50;
    } else {
        s.sizes = {0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f};
        s.maximum = 2;
    }
    s.first = 3;
    return s;
}

float dbmmUp(float value, float step, float maximum)
{
    // Rounding keeps float residue from building up over repeated steps; 1.95 plus 0.1 stops at a
    // maximum of 2.
    const float v = vb::Round(value + step, 3);
    return v > maximum ? maximum : v;
}

float dbmmDown(float value, float step)
{
    const float v = vb::Round(value - step, 3);
    return v < 0 ? 0 : v;
}

std::optional<int16_t> firingLevelStep(int16_t stored, int direction)
{
    // A direction of 0 counts as down.
    const int next = stored + (direction > 0 ? 1 : -1);
    if (next < 0 || next > kMaxFiringLevel)
        return std::nullopt;
    return int16_t(next);
}

} // namespace dravik36
