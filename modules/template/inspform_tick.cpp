// The acquisition tick of the on-line imaging window: where the probe stands,
// the gate over the part of the sound path that crosses the inspection zone,
// the echo (one peak or every peak) as points of the weld cross-section, and
// exactly one DrawIndication for the control.
#include "inspform.h"

#include "inspector.h"

#include <com/dispatch.h>
#include <instrument/interface/dravik36.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace tmpl {

namespace {

// Measurement numbers of the instrument the tick reads.
constexpr int16_t kMeasSoundPath = 2, kMeasAmplitude = 6, kMeasDacLevel = 18;
constexpr int kMaxPeaks = 13;

} // namespace

void InspForm::Fenwright1_ScanTick()
{
    Inspector& in = *m_inspector;
    insp::ProbePose& pose = m_tick.pose;
    const insp::Beam& beam = m_rec.beam;

    // 1: the legs.
    const float t = value(in.WeldThick());
    const int16_t maxLeg = insp::ToInteger(value(in.SkipNo()));
    const float startMin = insp::Quotient(m_rec.probeFront, beam.sinAngle);
    const float legWidth = insp::Quotient(t * beam.sinAngle, beam.cosAngle);
    const float legPath = insp::Quotient(t, beam.cosAngle);
    const int16_t gate = value(in.Root()) != 0 ? 1 : 0;

    // 2, 3: where the probe is; the noise alarm.
    const float inch = in.InchFactor();
    const float l = insp::Quotient(Veltimer->LCoordinate(), inch);
    const float x = insp::Quotient(Veltimer->XCoordinate(), inch);
    const float noiseLevel = value(in.NoiseLevel());
    if (noiseLevel > 0)
        m_tick.noiseFlag = Veltimer->NoiseDetected().value();
    if (noiseLevel > 0 && value(in.AlarmStatus()) > 0)
        in.SetAlarmSound(m_tick.noiseFlag ? 0 : -1);

    // 4: the side of the weld.
    float x1 = 0, x2 = 0;
    in.GetX1(x1);
    in.GetX2(x2);
    if (float(x1 - x) >= m_rec.probeFront) {
        pose.probeSide = true;
        pose.xDist = x1 - x;
    } else {
        pose.probeSide = false;
        if (float(x - x2) >= m_rec.probeFront) {
            pose.xDist = x - x2;
        } else {
            // Between the weld edges: nothing can be seen; the position stays.
            pose.xDist = -2 * m_rec.zoneLimit;
            readTrace();
            m_tick.level = -1;
            DrawDefects();
            return;
        }
    }

    // 5, 6: swivel and position along the weld.
    if (Veltimer->AngleEnabled()) {
        m_tick.swivelAngle = int16_t(Veltimer->Angle() + (pose.probeSide ? -45 : 45));
        m_tick.swivelRad = float(m_tick.swivelAngle * 3.14159 / 180);
    } else {
        m_tick.swivelAngle = 0;
        m_tick.swivelRad = 0;
    }
    pose.cosSwivel = std::cos(m_tick.swivelRad);
    pose.sinSwivel = std::sin(m_tick.swivelRad);
    float lZero = 0;
    in.GetLZero(lZero);
    pose.lPos = l - insp::Quotient(lZero, inch);

    // 7: the inspection zone in sound path, and the leg it starts in.
    const float haz = value(in.HeatAffectedZone());
    const float w = value(in.WeldWidth());
    const float zoneEnd = insp::Quotient(pose.xDist + w + haz, beam.sinAngle);
    float zoneStart = insp::Quotient(pose.xDist - haz, beam.sinAngle);
    int16_t leg = 1;
    if (zoneStart < startMin)
        zoneStart = startMin;
    else
        leg = int16_t(insp::ToInteger(vb::Int(double(insp::Quotient(pose.xDist, legWidth)))) + 1);

    // 8: beyond the inspected legs the gate waits at the probe front.
    if (leg > maxLeg) {
        m_dravik->SetGate(gate, m_rec.idleGateStart, m_rec.idleGateWidth);
        readTrace();
        m_tick.level = -1;
        DrawDefects();
        return;
    }

    // 9: the gate over the zone within this leg, and the echoes in it.
    const float gateEnd = std::min(leg * legPath, zoneEnd);
    m_dravik->SetGate(gate, zoneStart, gateEnd - zoneStart);
    if (value(in.MultiEcho()) == 0) {
        float path = 0;
        int16_t size = 0;
        const int32_t status1 = m_dravik->GetMeasurement(kMeasSoundPath, path);
        const int32_t status2 = GetEchoLevel(size);
        if (status1 != 0 || status2 != 0) {
            m_tick.level = -1;
        } else {
            PlotPeak(path, size, path);
            m_tick.level = float(12 - size);
        }
    } else {
        // Multi-echo searches gate A, also where the root option moved the tick's gate to B.
        m_tick.level = -1;
        const int16_t found = m_dravik->FindAllPeaks(0, m_rec.dacNormalised ? -1 : 0, 1, m_peaks);
        const int count = std::clamp<int>(found, 0, std::min(kMaxPeaks, m_peaks.count() / 2));
        const int32_t first = m_peaks.lbound();
        for (int i = 1; i <= count; ++i)
            PlotIndication(m_peaks(first + 2 * i - 2), m_peaks(first + 2 * i - 1), m_tick.level);
    }
    readTrace();
    DrawDefects();
}

