/*
 * Holds the arithmetic of an on-line tick without touching a window. GetGateWindow turns the
 * probe's distance into a stretch of sound path, and ScanGates lays the gates over that stretch.
 * StepStopper changes the stopper's state between ticks.
 */
#include "golith_tick.h"

#include <vb/rounding.h>

#include <algorithm>

namespace golith06 {

namespace insp = tmpl::insp;

namespace {

constexpr int16_t kThresholdTop = 95, kThresholdGap = 5;
constexpr int16_t kGateOn = -1;

} // namespace

GateWindow GetGateWindow(float D, const insp::Beam& beam, const PlanarWeld& weld)
{
    const float t = insp::Quotient(double(weld.thick) * beam.sinAngle, beam.cosAngle);
    const float p = insp::Quotient(weld.thick, beam.cosAngle);
    const float farEdge = insp::Quotient(double(D) + weld.width, beam.sinAngle);
    GateWindow g;
    if (D > weld.skips * t) {
        g.start = g.end = weld.skips * p;
    } else if (!weld.aboveWeld || D > weld.xValue) {
        // The leg number k counts from 1. With thick 20 at 45 degrees, t is 20 and p 28.28; D = 30
        // gives k = 2, an end of 56.57 and a start of 28.28 + 10 / 0.7071 = 42.43.
        const float k = float(vb::Int(double(insp::Quotient(D, t)) + 1));
        g.end = k * p;
        g.start = (k - 1) * p + insp::Quotient(D - (k - 1) * t, beam.sinAngle);
        if (g.end > farEdge)
            g.end = farEdge;
    } else {
        g.end = std::min(p, farEdge);
        g.start = D <= 0 ? 0.0f : insp::Quotient(D, beam.cosAngle);
    }
    return g;
}

GateSettings ScanGates(bool root, bool aboveWeld, bool overWeld, int16_t thrA, int16_t thrB, const GateWindow& g,
                       float rootStart, float rootWidth)
{
    const float w = g.end - g.start;
    // The narrowest case is tested first; overWeld matters only when root and aboveWeld are both
    // on.
    if (root && aboveWeld && overWeld)
        return {3, kGateOn, thrA, g.start, w, kGateOn, thrB, g.start, w};
    if (root && aboveWeld)
        return {3, kGateOn, 10, rootStart, rootWidth, kGateOn, 12, g.start, w};
    if (root)
        return {2, 0, 0, 0, 0, kGateOn, 12, g.start, w};
    if (aboveWeld)
        return {1, kGateOn, thrA, g.start, w, 0, 0, 0, 0};
    return {1, kGateOn, 10, g.start, w, 0, 0, 0, 0};
}

void StepStopper(int16_t code, Golith06Context& s)
{
    switch (code) {
    case 0:
        // Steps jump over the gap around zero: up from -5 gives 5, and down from 5 gives -5.
        s.StopperThreshold = s.StopperThreshold == -kThresholdGap ? kThresholdGap : int16_t(s.StopperThreshold + 1);
        s.StopperThreshold = std::min(s.StopperThreshold, kThresholdTop);
        break;
    case 1:
        // The lower limit mirrors the upper one.
        if (s.StopperThreshold != -kThresholdTop)
            s.StopperThreshold = s.StopperThreshold == kThresholdGap ? int16_t(-kThresholdGap) : int16_t(s.StopperThreshold - 1);
        break;
    case 2:
        s.StopperPos = std::max(s.StopperPos - s.StopperRange / 200, 0.0f);
        break;
    case 3:
        s.StopperPos = std::min(s.StopperPos + s.StopperRange / 200, s.StopperPosMax);
        break;
    default:
        break;
    }
}

} // namespace golith06
