// DAC point recording from gate A's echo, and the curve overlays of the
// display background in both layouts.
#include "pirel35ctrl.h"
#include "rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pirel35 {

// Records DAC points from the echo in gate A, deletes them again and draws the curves over the
// background. A new point passes every check before the lock is taken, so a refusal changes
// nothing. Its column becomes a time, its height is restated at the first point's gain, and it is
// inserted in time order before the profile is rebuilt. DrawCurves then maps the profiles to rows
// for either layout.
vb::Bool CPirel35Ctrl::AddDACPoint(float Gain, std::span<DACPoint> DACPointStruct)
{
    if (!m_gateA.IsVisible() || !isRunning() || m_dacPointCount >= kMaxDacPoints || m_dacMode != 3)
        return vb::False;
    const int count = m_dacPointCount;
    // The caller's buffer takes the whole list afterwards.
    if (DACPointStruct.size() < size_t(count + 1))
        return vb::False;

    const GateEcho echo = FindGateEcho(m_gateA, EchoFlank | EchoMaximum);
    if (echo.peak < 0)
        return vb::False; // nothing above the baseline (RF: off the centre line)
    const bool rf = m_displayMode == 3;
    const int peak = echo.value, column = echo.peak;
    int a;
    if (rf) {
        if (peak == 0 || peak >= 1023)
            return vb::False;
        // RF swings around 511, so the distance is doubled to match the rectified scale: a peak of
        // 700 counts as 378.
        a = 2 * std::abs(peak - 511);
    } else {
        if (peak >= 1023)
            return vb::False;
        a = peak;
    }
    if (a <= 25 || (count == 0 && a > 511))
        return vb::False;

    const float k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    // The inverse of the column formula in BuildCurveProfile, so the point is drawn where its echo
    // stood.
    const float t = float(column) * m_range / (k * 399) + m_displayDelay;
    const float spacing = 2 * 0.0025f * m_range / k; // two display columns
    auto& points = m_curvePoints[0];
    for (int i = 0; i < count; ++i)
        if (std::abs(t - points[size_t(i)].DACTime) < spacing)
            return vb::False;
    // No point may precede the first, which therefore stays the gain reference for all later ones.
    if (count > 0 && t < points[0].DACTime)
        return vb::False;
    int y = a;
    if (count > 0 && Gain != points[0].Gain) {
        // An echo of 200 taken with 6 dB more gain than the first point is stored as 100.
        y = RoundHalfAway(a * std::pow(10.0, (points[0].Gain - Gain) * 0.05));
        if (y >= 1023)
            return vb::False;
    }
    int n = count;
    if (count >= 2)
        for (int i = 1; i < count; ++i)
            if (points[size_t(i - 1)].DACTime < t && t < points[size_t(i)].DACTime) {
                n = i;
                break;
            }
    auto lock = lockIfLive();
    // The ranges overlap, so the copy runs from the end. The count check at the top guarantees the
    // free slot.
    std::copy_backward(points.begin() + n, points.begin() + count, points.begin() + count + 1);
    points[size_t(n)] = DACPoint{t, int16_t(y), 0, Gain};
    m_dacPointCount = int16_t(count + 1);
    std::copy_n(points.begin(), m_dacPointCount, DACPointStruct.begin());
    BuildCurveProfile(m_dacPointCount, points, m_curve[0], true);
    DrawBackground();
    return vb::True;
}

void CPirel35Ctrl::DelDACPoint()
{
    if (m_dacPointCount == 0)
        return;
    auto lock = lockIfLive();
    // Drops the last point in the list, the latest in time.
    --m_dacPointCount;
    if (dbmmActive()) {
        // The slope must be gone before the rebuild below, or BuildCurveProfile would generate all
        // 40 points again.
        m_dbmm = 0;
        float gain = m_curvePoints[0][0].Gain; // the host is expected to overwrite it
        emit DBMMCancelled(gain);
        for (int i = 0; i < m_dacPointCount; ++i)
            m_curvePoints[0][size_t(i)].Gain = gain;
    }
    BuildCurveProfile(m_dacPointCount, m_curvePoints[0], m_curve[0], true);
    redraw();
}

void CPirel35Ctrl::DrawCurves(CDibSurface& s, bool small)
{
    if (m_displayMode == 4)
        return;
    // Joins the columns of one profile with lines; row maps an amplitude to a pixel row, and the
    // small layout halves the column.
    auto polyline = [&](const std::array<uint16_t, kTracePoints>& profile, int index, auto row) {
        int px = 0, py = row(profile[0]);
        for (int j = 1; j < kTracePoints; ++j) {
            const int x = small ? j / 2 : j, y = row(profile[size_t(j)]);
            s.DrawLine(px, py, x, y, index);
            px = x;
            py = y;
        }
    };
    // Amplitude 511 reaches row 0 in both layouts; anything higher gives a negative row.
    auto plain = [small](double a) {
        return small ? 149 - RoundHalfAway(a * 149 / 511) : 199 - RoundHalfAway(a * 399 / 1023);
    };
    auto scaled = [small](double g) {
        return [small, g](double a) {
            return small ? 149 - RoundHalfAway(a * g * 299 / 1023) : 199 - RoundHalfAway(a * g * 399 / 1023);
        };
    };
    // RF curves mirror about the centre line: in the large layout 511 gives rows 0 and 198.
    auto envelope = [small](int sign) {
        return [small, sign](double a) {
            return small ? 74 + sign * RoundHalfAway(a * 149 / 1023) : 99 + sign * RoundHalfAway(a * 199 / 1023);
        };
    };

    if (m_dacMode == 5 || m_dacMode == 6) {
        polyline(m_curve[1], 6, plain);
        polyline(m_curve[2], 7, plain);
    }
    if (m_dacMode == 0 || m_dacMode == 2 || m_dacMode == 6 || m_dacPointCount < 2)
        return;
    polyline(m_curve[0], 5, plain);
    if (m_dacMode == 5)
        return;
    const bool pairModes = m_dacMode == 1 || m_dacMode == 4;
    if (m_displayMode == 3) {
        polyline(m_curve[0], 6, envelope(-1));
        polyline(m_curve[0], 7, envelope(+1));
    } else if (!m_curveShiftsSet) {
        if (m_curveMode >= 2 && pairModes) {
            // Two decibels a step on either side of the curve.
            const double g = std::pow(10.0, (m_curveMode <= 8 ? m_curveMode - 1 : m_curveMode - 8) / 10.0);
            polyline(m_curve[0], 6, scaled(g));
            polyline(m_curve[0], 7, scaled(1 / g));
        }
    } else if (pairModes) {
        // Shifts are in decibels, so -6 draws at about half height; those within 0.1 of zero would
        // cover the curve itself and are skipped.
        for (int n = 1; n <= 3; ++n)
            if (std::abs(m_curveShift[n - 1]) > 0.1f)
                polyline(m_curve[0], 5 + n, scaled(std::pow(10.0, m_curveShift[n - 1] / 20.0)));
    }
}

} // namespace pirel35
