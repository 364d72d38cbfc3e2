/*
 * Turns a scan geometry into pixel measures. makeLayout takes the total length, looks up the image
 * width for it, and derives from these the scan columns, the height and the path of the sound
 * beam. It then shares the samples of an A-scan among the nodes of that path, so later steps
 * depend on the earlier ones.
 */
#include "geometry.h"

#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace zunder35 {

int roundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = vb::RoundHalfAway(v);
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return int(r);
}

bool ScanGeometry::valid() const
{
    // The limit of 89 degrees keeps the tangent finite, and a full skip needs a slanted beam.
    return (unit == 0 || unit == 1) && std::isfinite(scanLength) && std::isfinite(thickness) && scanLength > 0 &&
           thickness > 0 && angle >= 0 && angle <= 89 &&
           (skip == 0 || skip == 1) && !(angle == 0 && skip != 0);
}

float ScanGeometry::totalLength() const
{
    // A scan of 300 with thickness 20, 60 degrees and a full skip gives 300 + 1.732 * 20 * 2,
    // about 369.3.
    if (angle > 0)
        return float(scanLength + std::tan(beamAngle()) * thickness * (skip + 1));
    return scanLength;
}

WidthRow widthFor(int32_t unit, float L)
{
    // Longer scans get fewer pixels per unit: 1500 mm gives 1500 columns, and 3000 mm also gives
    // 1500 but with twice the visible span.
    if (unit == 0) {
        if (L <= 600)
            return {600, rnd(L), L > 300 ? 100 : 50};
        if (L <= 2000)
            return {rnd(L), 600, 100};
        if (L <= 5000)
            return {rnd(L * 0.5), 1200, 200};
        if (L <= 10000)
            return {rnd(L * 0.25), 2400, 400};
        return {rnd(L * 0.125), 4800, 800};
    }
    if (L <= 24)
        return {600, rnd(L), L > 12 ? 4 : 2};
    if (L <= 80)
        return {rnd(L * 25.4), 24, 4};
    if (L <= 200)
        return {rnd(L * 12.7), 48, 8};
    if (L <= 400)
        return {rnd(L * 6.35), 96, 16};
    return {rnd(L * 3.175), 192, 32};
}

std::optional<Layout> makeLayout(const ScanGeometry& g, int P, int clientHeight)
{
    Layout l;
    l.L = g.totalLength();
    const WidthRow row = widthFor(g.unit, l.L);
    l.W = row.W;
    l.span = row.span;
    l.tick = row.tick;
    if (!std::isfinite(l.L) || l.W <= 0 || l.W > 1000000)
        return std::nullopt;
    l.G = rnd(double(g.scanLength) / l.L * l.W);
    if (l.G <= 0 || P <= 0 || (long long)l.G * P > kMaxColumnSamples)
        return std::nullopt;
    l.H = std::min(std::max(rnd(double(l.W) * g.thickness / l.L), 50), std::max(clientHeight - 60, 50));
    l.R = (l.W + 3) / 4 * 4;
    // With S = 300, L = 369.3 and W = 600, G is 487 and D is 113.
    l.D = l.W - l.G;

    const double a = g.beamAngle();
    l.N = rnd(std::tan(a) * g.thickness / l.L * (l.W - 1));
    const int M = l.H - 1;
    // Stepping along the longer axis leaves no gaps in the path. M is at least 49, so neither
    // branch divides by zero.
    if (l.N < M) {
        for (int i = 0; i <= M; ++i)
            l.path.push_back({rnd(-double(i) * l.N / M), i});
    } else {
        for (int i = 0; i <= l.N; ++i)
            l.path.push_back({-i, rnd(double(M) / l.N * i)});
    }
    if (g.skip == 1 && l.path.size() > 1) {
        // Starting one before the end avoids doubling the back wall node. With N = 56 the second
        // leg runs from -57 to -112.
        for (int j = int(l.path.size()) - 2; j >= 0; --j)
            l.path.push_back({-2 * l.N - l.path[size_t(j)].dx, l.path[size_t(j)].dy});
    }

    const int C = l.C();
    l.runs.resize(size_t(C));
    l.runsPerNode = C < P;
    if (l.runsPerNode) {
        const double x = double(P) / C;
        const int b = int(x);
        int given = 0;
        for (int i = 0; i < C; ++i) {
            int n = b;
            // Spreads the remainder evenly: P = 10 over C = 4 would give runs of 2, 3, 2 and 3.
            if (i >= 1 && x * (i + 1) >= given + b + 1)
                n = b + 1;
            n = std::min(n, P - given); // never past the last sample
            l.runs[size_t(i)] = {given, n};
            given += n;
        }
    } else {
        // With no more samples than nodes, each node takes one; samples repeat when P < C.
        for (int i = 0; i < C; ++i)
            l.runs[size_t(i)] = {C > 1 ? rnd(double(i) / (C - 1) * (P - 1)) : 0, 1};
    }
    return l;
}

} // namespace zunder35
