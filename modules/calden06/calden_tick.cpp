// The expert on-line window's gate and echo arithmetic (see calden_tick.h).
#include "calden_tick.h"

#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace calden06 {

namespace insp = tmpl::insp;

namespace {
// The window has always worked with these two values of pi.
constexpr double kPi = 3.1415926;
// The gate table holds legs 1 ... 8 in entries 2 ... 9.
constexpr int kMaxLegs = 8;
} // namespace

// Surface distance covered by one pass through the plate, thickness times tangent: 20 mm at 45
// degrees gives 20 mm.
float TickGeometry::legLength() const
{
    return insp::Quotient(double(weldThick) * beam.sinAngle, beam.cosAngle);
}

float TickGeometry::legPath() const
{
    // Sound path of the same pass: 20 mm at 45 degrees gives 28.3 mm.
    return insp::Quotient(weldThick, beam.cosAngle);
}

// Works out once what the ticks then read again and again. In gateTable, entry 0 is the sound path
// across the weld width, entry 1 the path for the X value, entries 2 to 9 the path at the end of
// each leg, and entry 10 the index of the last leg entry in use.
TickGeometry MakeTickGeometry(float weldThick, float weldWidth, float skipNo, float angleDeg, float xValue,
                              float inchFactor, float velocity, bool aboveWeld, bool root)
{
    TickGeometry g;
    g.weldThick = weldThick;
    g.weldWidth = weldWidth;
    // The upper limit keeps the leg loop within the table: leg 8 writes entry 9, and entry 10 must
    // stay free for the index.
    g.skips = std::clamp(int(vb::Round(skipNo)), 0, kMaxLegs);
    const double a = angleDeg * kPi / 180;
    g.beam = {float(std::cos(a)), float(std::sin(a))};
    g.xValueDisp = insp::Quotient(xValue, inchFactor);
    g.gateTable[0] = insp::Quotient(weldWidth, g.beam.sinAngle);
    g.gateTable[1] = insp::Quotient(xValue, g.beam.sinAngle);
    // For 20 mm, 45 degrees and two skips this gives 28.3 in entry 2 and 56.6 in entry 3; entry 10
    // then becomes 3.
    for (int j = 1; j <= g.skips; ++j)
        g.gateTable[size_t(j + 1)] = insp::Quotient(double(weldThick) * j, g.beam.cosAngle);
    g.gateTable[10] = float(g.skips + 1);
    // The sound path for an echo time of 0.07, by the same time-to-path conversion as in
    // PlotIndication: a velocity of 3230 gives about 0.113. Narrower gates are widened to this in
    // AScanTick.
    g.minWidth = float(velocity * 0.07 / 2000);
    g.aboveWeld = aboveWeld;
    // The fixed span runs from the probe front to the end of the last leg. With an X value of 13,
    // an inch factor of 1, 20 mm, 45 degrees and two skips it starts at 18.4 and is 56.6 - 18.4 =
    // 38.2 wide. The skip number is used unrounded here, unlike in g.skips.
    if (root) {
        g.rootStart = insp::Quotient(g.xValueDisp, g.beam.sinAngle);
        g.rootWidth = insp::Quotient(double(skipNo) * weldThick, g.beam.cosAngle) - g.rootStart;
    }
    return g;
}

