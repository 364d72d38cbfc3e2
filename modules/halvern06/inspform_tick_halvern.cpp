// The transverse-scan acquisition tick: the noise alarm, the probe's place
// over the weld and its swivel from the position control, the gate A echo
// placed in the plate, and the probe's place handed to the control on every
// tick, echo or not.
#include "inspform_halvern.h"

#include <inspector.h>
#include <inspform_geometry.h>

#include <com/dispatch.h>
#include <instrument/interface/dravik36.h>

namespace halvern06 {

namespace tinsp = tmpl::insp;

namespace {

constexpr int16_t kMeasSoundPath = 2;

} // namespace

void InspForm::Ommel1_ScanTick()
{
    tmpl::Inspector& in = *m_inspector;

    // 1: the noise alarm sounds while the position control hears no noise.
    bool noise = false;
    const float noiseLevel = value(in.NoiseLevel());
    if (noiseLevel > 0)
        noise = bool(Veltimer->NoiseDetected());
    if (noiseLevel > 0 && value(in.AlarmStatus()) > 0)
        in.SetAlarmSound(noise ? 0 : -1);

    // 2 - 4: where the probe stands.
    const float inch = in.InchFactor();
    const float l = tinsp::Quotient(Veltimer->LCoordinate(), inch);
    const float x = tinsp::Quotient(Veltimer->XCoordinate(), inch);
    const int16_t a = Veltimer->Angle();
    float x1 = 0, x2 = 0, lZero = 0;
    in.GetX1(x1);
    in.GetX2(x2);
    in.GetLZero(lZero);
    m_pose = insp::PoseOf(l, x, a, scanDirection(), x1, x2, lZero);

    // 5, 6: the gate echo.
    float path = 0;
    int16_t levelIndex = 0;
    const int32_t status = m_dravik->GetMeasurement(kMeasSoundPath, path);
    const int32_t level = GetEchoLevel(levelIndex);
    if (status == 0 && level == 0)
        PlotEcho(path, levelIndex);

    // 7: the probe's place, every tick.
    recordTick(m_pose.lRel, m_pose.xRel, float(levelIndex));
    vb::Variant args[] = {m_pose.lRel, m_pose.xRel, m_pose.swivel, noise};
    com::invokeByRef(m_fenwright, u"DrawIndication", com::CallKind::Method, args);
}

void InspForm::PlotEcho(float Path, int16_t LevelIndex)
{
    const auto echo = insp::PlaceEcho(Path, m_cosProbe, m_sinProbe, value(m_inspector->WeldThick()), m_pose,
                                      scanDirection());
    if (!echo)
        return;
    plotScanPoint(u"GetScanPoint", echo->l, echo->x, echo->depth, LevelIndex);
}

} // namespace halvern06
