#include "inspform_geometry.h"

#include <vb/rounding.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tmpl::insp {

float Quotient(double x, double d)
{
    if (d == 0)
        return 0;
    const double q = x / d;
    return std::isfinite(q) ? float(q) : 0.0f;
}

int16_t ToInteger(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = vb::Round(v);
    return int16_t(std::clamp(r, double(std::numeric_limits<int16_t>::min()),
                              double(std::numeric_limits<int16_t>::max())));
}

QString ScaleLabel(int i)
{
    return QStringLiteral("<= ") + QString::number(12 - 2 * i) + QStringLiteral(" dB");
}

float HazForThickness(float t, bool metric)
{
    // Compared as Singles, so that a wall typed as 1.2 in counts as 1.2.
    const float thin = metric ? 30.0f : 1.2f;
    const float thick = metric ? 60.0f : 2.4f;
    if (t <= thin)
        return metric ? 10.0f : 0.4f;
    if (t < thick)
        return t / 3;
    return metric ? 20.0f : 0.8f;
}

AScanArea AScanAreaFor(float weldWidth, float weldThick)
{
    const float k = Quotient(54, weldWidth > weldThick ? weldWidth : weldThick);
    return {ToInteger(double(weldWidth) * k), ToInteger(double(weldThick) * k)};
}

int16_t SizeClass(float dB)
{
    // The index whose legend label "<= 12 - 2c dB" the echo does not exceed while it
    // exceeds the next one's: 11 dB is "<= 12 dB", 10 dB "<= 10 dB".
    dB = std::clamp(dB, -12.0f, 12.0f);
    return int16_t(6 + int(vb::Int(-dB * 0.5f)));
}

float LevelAgainstHalfScreen(float amplitude)
{
    // 2.3 for ln 10, as the level has always been worked out.
    return float(20 * std::log(amplitude / 50.0) / 2.3);
}

EchoPoint PlaceEcho(float soundPath, const Beam& beam, const ProbePose& pose, float t, float w)
{
    EchoPoint p;
    const float d = soundPath * beam.cosAngle;
    const int16_t k = ToInteger(vb::Int(double(Quotient(d, t))));
    p.depth = d - t * k;
    if (k % 2 != 0)
        p.depth = t - p.depth;
    const float across = soundPath * beam.sinAngle;
    p.x = across * pose.cosSwivel - pose.xDist;
    if (pose.probeSide)
        p.x = w - p.x;
    p.l = pose.probeSide ? pose.lPos + across * pose.sinSwivel : pose.lPos - across * pose.sinSwivel;
    return p;
}

} // namespace tmpl::insp