int32_t InspForm::GetEchoLevel(int16_t& Size)
{
    float amplitude = 0;
    const int32_t status = m_dravik->GetMeasurement(kMeasAmplitude, amplitude);
    if (status == 2) {
        // An echo above the screen: the top class, reported as not measured.
        Size = 0;
        return status;
    }
    if (status != 0)
        return status;
    if (std::fabs(m_dravik->AThreshold()->Value()) >= amplitude)
        return -1;
    float dB = 0;
    const int16_t dacMode = insp::ToInteger(m_dravik->DacMode()->Value());
    if ((dacMode == 1 || dacMode == 4) && m_dravik->MeasValue()->Value() == 18) {
        const int32_t status18 = m_dravik->GetMeasurement(kMeasDacLevel, dB);
        if (status18 != 0)
            return status18;
    } else {
        dB = insp::LevelAgainstHalfScreen(amplitude);
    }
    Size = insp::SizeClass(dB);
    return 0;
}

void InspForm::PlotIndication(float EchoTime, float Level, float& MaxLevel)
{
    const float s = m_dravik->USVelocity()->Value() * EchoTime / 2000;
    const insp::EchoPoint p = insp::PlaceEcho(s, m_rec.beam, m_tick.pose, value(m_inspector->WeldThick()),
                                              value(m_inspector->WeldWidth()));
    const int16_t size = insp::SizeClass(Level);
    if (12 - size > MaxLevel)
        MaxLevel = float(12 - size);
    plotScanPoint(u"GetScanPoint", p.l, p.x, p.depth, size);
}

void InspForm::PlotPeak(float SoundPath, int16_t Size, float SoundPath2)
{
    (void)SoundPath2;
    const insp::EchoPoint p = insp::PlaceEcho(SoundPath, m_rec.beam, m_tick.pose, value(m_inspector->WeldThick()),
                                              value(m_inspector->WeldWidth()));
    plotScanPoint(u"GetScanPoint", p.l, p.x, p.depth, Size);
}

void InspForm::readTrace()
{
    if (m_aScan.count() != 401 || m_aScan.lbound() != 0)
        m_aScan.redim(0, 400);
    const int16_t n = m_dravik->GetValues(m_aScan);
    // The control gets the points the instrument delivered, never more than the array holds.
    m_aScanPoints = int16_t(std::clamp<int>(n, 0, m_aScan.count()));
    if (m_trace.count() != m_aScanPoints)
        m_trace.redim(0, m_aScanPoints - 1);
    std::copy_n(m_aScan.data(), m_aScanPoints, m_trace.data());
}

void InspForm::DrawDefects()
{
    float d = m_tick.pose.xDist - m_rec.probeFront;
    if (d == 0)
        d = 0.0001f;
    m_tick.pose.xDist = m_tick.pose.probeSide ? d : -d;
    recordTick(m_tick.pose.lPos, m_tick.pose.xDist, m_tick.level);
    // The trace goes to the control and comes back without a copy (the next
    // tick reads it anew); what the control leaves in the numbers is dropped.
    vb::Variant args[] = {m_tick.pose.lPos, m_tick.pose.xDist, float(std::abs(m_tick.swivelAngle)),
                          m_tick.noiseFlag, std::move(m_trace), insp::ToInteger(m_tick.level),
                          float(m_tick.swivelAngle)};
    struct TakeBack {
        vb::Variant& from;
        vb::Array<int16_t>& to;
        ~TakeBack()
        {
            if (dynamic_cast<const vb::ArrayHolderOf<int16_t>*>(from.arrayHolder()))
                to = from.takeArray<int16_t>();
        }
    } takeBack{args[4], m_trace};
    fenwrightByRef(u"DrawIndication", args);
}

void InspForm::Fenwright1_GainShift(int16_t& Value)
{
    if (m_scratch.count() != 401 || m_scratch.lbound() != 0)
        m_scratch.redim(0, 400);
    Value = int16_t(-m_dravik->GetValues(m_scratch));
}

} // namespace tmpl