// Gives the sound-path span in which the beam crosses the weld, cut at the end of the leg it is
// in. x is the distance the span is computed from, while d just chooses the case; ScanTick passes
// the same value for both.
GateSpan GateWindow(const TickGeometry& g, float x, float d)
{
    const float e = g.legLength(), f = g.legPath(), sinA = g.beam.sinAngle;
    GateSpan s;
    // Beyond the reach of the last leg the window is empty: with two legs of 20 mm, x = 50 gives
    // 56.6 for start and end, so the width is 0.
    if (x > float(g.skips) * e) {
        s.start = s.end = float(g.skips) * f;
    } else if (d > g.xValueDisp || !g.aboveWeld) {
        // Legs count from 1. For 20 mm, 45 degrees, weld width 20 and x = 30 the leg is floor(1 +
        // 1.5) = 2, the start 28.3 + 10 / sin 45 = 42.4 and the leg's end 56.6. The far side of
        // the weld would be at 50 / sin 45 = 70.7, so the leg's end wins.
        const float leg = float(std::floor(1 + double(insp::Quotient(x, e))));
        s.end = leg * f;
        s.start = (leg - 1) * f + insp::Quotient(x - (leg - 1) * e, sinA);
        s.end = std::min(s.end, insp::Quotient(double(g.weldWidth) + x, sinA));
    } else {
        // With the probe on the weld the window stays within the first leg, and a negative x
        // starts it at 0. At x = -5 and weld width 20 the end is 15 / sin 45 = 21.2, below the
        // leg's 28.3.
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
    // Unfolds the zigzag into a depth within the plate. For 20 mm and a path of 42.4 at 45 degrees
    // the straight depth is 30, one whole leg is taken off, 10 remain, and as leg 1 is odd the
    // result is 20 - 10 = 10. A straight depth of exactly 20 also counts as leg 1 and gives 20,
    // the far face.
    const double legs = std::floor(double(insp::Quotient(depth, t)));
    depth = float(depth - legs * t);
    if (std::fmod(legs, 2.0) != 0)
        depth = t - depth; // odd legs run upwards
    const float across = path * g.beam.sinAngle;
    return {scanPos + across * sinSwivel, g.weldWidth - (across * cosSwivel - probeDist), depth};
}

// Codes 0 and 1 raise and lower the threshold, 2 and 3 move the least gate start down and up;
// other codes change nothing. ScanTick picks the values up while the probe front is over the
// reference above the weld.
void StepArrowKey(Calden06Context& c, int16_t code)
{
    switch (code) {
    case 0:
        // The values between -5 and 5 are jumped over in both directions: up from -5 goes to 5,
        // down from 5 goes to -5.
        c.ThresholdPercent = c.ThresholdPercent == -5 ? int16_t(5) : int16_t(c.ThresholdPercent + 1);
        c.ThresholdPercent = std::min(c.ThresholdPercent, kThresholdTop);
        break;
    case 1:
        if (c.ThresholdPercent > kThresholdBottom)
            c.ThresholdPercent = c.ThresholdPercent == 5 ? int16_t(-5) : int16_t(c.ThresholdPercent - 1);
        break;
    case 2:
        // One press moves by a two-hundredth of ArrowStep, 0.5 for an ArrowStep of 100, and stops
        // at 0.
        c.MinGateStart = std::max(0.0f, c.MinGateStart - c.ArrowStep / 200);
        break;
    case 3:
        // The upper stop is MaxGateStart; while that is still 0 the key leaves the start at 0.
        c.MinGateStart = std::min(c.MaxGateStart, c.MinGateStart + c.ArrowStep / 200);
        break;
    default:
        break;
    }
}

// Rounds the skip number as MakeTickGeometry does, but without its limit of 8 legs.
float RawScanRange(float weldThick, float skipNo, float angleDeg, bool aboveWeld, float topRoot, float bottomRoot)
{
    // The control reads the capture's depths on the same span.
    return drossel::rawScanRange(weldThick, int(vb::Round(skipNo)), angleDeg, aboveWeld, topRoot, bottomRoot);
}

} // namespace calden06

#include <com/dispatch.h>
#include <paramset.h>
#include <vb/variant.h>

