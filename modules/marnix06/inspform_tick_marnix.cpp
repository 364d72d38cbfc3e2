// The long-weld acquisition tick: the probe's zone from the weld geometry,
// gate A over the part of the sound path that crosses the weld (never before
// the beam leaves the probe's front), the gate echo or every echo placed in
// the curved wall, and exactly one drawing for the control per tick.
#include "inspform_marnix.h"

#include "marnix.h"
#include "weldgeometry.h"

#include <instrument/interface/dravik36.h>

#include <inspector.h>


#include <algorithm>
#include <cmath>

namespace marnix06 {

namespace insp = tmpl::insp;

namespace {

constexpr int16_t kMeasSoundPath = 2;
constexpr int kMaxPeaks = 13;

} // namespace

void InspForm::Fenwright1_ScanTick()
{
    tmpl::Inspector& in = *m_inspector;
    WeldGeometry& g = geometry();
    Marnix06Context& context = marnixContext(module());

    // 1: where the probe is.
    const float inch = in.InchFactor();
    float lZero = 0;
    in.GetLZero(lZero);
    m_lw.L = insp::Quotient(Veltimer->LCoordinate() - lZero, inch);
    m_lw.X = insp::Quotient(Veltimer->XCoordinate(), inch);
    const float X = m_lw.X;

    // 2: the noise alarm.
    const float noiseLevel = value(in.NoiseLevel());
    if (noiseLevel > 0)
        m_lw.noiseFlag = Veltimer->NoiseDetected().value();
    if (noiseLevel > 0 && value(in.AlarmStatus()) > 0)
        in.SetAlarmSound(m_lw.noiseFlag ? 0 : -1);

    // 3 - 5: the zone and the gate over the weld.
    auto outside = [&] {
        // 9: nothing to see; the gate and the swivel angle stay as they were.
        m_lw.zoneDistance = -2 * (g.Zone1Start() - g.Zone1End());
        readTrace();
        m_lw.classValue = -1;
        DrawDefects();
    };
    float z = 0;
    if (X < g.Zone1Start()) {
        context.WeldSide = true;
        z = g.Zone1Start();
    } else {
        context.WeldSide = false;
        if (!(X > g.Zone2Start()))
            return outside();
        z = g.Zone2Start();
    }
    m_lw.zoneDistance = z - X;
    float start = 0, width = 0;
    if (!g.CalcGate(X, start, width))
        return outside();
    if (start < m_lw.gateMinimum) {
        width -= m_lw.gateMinimum - start;
        start = m_lw.gateMinimum;
    }
    m_dravik->SetGate(0, start, width);

    // 6: the swivel, corrected by the side of the weld.
    if (Veltimer->AngleEnabled())
        m_lw.swivelAngle = int16_t(Veltimer->Angle() + (context.WeldSide ? -45 : 45));
    else
        m_lw.swivelAngle = 0;

    // 7, 8: the gate echo or every echo of the gate.
    if (value(in.MultiEcho()) == 0) {
        float path = 0;
        int16_t k = 0;
        const int32_t s1 = m_dravik->GetMeasurement(kMeasSoundPath, path);
        const int32_t s2 = GetEchoLevel(k);
        if (s1 != 0 || s2 != 0) {
            m_lw.classValue = -1;
        } else {
            PlotPeak(path, k);
            m_lw.classValue = float(12 - k);
        }
    } else {
        // The array holds 13 pairs; a larger count is not believed.
        if (m_peaks.count() != 2 * kMaxPeaks || m_peaks.lbound() != 0)
            m_peaks.redim(0, 2 * kMaxPeaks - 1);
        const int16_t n = m_dravik->FindAllPeaks(0, m_rec.dacNormalised ? -1 : 0, 1, m_peaks);
        const int count = std::clamp<int>(n, 0, kMaxPeaks);
        m_lw.classValue = -1;
        for (int i = 1; i <= count; ++i)
            PlotIndication(m_peaks(2 * i - 2), m_peaks(2 * i - 1), m_lw.classValue);
    }
    readTrace();
    DrawDefects();
}

void InspForm::PlotIndication(float EchoTime, float Level, float& ClassValue)
{
    const float s = m_dravik->USVelocity()->Value() * EchoTime / 2000;
    float position = 0, depth = 0;
    if (!geometry().GetDefectPos(m_lw.X, s, position, depth))
        return;
    const int16_t k = insp::SizeClass(Level);
    if (12 - k > ClassValue)
        ClassValue = float(12 - k);
    plotScanPoint(u"AddScanPoint", m_lw.L, position, depth, k);
}

void InspForm::PlotPeak(float SoundPath, int16_t SizeClass)
{
    float position = 0, depth = 0;
    if (!geometry().GetDefectPos(m_lw.X, SoundPath, position, depth))
        return;
    plotScanPoint(u"AddScanPoint", m_lw.L, position, depth, SizeClass);
}

void InspForm::DrawDefects()
{
    // The trace as the instrument returned it (readTrace), read during the call.
    recordTick(m_lw.L, m_lw.zoneDistance, m_lw.classValue);
    fenwright(u"DrawIndication", {m_lw.L, m_lw.zoneDistance, float(std::abs(m_lw.swivelAngle)), m_lw.noiseFlag, m_trace,
                                  insp::ToInteger(m_lw.classValue), float(m_lw.swivelAngle)});
}

} // namespace marnix06
