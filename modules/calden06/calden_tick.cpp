// The expert on-line window's gate and echo arithmetic (see calden_tick.h).
#include "calden_tick.h"

#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace calden06 {

namespace insp = tmpl::insp;

namespace {
// The window has always worked with these two values of pi.
constexpr double kPi = 3.1415926, kRawPi = 3.14159;
// The gate table holds legs 1 ... 8 in entries 2 ... 9.
constexpr int kMaxLegs = 8;
} // namespace

float TickGeometry::legLength() const
{
    return insp::Quotient(double(weldThick) * beam.sinAngle, beam.cosAngle);
}

float TickGeometry::legPath() const
{
    return insp::Quotient(weldThick, beam.cosAngle);
}

TickGeometry MakeTickGeometry(float weldThick, float weldWidth, float skipNo, float angleDeg, float xValue,
                              float inchFactor, float velocity, bool aboveWeld, bool root)
{
    TickGeometry g;
    g.weldThick = weldThick;
    g.weldWidth = weldWidth;
    g.skips = std::clamp(int(vb::Round(skipNo)), 0, kMaxLegs);
    const double a = angleDeg * kPi / 180;
    g.beam = {float(std::cos(a)), float(std::sin(a))};
    g.xValueDisp = insp::Quotient(xValue, inchFactor);
    g.gateTable[0] = insp::Quotient(weldWidth, g.beam.sinAngle);
    g.gateTable[1] = insp::Quotient(xValue, g.beam.sinAngle);
    for (int j = 1; j <= g.skips; ++j)
        g.gateTable[size_t(j + 1)] = insp::Quotient(double(weldThick) * j, g.beam.cosAngle);
    g.gateTable[10] = float(g.skips + 1);
    g.minWidth = float(velocity * 0.07 / 2000);
    g.aboveWeld = aboveWeld;
    if (root) {
        g.rootStart = insp::Quotient(g.xValueDisp, g.beam.sinAngle);
        g.rootWidth = insp::Quotient(double(skipNo) * weldThick, g.beam.cosAngle) - g.rootStart;
    }
    return g;
}

GateSpan GateWindow(const TickGeometry& g, float x, float d)
{
    const float e = g.legLength(), f = g.legPath(), sinA = g.beam.sinAngle;
    GateSpan s;
    if (x > float(g.skips) * e) {
        s.start = s.end = float(g.skips) * f;
    } else if (d > g.xValueDisp || !g.aboveWeld) {
        const float leg = float(std::floor(1 + double(insp::Quotient(x, e))));
        s.end = leg * f;
        s.start = (leg - 1) * f + insp::Quotient(x - (leg - 1) * e, sinA);
        s.end = std::min(s.end, insp::Quotient(double(g.weldWidth) + x, sinA));
    } else {
        s.start = x > 0 ? insp::Quotient(x, g.beam.cosAngle) : 0.0f;
        s.end = std::min(f, insp::Quotient(double(g.weldWidth) + x, sinA));
    }
    return s;
}

PeakPlace PlacePeak(const TickGeometry& g, float path, float scanPos, float probeDist, float cosSwivel,
                    float sinSwivel)
{
    const float t = g.weldThick;
    float depth = path * g.beam.cosAngle;
    const double legs = std::floor(double(insp::Quotient(depth, t)));
    depth = float(depth - legs * t);
    if (std::fmod(legs, 2.0) != 0)
        depth = t - depth; // odd legs run upwards
    const float across = path * g.beam.sinAngle;
    return {scanPos + across * sinSwivel, g.weldWidth - (across * cosSwivel - probeDist), depth};
}

void StepArrowKey(Calden06Context& c, int16_t code)
{
    switch (code) {
    case 0:
        c.ThresholdPercent = c.ThresholdPercent == -5 ? int16_t(5) : int16_t(c.ThresholdPercent + 1);
        c.ThresholdPercent = std::min(c.ThresholdPercent, kThresholdTop);
        break;
    case 1:
        if (c.ThresholdPercent > kThresholdBottom)
            c.ThresholdPercent = c.ThresholdPercent == 5 ? int16_t(-5) : int16_t(c.ThresholdPercent - 1);
        break;
    case 2:
        c.MinGateStart = std::max(0.0f, c.MinGateStart - c.ArrowStep / 200);
        break;
    case 3:
        c.MinGateStart = std::min(c.MaxGateStart, c.MinGateStart + c.ArrowStep / 200);
        break;
    default:
        break;
    }
}

float RawScanRange(float weldThick, float skipNo, float angleDeg, bool aboveWeld, float topRoot, float bottomRoot)
{
    const double cosA = std::cos(angleDeg * kRawPi / 180);
    const int legs = int(vb::Round(skipNo));
    double r = insp::Quotient(double(weldThick) * legs, cosA);
    if (!aboveWeld && topRoot > 0 && legs % 2 == 0)
        r += insp::Quotient(topRoot, cosA);
    if (bottomRoot > 0 && legs % 2 != 0)
        r += insp::Quotient(bottomRoot, cosA);
    return float(r);
}

} // namespace calden06