namespace calden06 {

namespace {
constexpr int16_t kMeasSoundPath = 2, kMeasHeight = 6, kMeasDacLevel = 18;
constexpr int kMaxPeaks = 13;
constexpr int16_t kThresholdA = 10, kThresholdB = 12;
} // namespace

OnLineTick::OnLineTick(dravik36::_Instrument& instrument, QObject* imaging, corvex2006::_Corvex2006& position,
                       tmpl::Inspector& inspector, Calden06Context& context, TickWindow& window)
    : m_inst(instrument), m_imaging(imaging), m_pos(position), m_in(inspector), m_ctx(context), m_window(window)
{
}

// A missing parameter reads as 0, which the ticks take as switched off or as no width.
float OnLineTick::param(tmpl::InspParam* p) const
{
    return p ? vb::CSng(p->Value()) : 0.0f;
}

OnLineTick::Position OnLineTick::readPosition() const
{
    Position at;
    at.l = m_pos.LCoordinate();
    at.x = m_pos.XCoordinate();
    float zero = 0;
    m_in.GetLZero(zero);
    const float inch = m_in.InchFactor();
    // d is the L coordinate less the stored zero and p the X coordinate, both divided by the inch
    // factor; at.l and at.x keep the raw readings.
    at.d = insp::Quotient(at.l - zero, inch);
    at.p = insp::Quotient(at.x, inch);
    return at;
}

// Angle, cosine and sine change together, as PlacePeak uses the last two and drawPoint the first.
// Without an enabled angle, ScanTick passes true and gets a straight probe, while AScanTick passes
// false and leaves the last values alone.
void OnLineTick::readSwivel(bool always)
{
    if (bool(m_pos.AngleEnabled())) {
        m_angle = m_pos.Angle();
        const float a = m_pos.AngleRad();
        m_cosSw = std::cos(a);
        m_sinSw = std::sin(a);
    } else if (always) {
        m_angle = 0;
        m_cosSw = 1;
        m_sinSw = 0;
    }
}

void OnLineTick::readTrace(vb::Array<int16_t>& into)
{
    const int16_t n = m_inst.GetValues(into);
    // The count is held between 0 and the buffer's size, so the copy below stays within both
    // arrays whatever the instrument returns.
    const int points = std::clamp<int>(n, 0, into.count());
    if (m_trace.count() != points)
        m_trace.redim(0, points - 1);
    std::copy_n(into.data(), points, m_trace.data());
}

// The trace is read here and not at the start of the tick, so that it comes after the gates have
// been set. The scan record is written before the imaging control is called.
void OnLineTick::drawPoint(float p, float cross, bool noise, int16_t level)
{
    readTrace(m_aScan);
    m_window.scanRecord().record(p, cross, level);
    vb::Variant args[] = {p, cross, float(std::abs(m_angle)), noise, m_trace, level};
    com::invokeByRef(m_imaging, u"DrawAScanPoint", com::CallKind::Method, args);
}

// Takes the position once, sets the gates for it, measures, and draws one point for that same
// position. Where the beam cannot reach the weld it parks the gates, draws an out-of-reach point
// and returns without measuring. geometry has to be filled beforehand.
void OnLineTick::ScanTick()
{
    const TickGeometry& g = geometry;
    // 1
    m_at = readPosition();
    const float d = m_at.d;
    bool noise = false;
    if (param(m_in.NoiseLevel()) > 0)
        noise = bool(m_pos.NoiseDetected());
    readSwivel(true);
    const bool root = param(m_in.Root()) != 0;
    const float w = param(m_in.WeldWidth());
    // Parked gates sit at the path of the probe front with the least width, and keep the
    // instrument's present thresholds.
    const float idleStart = insp::Quotient(g.xValueDisp, g.beam.sinAngle);
    const auto threshold = [](const dravik36::_Instrument::Param& p) { return insp::ToInteger(p->Value()); };

    // 2: beyond the weld.
    if (g.aboveWeld && d < -w - g.xValueDisp) {
        if (!root)
            m_inst.SetGates(1, vb::True, threshold(m_inst.AThreshold()), idleStart, g.minWidth, vb::False, 0, 0, 0);
        else
            m_inst.SetGates(2, vb::True, threshold(m_inst.AThreshold()), m_inst.AStart()->Value(),
                            m_inst.AWidth()->Value(), vb::True, threshold(m_inst.BThreshold()), idleStart,
                            g.minWidth);
        drawPoint(drossel::kOutOfReach, -w, noise, drossel::kNoIndication);
        return;
    }
    // 3: the probe front over the reference while scanning beside the weld.
    if (!g.aboveWeld && g.xValueDisp > d) {
        if (!root)
            m_inst.SetGates(1, vb::True, threshold(m_inst.AThreshold()), idleStart, g.minWidth, vb::False, 0, 0, 0);
        else
            m_inst.SetGates(2, vb::False, 0, 0, 0, vb::True, threshold(m_inst.BThreshold()), idleStart, g.minWidth);
        drawPoint(drossel::kOutOfReach, 0, noise, drossel::kNoIndication);
        return;
    }
    // 4
    GateSpan span = GateWindow(g, d, d);
    // 5
    const bool frontOver = g.xValueDisp > d;
    // The fixed thresholds hold unless the probe front is over the reference above the weld; there
    // the arrow keys' threshold and least gate start take over.
    int16_t thresholdA = kThresholdA, thresholdB = root ? kThresholdB : int16_t(0);
    if (g.aboveWeld) {
        if (frontOver) {
            span.start = std::max(span.start, m_ctx.MinGateStart);
            thresholdA = m_ctx.ThresholdPercent;
            thresholdB = root ? m_ctx.ThresholdPercent : int16_t(0);
            // stopperActive remembers what was last shown, so the window is called just on a
            // change. While the image is zoomed the change waits for a later tick.
            if (!m_window.imageZoomed() && m_window.stopperMayFollow() && !stopperActive) {
                stopperActive = true;
                m_window.showStopper(true);
            }
        } else if (!m_window.imageZoomed() && stopperActive) {
            stopperActive = false;
            m_window.showStopper(false);
        }
    }
    // 6
    const float width = span.end - span.start;
    // With the root gate on and the probe front past the reference, gate A stays on the fixed root
    // span while gate B follows the beam; with the front over the reference both get the same
    // moving window.
    if (!root)
        m_inst.SetGates(1, vb::True, g.aboveWeld ? thresholdA : kThresholdA, span.start, width, vb::False, 0, 0, 0);
    else if (!g.aboveWeld)
        m_inst.SetGates(2, vb::False, 0, 0, 0, vb::True, kThresholdB, span.start, width);
    else if (frontOver)
        m_inst.SetGates(3, vb::True, thresholdA, span.start, width, vb::True, thresholdB, span.start, width);
    else
        m_inst.SetGates(3, vb::True, kThresholdA, g.rootStart, g.rootWidth, vb::True, kThresholdB, span.start, width);

    // 7
    int16_t level = drossel::kNoIndication;
    // A single echo is plotted when both its path and its level could be measured; if either
    // fails, the point is drawn without an indication.
    if (param(m_in.MultiEcho()) == 0) {
        float path = 0;
        int16_t size = 0;
        const int32_t s = m_inst.GetMeasurement(kMeasSoundPath, path);
        const int32_t e = GetEchoLevel(size);
        if (s == 0 && e == 0) {
            PlotPeak(path, size);
            // Turns the size class round so that a bigger number means a stronger echo: class 0
            // becomes 12.
            level = int16_t(12 - size);
        }
    } else {
        vb::Array<float> peaks(0, 2 * kMaxPeaks - 1);
        // Peaks come as pairs of echo time and level. Capped at 13, the last pair read is at 24
        // and 25, the end of the array.
        const int n = std::min<int>(m_inst.FindAllPeaks(0, normToDac, 1, peaks), kMaxPeaks);
        if (n >= 1) {
            // The starting value for the maximum that PlotIndication carries from peak to peak;
            // with no peak found the level stays kNoIndication.
            level = int16_t(drossel::kOutOfReach);
            for (int i = 1; i <= n; ++i)
                PlotIndication(peaks[2 * i - 2], peaks[2 * i - 1], level);
        }
    }
    // 8
    const float cross = g.aboveWeld ? d : d - g.xValueDisp;
    drawPoint(m_at.p, cross, noise, level);
}

// Returns 0 with Size filled in, or a non-zero status with Size left as it was. Status 2 of the
// height measurement is not a failure here: it keeps the preset level of 12.
int32_t OnLineTick::GetEchoLevel(int16_t& Size)
{
    float amplitude = 0;
    const int32_t s = m_inst.GetMeasurement(kMeasHeight, amplitude);
    if (s != 0 && s != 2)
        return s;
    float level = 12;
    if (s == 0) {
        // The arrow keys can make the threshold negative, so its size is compared. An echo equal
        // to it does not count: amplitude 5 at threshold -5 gives -1, and ScanTick then plots
        // nothing.
        if (amplitude <= std::abs(m_inst.AThreshold()->Value()))
            return -1;
        const float dacMode = m_inst.DacMode()->Value();
        // The instrument's DAC level is used when a mode of 1 or 4 is on and that value is the one
        // selected for measuring; otherwise the level is derived from the amplitude just read.
        if ((dacMode == 1 || dacMode == 4) && m_inst.MeasValue()->Value() == kMeasDacLevel) {
            float dB = 0;
            if (const int32_t s2 = m_inst.GetMeasurement(kMeasDacLevel, dB); s2 != 0)
                return s2;
            level = dB;
        } else {
            level = insp::LevelAgainstHalfScreen(amplitude);
        }
    }
    Size = insp::SizeClass(level);
    // An echo over 200 % is the strongest there is: drawn with size class 0.
    return 0;
}

void OnLineTick::PlotPeak(float SoundPath, int16_t Size)
{
    // Relies on the position and swivel that ScanTick stored for this tick, so the indications of
    // one tick share one probe place.
    PeakPlace at = PlacePeak(geometry, SoundPath, m_at.p, m_at.d, m_cosSw, m_sinSw);
    m_window.scanRecord().record(at.along, at.cross, Size, tmpl::UnsavedScan::Indication, at.depth);
    vb::Variant args[] = {at.along, at.cross, at.depth, Size};
    com::invokeByRef(m_imaging, u"AddIndication", com::CallKind::Method, args);
}

void OnLineTick::PlotIndication(float EchoTime, float Level, int16_t& MaxLevel)
{
    // With time in microseconds and velocity in m/s, dividing by 2000 takes out the return trip
    // and gives millimetres: 20 at 3230 is a path of 32.3.
    const float path = float(double(EchoTime) * m_inst.USVelocity()->Value() / 2000);
    const int16_t size = insp::SizeClass(Level);
    MaxLevel = std::max<int16_t>(MaxLevel, int16_t(12 - size));
    PlotPeak(path, size);
}

// Sets the gates one at a time, then reads the trace and draws it. follow tells whether a gate
// still has to track the beam after the above-weld cases; with the root gate on that is the second
// gate.
void OnLineTick::AScanTick()
{
    const TickGeometry& g = geometry;
    m_at = readPosition();
    readSwivel(false);
    const float d = m_at.d, w = param(m_in.WeldWidth());
    const bool root = param(m_in.Root()) != 0;
    const float sinA = g.beam.sinAngle;
    bool follow = true;
    if (g.aboveWeld) {
        if (d < -w - g.xValueDisp) {
            m_inst.SetGate(0, g.gateTable[1], g.minWidth);
            follow = false;
        } else if (d < g.xValueDisp) {
            // From the surface to the far side of the weld, at most one leg and at least the least
            // width. For weld width 20 at 45 degrees, d = 5 would give 35.4 and is cut to 28.3; at
            // d = -30 the result is negative and the least width applies.
            const float width = std::max(std::min(insp::Quotient(double(w) + d, sinA), g.gateTable[2]), g.minWidth);
            m_inst.SetGate(0, 0, width);
            m_inst.AThreshold()->setValue(kThresholdA);
            if (root) {
                m_inst.SetGate(1, 0, width);
                m_inst.BThreshold()->setValue(kThresholdA);
            }
            follow = false;
        } else {
            m_inst.AThreshold()->setValue(kThresholdA);
            if (root) {
                // Gate A takes the fixed span here, and since follow stays true the block below
                // moves gate B.
                m_inst.SetGate(0, g.gateTable[1], g.last() - g.gateTable[1]);
                m_inst.BThreshold()->setValue(kThresholdB);
            }
        }
    }
    if (follow) {
        const int16_t gate = root ? 1 : 0;
        // Reached just when scanning beside the weld, as the above-weld cases with d below the X
        // value have cleared follow.
        if (g.xValueDisp > d) {
            m_inst.SetGate(gate, g.gateTable[1], g.minWidth);
        } else {
            const float p = insp::Quotient(d, sinA);
            if (p >= g.last()) {
                m_inst.SetGate(gate, g.last(), g.minWidth);
            } else {
                // Finds the leg whose end lies at or beyond p and cuts the gate there. For 20 mm,
                // 45 degrees, weld width 20 and d = 25, p is 35.4 and falls in leg 2; 35.4 + 28.3
                // passes the edge at 56.6, so the width is 21.2.
                for (int i = 2; i <= int(g.gateTable[10]); ++i) {
                    const float edge = g.gateTable[size_t(i)];
                    if (p <= edge) {
                        const float width = p + g.gateTable[0] <= edge ? g.gateTable[0] : edge - p;
                        m_inst.SetGate(gate, p, std::max(width, g.minWidth));
                        break;
                    }
                }
            }
        }
    }
    // 4, 5
    vb::Array<int16_t> a(0, drossel::kTrackingPoints - 1), b(0, drossel::kTrackingPoints - 1), c(0, drossel::kTrackingPoints - 1);
    m_inst.GetValues(a);
    // With the noise check off the flag is true, whereas noise in ScanTick stays false when no
    // noise level is set.
    bool flag = bool(m_pos.NoiseCheck()) ? bool(m_pos.NoiseDetected()) : true;
    // Read afresh after the trace, so the drawing uses the place the probe has reached by then and
    // not the one the gates were set for.
    const Position again = readPosition();
    const float angle = bool(m_pos.AngleEnabled()) ? float(m_pos.Angle()) : 0.0f;
    m_window.scanRecord().record(again.p, again.d - g.xValueDisp, tmpl::TraceClass(a.span()));
    vb::Variant args[] = {again.p, again.d - g.xValueDisp, angle, flag, a, b, c};
    com::invokeByRef(m_imaging, u"DrawIndication", com::CallKind::Method, args);
}

// Keeps the settings it is about to change for RawScanEnd, so the two must come in pairs: a second
// start without an end would keep the capture's own settings as the ones to restore.
void OnLineTick::RawScanStart(int16_t& Count, int16_t& Display, float& XValue)
{
    m_kept.displayDelay = m_inst.DisplayDelay()->Value();
    m_kept.range = m_inst.Range()->Value();
    m_inst.DisplayDelay()->setValue(m_inst.ProbeDelay()->Value());
    m_kept.measValue = m_inst.MeasValue()->Value();
    m_kept.bSwitch = m_inst.BSwitch()->Value();
    // Gate A's state is not kept, because RawScanEnd switches it on in any case.
    m_inst.ASwitch()->setValue(0);
    m_inst.BSwitch()->setValue(0);
    // TopRoot and BottomRoot exist on this module's Inspector alone; with another one the cast
    // gives null and both count as 0.
    auto* in = dynamic_cast<Inspector*>(&m_in);
    m_inst.Range()->setValue(RawScanRange(param(m_in.WeldThick()), param(m_in.SkipNo()), param(m_in.ProbeAngle()),
                                          geometry.aboveWeld, in ? param(in->TopRoot()) : 0,
                                          in ? param(in->BottomRoot()) : 0));
    vb::Array<int16_t> scratch(0, 400);
    // Read after the range has been changed, and just for its count; the values are dropped.
    Count = m_inst.GetValues(scratch);
    Display = insp::ToInteger(m_inst.Display()->Value());
    XValue = geometry.xValueDisp;
}

void OnLineTick::RawScanEnd()
{
    m_inst.DisplayDelay()->setValue(m_kept.displayDelay);
    m_inst.setAllowSmallZoom(vb::True);
    m_inst.Range()->setValue(m_kept.range);
    m_inst.ASwitch()->setValue(1);
    m_inst.BSwitch()->setValue(m_kept.bSwitch);
    m_inst.MeasValue()->setValue(m_kept.measValue);
    rawCapture = false;
    // stopperActive was left alone by the capture, so it still tells whether the stopper belongs
    // on the screen.
    if (geometry.aboveWeld && stopperActive)
        m_window.showStopper(true);
}

void OnLineTick::DacRequest(int16_t& CurveMode, std::span<int16_t> Data)
{
    const float mode = m_inst.DacMode()->Value();
    // Modes 0 and 2, or fewer than two points, make no curve: CurveMode becomes 0 and Data is left
    // untouched.
    if (mode == 0 || mode == 2 || m_inst.DacPoints()->Value() < 2) {
        CurveMode = 0;
        return;
    }
    vb::Array<int16_t> dac(0, drossel::kDacPoints - 1);
    m_inst.GetDacArray(dac);
    // Exactly the 400 points, never past the span the control gives.
    std::copy_n(dac.data(), std::min<size_t>(Data.size(), size_t(drossel::kDacPoints)), Data.data());
    CurveMode = insp::ToInteger(m_inst.DacCurve()->Value());
}

void OnLineTick::PointCountRequest(int32_t& Value)
{
    vb::Array<int16_t> scratch(0, 400);
    // The count goes out negated, 400 points as -400, and the values read are dropped.
    Value = -int32_t(m_inst.GetValues(scratch));
}

} // namespace calden06
