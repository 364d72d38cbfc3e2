// Gate measurement: the echo in a gate (first crossing, maximum, first peak),
// the measured quantities with their error flags, the gate alarm, and the
// gate texts of the zoomed readout.
#include "pirel35ctrl.h"
#include "rounding.h"

#include <cmath>

namespace pirel35 {

namespace {

// The error flags of GetMeasurement.
enum Flag : int32_t { Valid = 0, NoEcho = 1, OverRange = 2, NoSignal = 3, NoSuchCode = 4, NothingToMeasure = 5, GateOff = 6 };

// Height above the base row of a trace value, in pixels, as the trace is drawn.
int heightOf(int v, bool rf) { return rf ? RoundHalfAway((v - 511) * 199 / 512.0) : RoundHalfAway(v * 399 / 1023.0); }

const QString kBelowThreshold = QStringLiteral("< Thr");
const QString kOverRange = QStringLiteral("> 200%");
const QString kNoSignal = QStringLiteral("No Sig");

} // namespace

// With 1600 points, column 100 maps to 400.75, rounded to point 401, and columnOfPoint brings 401
// back to 100.06, rounded to 100. Several points then share a column, so the way back from a
// column is not exact.
int CPirel35Ctrl::pointOfColumn(int c) const
{
    return pointsAreColumns() ? c : RoundHalfAway(double(c) * (m_pointCount - 1) / 399);
}

int CPirel35Ctrl::columnOfPoint(int p) const
{
    // Needs at least two points, or the division is by zero; FindGateEcho checks this before it
    // converts anything.
    return pointsAreColumns() ? p : RoundHalfAway(double(p) * 399 / (m_pointCount - 1));
}

// searches is a set of bits, so one call can look for several features. Positions are returned as
// columns, not as point indices. As a side effect the call rewrites m_flankOffset, which a caller
// has to read before the next search.
CPirel35Ctrl::GateEcho CPirel35Ctrl::FindGateEcho(const CGate& gate, int searches)
{
    GateEcho r;
    auto lock = lockIfLive();
    // Cleared ahead of the early returns, so a gate that is hidden or off the screen cannot leave
    // the offsets of an earlier search behind.
    m_flankOffset[0] = m_flankOffset[1] = 0;
    if (gate.StartColumn() >= 399 || gate.EndColumn() <= 0 || !gate.IsVisible())
        return r;
    // Columns map onto points only for a trace of two points or more.
    if (m_pointCount < 2)
        return r;
    const int i0 = pointOfColumn(std::max<int>(gate.StartColumn(), 0));
    // The second limit matters when points are columns and the trace holds fewer than 400 of them.
    // If i0 then lies beyond i1, the loops do not run.
    const int i1 = std::min(pointOfColumn(std::min<int>(gate.EndColumn(), 399)), int(m_pointCount) - 1);
    const bool rf = m_displayMode == 3;
    const int L = gate.level;
    const bool upward = !rf || L >= 511; // an RF gate below the centre looks at the negative half-waves
    auto at = [this](int p) { return int(m_trace[size_t(p)]); };

    if (searches & EchoFlank) {
        int u = -1;
        // Takes the first sample at or beyond the level; no rise is required, so a gate that opens
        // inside an echo is timed at its own first point.
        for (int p = i0; p <= i1 && u < 0; ++p)
            if (upward ? at(p) >= L : at(p) <= L)
                u = p;
        if (u >= 0) {
            const int h = columnOfPoint(u);
            r.crossing = h;
            // At the first point of the gate there is no earlier sample inside it to interpolate
            // from, so the offsets stay 0.
            if (u != i0) {
                // Where the line between the two samples crosses the threshold row.
                const int l = columnOfPoint(u - 1);
                const int D = heightOf(at(u - 1), rf), E = heightOf(at(u), rf), M = heightOf(L, rf);
                // Heights 10 at column 100 and 30 at column 104 with the threshold at 15 cross at
                // X = 101, so the offsets become -3 columns and 15 rows. Equal heights would
                // divide by zero, and equal columns leave nothing to interpolate.
                const double X = (D == E || h == l) ? h : l + double(D - M) * (h - l) / (D - E);
                m_flankOffset[0] = RoundHalfAway(X) - h;
                m_flankOffset[1] = E - M;
            }
        }
    }
    if (searches & EchoMaximum) {
        // The search starts from the rest value and compares strictly: the first of several equal
        // maxima is kept, and a gate at rest gives no peak. The threshold plays no part here.
        int best = rf ? 511 : 0, peak = -1;
        for (int p = i0; p <= i1; ++p)
            if (upward ? at(p) > best : at(p) < best)
                best = at(p), peak = p;
        r.value = best;
        r.peak = peak < 0 ? -1 : columnOfPoint(peak);
    }
    if (searches & EchoFirstPeak) {
        // One step beyond the RF centre, so a sample of exactly 511 still counts when the level is
        // 511.
        const int start = !rf ? 0 : upward ? 510 : 512;
        int held = start, peak = -1;
        for (int p = i0; p <= i1; ++p) {
            const int v = at(p);
            // With level 153, the samples 100, 160, 200, 200, 180, 300 give the peak 200 at the
            // third: 100 is below the level, the repeated 200 changes nothing, 180 ends the echo,
            // and 300 is not looked at.
            if (upward ? (v > held && v >= L) : (v < held && v <= L)) {
                held = v, peak = p;
            } else if (upward ? (v < held && held > start) : (v > held && held < start)) {
                break; // past the top of the first echo
            }
        }
        // Without an echo the rest value is returned, which the amplitude code recognizes as no
        // signal.
        r.value = peak < 0 ? (rf ? 511 : 0) : held;
        r.peak = peak < 0 ? -1 : columnOfPoint(peak);
    }
    // The offsets describe a threshold crossing, so they survive only a search for the flank
    // alone; a marker on a peak must not be shifted by them.
    if (searches != EchoFlank)
        m_flankOffset[0] = m_flankOffset[1] = 0;
    return r;
}

// The column of the echo that times a gate, chosen by MeasMode; -1 for none.
int CPirel35Ctrl::timingColumn(const CGate& gate, bool& saturatedPeak)
{
    saturatedPeak = false;
    const bool rf = m_displayMode == 3;
    // Samples end at 1023, and in RF mode also at 0 for the negative half-waves. A clipped echo
    // has no distinct top to time.
    auto saturated = [rf](int v) { return v >= 1023 || (rf && v == 0); };
    // Outside the defined modes an echo is timed at its threshold crossing.
    if (m_measMode == 1 || m_measMode == 3) {
        const GateEcho e = FindGateEcho(gate, m_measMode == 1 ? EchoMaximum : EchoFirstPeak);
        if (!saturated(e.value)) {
            // The gate's largest value is an echo only where it reaches the
            // threshold; below it the gate holds noise and nothing is timed
            // (the first peak asks for the threshold already).
            const int L = gate.level;
            const bool upward = !rf || L >= 511;
            const bool reaches = e.peak >= 0 && (upward ? e.value >= L : e.value <= L);
            return reaches ? e.peak : -1;
        }
        saturatedPeak = true;
    }
    // Reached in the crossing modes and for a clipped peak. This search comes last, so
    // m_flankOffset belongs to the column returned.
    return FindGateEcho(gate, EchoFlank).crossing;
}

QString CPirel35Ctrl::formatValue(float v) const
{
    // The number part is one of the control's own patterns; the unit after
    // it is the host's text and is appended as it stands, never formatted.
    const qsizetype space = m_valueFormat.indexOf(u' ');
    QString pattern = space < 0 ? m_valueFormat : m_valueFormat.left(space);
    // asprintf interprets its argument by the pattern, so only these three, each taking one
    // double, are passed on; others become %3.1f.
    if (pattern != u"%3.1f" && pattern != u"%03.1f" && pattern != u"%05.3f")
        pattern = QStringLiteral("%3.1f");
    // mid(space) keeps the space itself: "%05.3f mm" with 12.3456 gives "12.346 mm".
    return QString::asprintf(pattern.toLatin1().constData(), double(v)) + (space < 0 ? QString() : m_valueFormat.mid(space));
}

void CPirel35Ctrl::updateZoomTexts()
{
    if (!m_zoomed || m_zoomPanel.gateMode <= 0)
        return;
    const bool rf = m_displayMode == 3;
    const float k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    for (int g = 0; g < 2; ++g) {
        // Bit 0 selects gate A and bit 1 gate B; the texts of an unselected gate stay as they
        // were.
        if (!(m_zoomPanel.gateMode & (1 << g)))
            continue;
        const CGate& gate = g == 0 ? m_gateA : m_gateB;
        // Each gate owns four consecutive texts: amplitude, sound path, depth and surface
        // distance. Those of gate B start at index 4.
        QString* t = &m_zoomTexts[size_t(4 * g)];
        bool unused;
        const int c = timingColumn(gate, unused);
        if (c < 0) {
            t[1] = t[2] = t[3] = kBelowThreshold;
        } else {
            const float s = (m_displayDelay - m_probeDelay) * k + float(c) * m_range / 399;
            t[1] = formatValue(s);
            t[2] = formatValue(DepthBelowSurface(s));
            t[3] = formatValue(SurfaceDistance(s));
        }
        const int P = FindGateEcho(gate, m_measMode >= 2 ? EchoFirstPeak : EchoMaximum).value;
        const int L = gate.level;
        if (P >= 1023 || P < 0 || (rf && P == 0)) {
            t[0] = kOverRange;
        } else if (P == (rf ? 511 : 0)) {
            t[0] = kNoSignal;
        } else {
            // Measured from the rest value on the side where the gate looks: an echo of 306 over a
            // level of 153 is twice the threshold and reads 6.0 dB.
            const double num = !rf ? P : L >= 512 ? P - 511 : 511 - P;
            const double den = !rf ? L : L >= 512 ? L - 511 : 511 - L;
            t[0] = num > 0 && den > 0 ? QString::asprintf("%03.1f dB", 20 * std::log10(num / den)) : kOverRange;
        }
    }
    m_zoomPanel.ShowGateValues(m_zoomTexts);
}

void CPirel35Ctrl::repaintMeasured()
{
    // While acquisition runs unfrozen, a new trace follows anyway; a frozen or stopped one has to
    // be presented here, or the markers on it would stay out of date.
    if (isRunning() && !m_frozen)
        return; // the next trace shows the markers
    auto lock = lockIfLive();
    PresentTrace();
}

// Codes 1 to 6 measure gate A and 7 to 12 gate B: time, path, depth, surface distance, dB over
// threshold, percent. Codes 13 to 16 are the first four as B minus A, 17 is the amplitude of B
// over A in dB, and 18 and 19 compare A and B with the curve.
void CPirel35Ctrl::GetMeasurement(int16_t RequiredMeasurement, float& Result, int32_t& ErrorFlag)
{
    // The helpers called below take this lock again on the same thread, so it must tolerate
    // nesting.
    auto lock = lockIfLive();
    if (!((AmbientUserMode() && isRunning()) || m_storedShown)) {
        ErrorFlag = NothingToMeasure;
        return;
    }
    updateZoomTexts();
    // Cleared before the code is checked, so a failed measurement does not leave the markers of an
    // earlier one.
    m_markerIndex[0] = m_markerIndex[1] = -1;
    const int code = RequiredMeasurement;
    if (code == 0)
        return;
    if (code < 0 || code > 19) {
        ErrorFlag = NoSuchCode;
        return;
    }

    const bool rf = m_displayMode == 3;
    const float k = m_ttMode ? m_usVelocity * 0.001f : m_usVelocity * 0.0005f;
    // With velocity 5000 in pulse echo k is 2.5, so at range 100 and without delays column 399 is
    // 40 µs here and 100 mm in path.
    auto time = [&](int c) { return float(c) * m_range / (k * 399) + m_displayDelay - m_probeDelay; };
    auto path = [&](int c) { return (m_displayDelay - m_probeDelay) * k + float(c) * m_range / 399; };
    // Doubling the RF deflection puts it on the scale of the other modes, as the curve comparison
    // needs: a sample of 767 counts as 512.
    auto ampPrime = [rf](int P) { return rf ? 2.0 * std::abs(P - 511) : double(P); };
    const int amplitudeSearch = m_measMode >= 2 ? EchoFirstPeak : EchoMaximum;

    int32_t markers[2] = {-1, -1};
    int32_t offsets[2][2] = {{0, 0}, {0, 0}};
    // The amplitude echo of a gate and its flag; the marker it feeds is slot.
    auto amplitude = [&](const CGate& gate, int slot, int& P) -> int32_t {
        const GateEcho e = FindGateEcho(gate, amplitudeSearch);
        P = e.value;
        if (P >= 1023 || P < 0 || (rf && P == 0))
            return OverRange;
        if (P == (rf ? 511 : 0))
            return NoSignal;
        markers[slot] = e.peak;
        return Valid;
    };
    auto timing = [&](const CGate& gate, int slot) {
        bool unused;
        const int c = timingColumn(gate, unused);
        markers[slot] = c;
        // Copied at once, because measuring the second gate overwrites m_flankOffset.
        offsets[slot][0] = m_flankOffset[0];
        offsets[slot][1] = m_flankOffset[1];
        return c;
    };
    // 20 log10 of a ratio; a reference of 0 has no finite ratio and counts as over range.
    auto dB = [](double num, double den, float& out) -> int32_t {
        if (num <= 0 || den <= 0)
            return OverRange;
        out = float(20 * std::log10(num / den));
        return Valid;
    };

    float value = 0;
    int32_t flag = Valid;
    if (code <= 12) {
        const CGate& gate = code <= 6 ? m_gateA : m_gateB;
        // Folds both gates onto the same six quantities: code 9 gives (9 - 1) % 6 + 1 = 3, the
        // depth in gate B.
        const int sub = (code - 1) % 6 + 1;
        if (!gate.IsVisible()) {
            flag = GateOff;
        } else if (sub <= 4) {
            const int c = timing(gate, 0);
            if (c < 0)
                flag = NoEcho;
            else if (sub == 1)
                value = time(c);
            else if (sub == 2)
                value = path(c);
            else if (sub == 3)
                value = DepthBelowSurface(path(c));
            else
                value = SurfaceDistance(path(c));
        } else {
            int P;
            flag = amplitude(gate, 0, P);
            const int L = gate.level;
            if (flag == Valid && sub == 5) {
                if (!rf)
                    flag = dB(P, L, value);
                else if (L >= 512)
                    flag = dB(P - 511, L - 511, value);
                else
                    flag = dB(511 - P, 511 - L, value);
            } else if (flag == Valid) {
                // 100 percent is 511 counts, or 256 from the centre in RF mode: an RF sample of
                // 639 is 128 away and gives 50.
                value = rf ? float(std::abs(P - 511)) * 100 / 256 : float(P) * 100 / 511;
            }
        }
    } else if (code <= 17) {
        if (!m_gateA.IsVisible() || !m_gateB.IsVisible()) {
            flag = GateOff;
        } else if (code == 17) {
            int PB, PA;
            flag = amplitude(m_gateB, 0, PB);
            if (flag == Valid)
                flag = amplitude(m_gateA, 1, PA);
            if (flag == Valid)
                flag = dB(ampPrime(PB), ampPrime(PA), value);
        } else {
            const int cA = timing(m_gateA, 0);
            // Gate B is not searched once A has failed, since the difference needs both.
            const int cB = cA < 0 ? -1 : timing(m_gateB, 1);
            if (cA < 0 || cB < 0)
                flag = NoEcho;
            else if (code == 13)
                value = float(cB - cA) * m_range / (k * 399);
            else if (code == 14)
                value = float(cB - cA) * m_range / 399;
            else if (code == 15)
                value = DepthBelowSurface(path(cB)) - DepthBelowSurface(path(cA));
            else
                value = SurfaceDistance(path(cB)) - SurfaceDistance(path(cA));
        }
    } else {
        const CGate& gate = code == 18 ? m_gateA : m_gateB;
        int P;
        if (!gate.IsVisible() || m_dacMode == 0 || m_dacMode == 2 || m_dacMode == 6 || m_dacPointCount < 2)
            flag = GateOff;
        else if ((flag = amplitude(gate, 0, P)) == Valid)
            flag = dB(ampPrime(P), m_curve[0][size_t(std::clamp(markers[0], 0, kTracePoints - 1))], value);
    }

    ErrorFlag = flag;
    if (flag == Valid) {
        Result = value;
        for (int i = 0; i < 2; ++i) {
            // Markers are kept as point indices, so the columns are converted back. This happens
            // only for a valid result.
            m_markerIndex[i] = markers[i] < 0 ? -1 : pointOfColumn(markers[i]);
            m_markerOffset[i][0] = offsets[i][0];
            m_markerOffset[i][1] = offsets[i][1];
        }
    }
    // Runs after failures too, so that markers cleared above also vanish from a standing picture.
    repaintMeasured();
}

vb::Bool CPirel35Ctrl::GetLogic(int16_t GateIndex, int16_t LogicMode)
{
    auto lock = lockIfLive();
    if ((LogicMode != 1 && LogicMode != 2) || (GateIndex != 0 && GateIndex != 1))
        return vb::False;
    // Looks for the crossing whatever MeasMode is set, so the alarm depends only on the threshold.
    const bool found = FindGateEcho(GateIndex == 0 ? m_gateA : m_gateB, EchoFlank).crossing >= 0;
    return vb::Bool(LogicMode == 1 ? found : !found);
}

} // namespace pirel35

namespace pirel35 {

void CPirel35Ctrl::MeasOff()
{
    auto lock = lockIfLive();
    // Both indices are reset before the repaint, which then presents the trace without them.
    m_markerIndex[0] = m_markerIndex[1] = -1;
    repaintMeasured();
}

} // namespace pirel35
