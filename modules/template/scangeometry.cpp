/*
 * Clamps the inspection parameters to a unit's ranges, copies them as rounded floats, steps those
 * copies and writes them back. TakeOver has to run first, because it sets the ranges, steps and
 * decimals that the stepping reads. Three values are coupled: the pipe radius caps the weld
 * thickness, the thickness is a floor for the radius, and the radius gives the upper bound of the
 * weld length, which StepPipe and Recap enforce.
 */
#include "scangeometry.h"

#include "inspform_geometry.h"
#include "paramset.h"

#include <vb/numtext.h>
#include <vb/rounding.h>

#include <algorithm>
#include <cmath>

namespace tmpl {

namespace {

float singleOf(const InspParam* p)
{
    return p ? p->single() : 0.0f;
}

} // namespace

float SteppedWithin(float value, bool up, float step, float lowest, float highest)
{
    // With highest 20, going up by 2 from 19 gives 20, while 25 going down by 2 gives 23 and so
    // walks back in.
    const float v = up ? value + step : value - step;
    if (up && v > highest)
        return highest;
    if (!up && v < lowest)
        return lowest;
    return v;
}

void BringWithin(InspParam* param, float lowest, float highest)
{
    if (!param)
        return;
    if (param->single() < lowest)
        param->setValue(vb::Variant(lowest));
    else if (param->single() > highest)
        param->setValue(vb::Variant(highest));
}

void ScanGeometry::SetRanges(bool inches)
{
    m_inches = inches;
    if (inches) {
        m_siMin = 0.05f, m_siMax = 1;
        m_weldMin = 0.2f, m_weldMax = 12;
        m_wlMin = 4;
        // Coarse to fine, indexed by the setup step. m_wlMax is not set here because it follows
        // the pipe radius.
        m_siSteps = {0.2f, 0.1f, 0.05f};
        m_weldSteps = {1, 0.2f, 0.05f};
        m_wlSteps = {1, 0.2f, 0.05f};
        m_radiusSteps = {1, 0.2f, 0.05f};
    } else {
        m_siMin = 1, m_siMax = 20;
        m_weldMin = 5, m_weldMax = 300;
        m_wlMin = 100;
        m_siSteps = {5, 2, 1};
        m_weldSteps = {10, 5, 1};
        m_wlSteps = {100, 10, 1};
        m_radiusSteps = {10, 5, 1};
    }
}

void ScanGeometry::TakeOver(ParamSet& params, bool inches)
{
    auto bound = [inches](float mm, float in) { return inches ? in : mm; };
    // These literals repeat the ranges of SetRanges, WeldLengthCap and StepPipe and have to change
    // together with them.
    BringWithin(params.ScanIndex(), bound(1, 0.05f), bound(20, 1));
    BringWithin(params.WeldThick(), bound(5, 0.2f), bound(300, 12));
    BringWithin(params.WeldWidth(), bound(5, 0.2f), bound(300, 12));
    BringWithin(params.WeldLength(), bound(100, 4), bound(500, 20));
    BringWithin(params.PipeRadius(), bound(200, 8), bound(2000, 80));

    SetRanges(inches);
    // Rounded reads m_decimals, so it has to be set before the values below are taken: 12.4 mm
    // becomes 12, 0.254 in becomes 0.25.
    m_decimals = inches ? 2 : 0;
    m_scanIndex = Rounded(singleOf(params.ScanIndex()));
    m_weldThick = Rounded(singleOf(params.WeldThick()));
    m_weldWidth = Rounded(singleOf(params.WeldWidth()));
    m_weldLength = Rounded(singleOf(params.WeldLength()));
    m_pipeRadius = Rounded(singleOf(params.PipeRadius()));
    // Not capped yet: the first paint does that.
    m_wlMax = WeldLengthBound(m_pipeRadius);

    if (InspParam* legs = params.SkipNo()) {
        if (legs->integer() < 1)
            legs->setValue(vb::Variant(int16_t(1)));
        if (legs->integer() > 4)
            legs->setValue(vb::Variant(int16_t(4)));
        m_skipNo = legs->integer();
    }
}

float ScanGeometry::Rounded(float v) const
{
    return vb::Round(v, m_decimals);
}

float ScanGeometry::WeldLengthBound(float radius) const
{
    // A radius of 200 mm gives 209.4: the millimetre bound keeps one decimal although stepped
    // lengths are rounded to whole millimetres.
    return float(vb::Round(double(radius) * 3.1415 / 3, m_inches ? 2 : 1));
}

void ScanGeometry::Step(float& value, bool up, float step, float lowest, float highest) const
{
    // Rounding after each step keeps float error from piling up over repeated steps of 0.05 in.
    value = Rounded(SteppedWithin(value, up, step, lowest, highest));
}

void ScanGeometry::StepScanIndex(bool up, int setupStep)
{
    // setupStep indexes a three-entry array directly, here and in the steps below that take it, so
    // it must be 0, 1 or 2.
    Step(m_scanIndex, up, m_siSteps[size_t(setupStep)], m_siMin, m_siMax);
}

void ScanGeometry::StepWeldWidth(bool up, int setupStep)
{
    Step(m_weldWidth, up, m_weldSteps[size_t(setupStep)], m_weldMin, m_weldMax);
}

void ScanGeometry::StepWeldLength(bool up, int setupStep)
{
    Step(m_weldLength, up, m_wlSteps[size_t(setupStep)], m_wlMin, m_wlMax);
}

void ScanGeometry::StepWeldThickDown(int setupStep)
{
    Step(m_weldThick, false, m_weldSteps[size_t(setupStep)], m_weldMin, m_weldMax);
}

ScanGeometry::StepResult ScanGeometry::StepWeldThickUp(int setupStep)
{
    // A radius of 200 mm limits the thickness to 200, one of 2000 mm to 300. The exact comparison
    // works because Step stores the limit itself once it is reached.
    const float limit = std::min(m_pipeRadius, m_weldMax);
    if (m_weldThick == limit)
        return StepResult::AtLimit;
    // A thickness above the limit (thickness and radius are taken over
    // independently) comes down to it.
    Step(m_weldThick, true, m_weldSteps[size_t(setupStep)], m_weldMin, limit);
    return StepResult::Changed;
}

void ScanGeometry::StepLegs(bool up)
{
    m_skipNo = std::round(SteppedWithin(m_skipNo, up, 1, 1, 4));
}

ScanGeometry::StepResult ScanGeometry::StepPipe(bool up, int setupStep)
{
    const float step = m_radiusSteps[size_t(setupStep)];
    auto cut = [this](float r) { return m_inches ? vb::Round(r, 2) : vb::Int(r); };
    float radius = 0;
    if (up) {
        const float highest = m_inches ? 80.0f : 2000.0f;
        if (m_pipeRadius == highest)
            return StepResult::AtLimit;
        radius = cut(m_pipeRadius + step);
        if (radius >= highest)
            radius = highest;
    } else {
        const float least = m_inches ? 8.0f : 200.0f;
        const float lowest = m_weldThick > least ? m_weldThick : least;
        if (m_pipeRadius == lowest)
            return StepResult::AtLimit;
        // A radius below the thickness is raised to it.
        radius = cut(m_pipeRadius - step);
        if (radius <= lowest)
            radius = lowest;
    }
    // Taken from the new radius before the length is compared: 480 mm gives 502.6, capped to 500.
    // A larger bound does not lengthen the weld.
    m_wlMax = std::min(WeldLengthBound(radius), WeldLengthCap());
    m_pipeRadius = radius;
    if (m_weldLength >= m_wlMax)
        m_weldLength = m_wlMax;
    return StepResult::Changed;
}

void ScanGeometry::Recap()
{
    const float cap = std::min(WeldLengthBound(m_pipeRadius), WeldLengthCap());
    if (m_wlMax >= cap)
        m_wlMax = cap;
    if (m_weldLength >= m_wlMax)
        m_weldLength = m_wlMax;
    // The minimum is applied last and so wins should the bound lie below it.
    if (m_weldLength <= m_wlMin)
        m_weldLength = m_wlMin;
}

bool ScanGeometry::CheckSkip(int16_t angle, float xValue, float inchFactor, float velocity, bool aboveWeld) const
{
    // In singles, as the page computes it.
    const float a = float(angle) * 3.1415926f / 180.0f;
    const float n = m_skipNo;
    const float T = m_weldThick;
    const float F = inchFactor;
    if (F <= 0 || velocity <= 0)
        return false; // no distance and no time can be told
    const float reach = n * T * std::tan(a);
    // Multiplying by F turns module units into the millimetres of xValue. With 1 leg, T 20, 60
    // degrees, X-value 12 and F 1, the reach is 34.6 and D is 22.6.
    const float D = F * (aboveWeld ? reach + m_weldWidth : reach - xValue / F);
    // 2000 / velocity is the time in microseconds for one unit there and back; dividing by cos(a)
    // gives the slanted path, and 1.1 lengthens it by a tenth. The same example at 3200 m/s gives
    // 27.5.
    const float t = n * 1.1f * T * (2000.0f / velocity) / std::cos(a);
    return D > 10 && t < 3100 && D >= 2 * m_scanIndex * F;
}

float ScanGeometry::HeatAffectedZoneWidth(float weldThick, bool inches)
{
    return insp::HazForThickness(weldThick, !inches);
}

void ScanGeometry::WriteBack(ParamSet& params, bool heatAffectedZone) const
{
    auto put = [](InspParam* p, float v) {
        if (p)
            p->setValue(vb::Variant(v));
    };
    put(params.ScanIndex(), m_scanIndex);
    put(params.SkipNo(), m_skipNo);
    put(params.WeldThick(), m_weldThick);
    put(params.WeldWidth(), m_weldWidth);
    put(params.WeldLength(), m_weldLength);
    put(params.PipeRadius(), m_pipeRadius);
    // Reads the thickness back from params, so it has to follow the WeldThick write above; a
    // missing parameter counts as 0.
    put(params.HeatAffectedZone(),
        heatAffectedZone ? HeatAffectedZoneWidth(singleOf(params.WeldThick()), m_inches) : 0.0f);
}

QString ScanGeometry::ValueText(float value, const QString& unit) const
{
    return vb::CStr(Rounded(value)) + u' ' + unit;
}

QString ScanGeometry::DiameterText(const QString& unit) const
{
    return ValueText(2 * m_pipeRadius, unit);
}

QString ScanGeometry::SkipText() const
{
    // Two legs make one skip, so 3 legs give 1.5.
    return vb::CStr(vb::Round(m_skipNo / 2, 1));
}

} // namespace tmpl
