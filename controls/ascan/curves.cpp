// The DAC and DGS curve points and their per-column profiles, the dB-per-mm
// DAC and the gain table that DAC gain applies.
#include "pirel35ctrl.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>

namespace pirel35 {

// Turns the points of a curve, each a time and an amplitude, into one amplitude per display
// column, and derives from the DAC curve the gain table that applyDacGain reads.
// SetCurveMileStones stores the points and then builds the profile; with a dB-per-mm slope set,
// the DAC points are generated first. Points must come in rising time order. Fewer than two leave
// profile and gains as they were.
void CPirel35Ctrl::BuildCurveProfile(int count, std::span<const DACPoint> points,
                                     std::array<uint16_t, kTracePoints>& profile, bool isDac)
{
    if (count < 2)
        return;
    if (m_dbmm > 0.0009f)
        BuildDbPerMmCurve();
    count = std::min<int>(count, int(points.size()));
    const double k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    // With k = 1, range 100 and no delay, time 50 gives 199.5 and so column 200. Times before the
    // delay give negative columns.
    auto col = [&](float t) { return RoundHalfAway((t - m_displayDelay) * k * 399 / m_range); };
    // Zero amplitude becomes 1 because the gain table divides by the profile.
    auto amp = [](const DACPoint& p) { return uint16_t(p.Y == 0 ? 1 : p.Y); };
    const DACPoint& first = points[0];
    const DACPoint& last = points[size_t(count - 1)];
    if (last.DACTime < m_displayDelay) {
        profile.fill(amp(last));
    } else if (first.DACTime > m_displayDelay + m_range / k) {
        profile.fill(amp(first));
    } else {
        int i = 0;
        while (i < count && points[size_t(i)].DACTime < m_displayDelay)
            ++i;
        if (i == 0) {
            const int c0 = col(first.DACTime);
            if (c0 >= 0)
                std::fill_n(profile.begin(), std::min(c0 + 1, kTracePoints), amp(first));
            i = 1;
        }
        // The last point left of the display still starts a line, so d may be negative; the loop
        // below begins drawing at column 0.
        int d = col(points[size_t(i - 1)].DACTime);
        bool full = false;
        for (; i < count && !full; ++i) {
            const DACPoint& p = points[size_t(i)];
            const DACPoint& q = points[size_t(i - 1)];
            const int e = col(p.DACTime);
            // Two points in one column would divide by zero here; the later one simply starts the
            // next line.
            if (e != d) {
                const double s = double(p.Y - q.Y) / (e - d);
                const double b = p.Y - e * s;
                // From 500 at column 100 to 300 at column 200, s is -2 and b is 700, so column 150
                // gets 400.
                for (int j = std::max(d, 0); j <= e; ++j) {
                    if (j >= kTracePoints) {
                        full = true;
                        break;
                    }
                    const int v = RoundHalfAway(j * s + b);
                    profile[size_t(j)] = uint16_t(v == 0 ? 1 : std::clamp(v, 1, 0xFFFF));
                }
            }
            d = e;
        }
        if (!full && d < kTracePoints)
            std::fill(profile.begin() + std::max(d, 0), profile.end(), amp(last));
    }
    if (!isDac)
        return;
    double m = 0;
    if (m_dbmm > 0.0009f)
        m = 511;
    else if (m_dacPointCount >= 2)
        for (int j = 0; j < m_dacPointCount; ++j)
            m = std::max(m, double(m_curvePoints[0][size_t(j)].Y));
    // The gain lifts the curve to its highest point: with a maximum of 500, a column at 250 gets
    // gain 2.
    for (int j = 0; j < kTracePoints; ++j)
        m_dacGain[size_t(j)] = float(m / profile[size_t(j)]);
}

void CPirel35Ctrl::BuildDbPerMmCurve()
{
    const float k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    const float dt = m_range / (k * 39);
    // The factor is 2 / 39: the sound path there and back, divided over the 39 steps between 40
    // points.
    const float ds = m_range * 0.051282052f;
    auto& pts = m_curvePoints[0];
    bool reached = false;
    for (int n = 0; n < kMaxDacPoints; ++n) {
        DACPoint& p = pts[size_t(n)];
        p.DACTime = m_displayDelay + float(n) * dt;
        const float s = 2 * k * (m_displayDelay - m_probeDelay) + float(n) * ds;
        if (s < 0) {
            p.Y = 511;
        } else {
            // At 0.5 dB per mm a path of 40 loses 20 dB, so 511 falls to 51.
            p.Y = int16_t(std::max(1, RoundHalfAway(511 * std::pow(10.0, -0.05 * m_dbmm * s))));
            // The curve starts at full height where the sound leaves the probe.
            if (!reached && n > 0)
                pts[size_t(n - 1)].DACTime = m_probeDelay;
            reached = true;
        }
        // The negative gain marks generated points; SetCurveMileStones recognises a full set of
        // them by it and takes the slope back.
        p.Gain = -m_dbmm;
    }
    events::DACPointBuffer host;
    emit DBMMChange(int16_t(kMaxDacPoints), host);
    if (!host.empty())
        std::copy_n(pts.begin(), std::min<size_t>(host.size(), kMaxDacPoints), host.begin());
}

void CPirel35Ctrl::SetCurveMileStones(int16_t CurveIndex, int16_t PointsCount, std::span<const DACPoint> PointsArray)
{
    // The point storage holds 40 records a curve.
    if (CurveIndex < 0 || CurveIndex > 2 || PointsCount < 0 || PointsCount > kMaxDacPoints ||
        size_t(PointsCount) > PointsArray.size())
        throw com::Error(5);
    auto lock = lockIfLive();
    if (CurveIndex == 0)
        m_dacPointCount = PointsCount;
    std::copy_n(PointsArray.begin(), PointsCount, m_curvePoints[CurveIndex].begin());
    if (CurveIndex == 0 && PointsCount == kMaxDacPoints && PointsArray[0].Gain < 0) {
        setDBMM(-PointsArray[0].Gain);
        return;
    }
    // Cleared before the build, which would otherwise generate curve 0 anew over the points just
    // stored.
    m_dbmm = 0;
    BuildCurveProfile(PointsCount, m_curvePoints[CurveIndex], m_curve[CurveIndex], CurveIndex == 0);
    redraw();
}

void CPirel35Ctrl::ClearCurvePoints()
{
    auto lock = lockIfLive();
    // Only the count is reset; the stored points and profile stay, and DrawCurves skips the DAC
    // curve below two points.
    m_dacPointCount = 0;
    m_dbmm = 0;
    redraw();
}

void CPirel35Ctrl::SetCurveShifts(float Shift1, float Shift2, float Shift3)
{
    auto lock = lockIfLive();
    m_curveShift[0] = Shift1;
    m_curveShift[1] = Shift2;
    m_curveShift[2] = Shift3;
    m_curveShiftsSet = true;
    redraw();
}

void CPirel35Ctrl::GetDACArray(std::span<int16_t> TheArray)
{
    const size_t n = std::min<size_t>(TheArray.size(), kTracePoints);
    for (size_t j = 0; j < n; ++j)
        TheArray[j] = int16_t(m_curve[0][j]);
}

} // namespace pirel35
