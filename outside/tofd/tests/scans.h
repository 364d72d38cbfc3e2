#pragma once
// A small TOFD scan for the tests: 40 traces 2 mm apart, 300 points over a
// range of 59.2 mm of sound path (20 µs at 5920 m/s) from 8 µs, base 60 mm
// and a probe delay of 2 µs: the lateral wave at sample 62, the back wall (40 mm) at 163 and a tip at 20 mm
// depth (sample 93) under trace 20, its diffraction arc in the traces around it.
// Samples are the instrument's RF values about the centre line 511 (+-256 the
// screen edges): the lateral wave swings about 50 %, the back wall 40 %, the tip 20 %.
#include "map.h"
#include "scan.h"

#include <cmath>

namespace tofd::testing {

inline constexpr int kLateralSample = 62, kBackWallSample = 163, kTipSample = 93, kTipTrace = 20;

inline void pulse(std::vector<int16_t>& v, double centre, double amplitude)
{
    for (int i = 0; i < int(v.size()); ++i) {
        const double u = (i - centre) / 3;
        v[size_t(i)] = int16_t(std::clamp(std::lround(v[size_t(i)] + amplitude * std::sin(u * 2) * std::exp(-u * u)), 0L, 1023L));
    }
}

inline Scan sampleScan(int traces = 40)
{
    Scan s;
    s.setup = {0, 60, 8, 59.2f, 300, 2, 5920, 100};
    s.durationMs = 1600;
    const Settings k{60, 5920, 2};
    for (int t = 0; t < traces; ++t) {
        Trace tr;
        tr.position = 2.0f * float(t);
        tr.samples.assign(300, int16_t(kCentreLine));
        pulse(tr.samples, timeToSample(s.setup, timeOfDepth(s.setup, k, 0)), 200);
        pulse(tr.samples, timeToSample(s.setup, timeOfDepth(s.setup, k, 40)), 150);
        const double dx = 2.0 * (t - kTipTrace), d = 20;
        const double path = std::hypot(30 - dx, d) + std::hypot(30 + dx, d);
        pulse(tr.samples, timeToSample(s.setup, float(2 + path * 1000 / 5920)), 80);
        s.traces.push_back(std::move(tr));
    }
    return s;
}

} // namespace tofd::testing
