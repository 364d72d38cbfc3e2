// Echo search: every echo above a gate's threshold, up to eight, each with
// its time of flight and its amplitude in dB.
#include "pirel35ctrl.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>

namespace pirel35 {

// Collects runs of consecutive points at or past the gate's level, then turns each run into a time
// and an amplitude. A GateIndex other than 0 means gate B. When it returns 0, resultsArray is left
// untouched.
int16_t CPirel35Ctrl::FindAll(int16_t GateIndex, vb::Bool NormalizeToDac, int16_t MeasMode,
                              std::span<EchoResult, 8> resultsArray)
{
    const CGate& gate = GateIndex == 0 ? m_gateA : m_gateB;
    if (!gate.IsVisible() || m_displayMode == 4 || gate.StartColumn() >= 399 || gate.EndColumn() <= 0)
        return 0;
    auto lock = lockIfLive();
    const int n = m_pointCount;
    if (n < 2)
        return 0;
    // Gate columns are limited to 0..399 before they become point indices, and the last index also
    // to the points present.
    const int i0 = pointOfColumn(std::max<int>(gate.StartColumn(), 0));
    const int i1 = std::min(pointOfColumn(std::min<int>(gate.EndColumn(), 399)), n - 1);
    const int L = gate.level;
    const bool rf = m_displayMode == 3;
    const bool below = rf && L < 511; // negative half-waves

    // crossing is the first point at or past the level, peak the point of the extreme and kept its
    // value. With level 100 and values 50, 120, 180, 180, 90 the run is crossing 1, peak 2, kept
    // 180: of equal extremes the first one stays.
    struct Run {
        int crossing, peak, kept;
    };
    std::array<Run, 8> runs{};
    int count = 0;
    bool open = false;
    Run cur{};
    for (int p = i0; p <= i1 && count < 8; ++p) {
        const int v = m_trace[size_t(p)];
        if (below ? v <= L : v >= L) {
            if (!open) {
                cur = {p, p, v};
                open = true;
            } else if (below ? v < cur.kept : v > cur.kept) {
                cur.peak = p;
                cur.kept = v;
            }
        } else if (open) {
            runs[size_t(count++)] = cur;
            open = false;
        }
    }
    // An echo still above the level where the gate ends counts as well. Likewise, one already
    // above it at the start has its crossing at the gate's first point.
    if (open && count < 8)
        runs[size_t(count++)] = cur;
    if (count == 0)
        return 0;

    // Without m_ttMode the factor is half as large, so the same column gives twice the time.
    const float k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    const bool normalise = bool(NormalizeToDac) && m_curveMode != 0;
    std::array<EchoResult, 8> out{};
    for (int i = 0; i < count; ++i) {
        const Run& r = runs[size_t(i)];
        // A saturated echo has no usable peak value: its time is taken at the crossing whatever
        // MeasMode says, and its amplitude is a fixed 100.
        const bool saturated = below ? r.kept == 0 : r.kept >= 1022;
        const int position = MeasMode != 0 && !saturated ? r.peak : r.crossing;
        const int c = columnOfPoint(position);
        // Column 399 stands for the full range: with m_range 100 and k 2.5 that is 40, before the
        // two delays are applied.
        out[size_t(i)].Time = float(c) * m_range / (k * 399) + m_displayDelay - m_probeDelay;
        if (saturated) {
            out[size_t(i)].Amplitude = 100.0f;
            continue;
        }
        // Measures RF values from the zero line at 511 and doubles them: 767 and, for negative
        // half-waves, 255 both give 512.
        const int amp = !rf ? r.kept : below ? 1022 - 2 * r.kept : 2 * r.kept - 1022;
        // The DAC reference is read at the peak's column even when the time was taken at the
        // crossing. Without it, 255 is 0 dB, so an amplitude of 510 gives about 6 dB.
        const int ref = normalise ? m_curve[0][size_t(std::clamp(columnOfPoint(r.peak), 0, kTracePoints - 1))] : 255;
        // A zero level (threshold 0 %) or an unset DAC profile counts as one
        // trace unit, so the logarithm stays finite.
        out[size_t(i)].Amplitude = float(20 * std::log10(double(std::max(amp, 1)) / std::max(ref, 1)));
    }
    // All eight records are written; those past count are zero.
    std::copy(out.begin(), out.end(), resultsArray.begin());
    return int16_t(count);
}

} // namespace pirel35

namespace pirel35 {

int16_t CPirel35Ctrl::FindAll(int16_t GateIndex, vb::Bool NormalizeToDac, int16_t MeasMode,
                              vb::Array<float>& resultsArray)
{
    // Held across both the search and the copy. The call below runs lockIfLive() again on the same
    // thread, so the lock must allow nesting.
    auto lock = lockIfLive();
    // Only as many records as the caller's array holds are written.
    std::array<EchoResult, 8> found{};
    const int16_t n = FindAll(GateIndex, NormalizeToDac, MeasMode, std::span<EchoResult, 8>(found));
    if (n > 0) {
        const int32_t lo = resultsArray.lbound();
        // Two floats make a record, so an array of 5 takes two. The returned count can be larger
        // than the number of records written.
        for (int i = 0; i < std::min(8, resultsArray.count() / 2); ++i) {
            resultsArray(lo + 2 * i) = found[size_t(i)].Time;
            resultsArray(lo + 2 * i + 1) = found[size_t(i)].Amplitude;
        }
    }
    return n;
}

} // namespace pirel35
