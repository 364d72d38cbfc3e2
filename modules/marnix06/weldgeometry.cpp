/*
 * Works out how the beam meets the weld and where the microphones must stand. SetGeometry derives
 * the angle and sound path of one skip leg and, through NewWeldPosSetup, the required microphone
 * positions. ConfirmMicrophones adopts these, and SetWeldPos then turns two edge readings into
 * edge angles and zones. CalcScanParams widens the zones; CalcGate and GetDefectPos read them
 * through zoneOf and legAt, so they depend on the earlier steps having run. Results are kept as
 * floats in members, while the sums in between are done in double.
 */
#include "weldgeometry.h"

#include "marnix.h"

#include <com/error.h>
#include <vb/error.h>
#include <vb/rounding.h>

#include <cmath>

namespace marnix06 {

namespace {

// As the geometry has always computed it, not the full value of pi.
constexpr double kPi = 3.1415926;

} // namespace

// Only a reference is kept, so the context must outlive this object.
WeldGeometry::WeldGeometry(const Marnix06Context& context) : m_context(context) {}

bool WeldGeometry::millimetres() const
{
    // Any other unit text, an empty one included, selects the inch limits and offsets.
    return m_context.UnitText == u"mm";
}

double WeldGeometry::unitFactor() const
{
    return m_geoInchFactor != 0 ? double(m_geoInchFactor) : 1.0;
}

double WeldGeometry::heightInUnit() const
{
    // The radius is in the current unit, so the height must be converted before the two are added:
    // 254 mm with a factor of 25.4 gives 10.
    return m_micHeight / unitFactor();
}

void WeldGeometry::ArcSin(double x, double& result)
{
    // The formula divides by zero at |x| = 1, where the angle is a right one.
    if (x >= 1)
        result = kPi / 2;
    else if (x <= -1)
        result = -kPi / 2;
    else
        result = std::atan(x / std::sqrt(1 - x * x));
}

vb::Variant WeldGeometry::Basis() const
{
    return vb::Variant(float(m_leftMic + m_rightMic + (millimetres() ? 200.0 : 8.0)));
}

int16_t WeldGeometry::maxThick() const
{
    return vb::CInt(double(m_maxThick));
}

void WeldGeometry::SetGeometry(float WeldLength, float WeldWidth, float Thickness, float Diameter,
                               int16_t ProbeAngle, int16_t SkipNumber, float MicHeight, float HAZ)
{
    m_weldLength = WeldLength;
    m_weldWidth = WeldWidth;
    m_weldThick = Thickness;
    m_diameter = Diameter;
    m_micHeight = MicHeight;
    m_probeAngle = ProbeAngle;
    m_skipNumber = SkipNumber;
    m_hazWidth = HAZ;
    m_radius = Diameter / 2;

    m_probeAngleRad = float(ProbeAngle / 180.0 * kPi);
    const double sinBeta = std::sin(double(m_probeAngleRad));
    // The radius divides the weld width and sin beta divides the leg path below. The inputs are
    // already stored when this throws.
    if (m_radius == 0 || sinBeta == 0)
        throw com::Error(vb::errDivisionByZero);
    m_maxThick = float((1 - sinBeta) * m_radius);
    m_weldAngle = float(m_weldWidth / double(m_radius));

    double gamma = 0;
    double thickness = 0;
    // Up to the limit, R - thickness is at least R sin(beta), which keeps the ArcSin argument
    // below at 1 or less.
    if (m_weldThick > m_maxThick) {
        // The beam passes above the inner surface: one leg, ending where it
        // touches the circle of radius R sin(beta).
        m_skipNumber = 1;
        gamma = kPi / 2;
        thickness = m_maxThick;
    } else {
        // The sine rule in the triangle of pipe centre, probe and inner surface. Diameter 200,
        // angle 30 and thickness 20 give 50 / 80 = 0.625, so gamma is about 38.7 degrees, the leg
        // angle 8.7 degrees and the leg path about 24.
        ArcSin(m_radius * sinBeta / (double(m_radius) - m_weldThick), gamma);
        thickness = m_weldThick;
    }
    m_legAngle = float(gamma - m_probeAngleRad);
    m_legPath = float((m_radius - thickness) * std::sin(double(m_legAngle)) / sinBeta);
    NewWeldPosSetup();
}

float WeldGeometry::RequiredPosition(float m, bool millimetres)
{
    double v = m;
    if (millimetres) {
        // 237.2 rounds to 237, is raised to 240 and gives 140 after the arm offset.
        if (std::fmod(vb::Round(v), 10.0) != 0)
            v = std::floor(v / 10) * 10 + 10;
        v -= 100;
        if (v < 10)
            v = 10;
    } else {
        const double q = std::floor(v / 0.25) * 0.25;
        // Within 0.01 above a quarter inch the lower quarter is kept: 9.255 gives 9.25, but 9.30
        // gives 9.5, before the 4 inches come off.
        v = std::fabs(q - v) < 0.01 ? q : q + 0.25;
        v -= 4;
        if (v < 0.5)
            v = 0.5;
    }
    return float(v);
}

void WeldGeometry::NewWeldPosSetup()
{
    // A confirmation or weld position from before no longer fits the new requirement, so both have
    // to be made again.
    m_weldPositionSet = vb::False;
    m_microphonesSet = vb::False;
    m_geometryOK = vb::True;
    // The horizontal distance, at the microphones' height, of the farthest
    // point the beam reaches beside the weld's centre line.
    const double reach = m_skipNumber * double(m_legAngle) + m_weldAngle / 2.0;
    const float m = float((heightInUnit() + m_radius) * std::tan(reach));
    m_leftMicReq = RequiredPosition(m, millimetres());
    m_rightMicReq = RequiredPosition(m, millimetres());
    const float larger = std::max(m_leftMicReq, m_rightMicReq);
    m_leftMicReq = larger;
    m_rightMicReq = larger;
}

void WeldGeometry::ConfirmMicrophones()
{
    if (!m_geometryOK)
        return;
    m_leftMic = m_leftMicReq;
    m_rightMic = m_rightMicReq;
    const double arm = millimetres() ? 100 : 4;
    // This is the full angle between the two microphones seen from the pipe's centre; SetWeldPos
    // works with half of it. The left side is enough because both required positions are equal.
    m_micAngle = float(2 * std::atan((m_leftMic + arm) / (heightInUnit() + m_radius)));
    m_microphonesSet = vb::True;
}

int16_t WeldGeometry::SetWeldPos(float X1, float X2)
{
    if (m_radius == 0)
        throw com::Error(vb::errDivisionByZero);
    // The edges lie m_xValue inside the two readings, so it is added on the left and subtracted on
    // the right.
    m_edge1Angle = float((double(X1) + m_xValue) / m_radius);
    m_edge2Angle = float((double(X2) - m_xValue) / m_radius);
    const bool mm = millimetres();
    // Compares the arc between the edges with the weld width. Results 1 and 2 leave the zones and
    // m_weldPositionSet as they were.
    if (std::fabs(double(m_radius) * (double(m_edge2Angle) - m_edge1Angle) - m_weldWidth) > (mm ? 10 : 0.5))
        return 1;

    const double arm = mm ? 100 : 4;
    const double refused = mm ? 160 : 6, highest = mm ? 140 : 5, lowest = mm ? 10 : 0.5;
    // The microphone position (after the arm offset) the weld position needs;
    // false when the arm cannot reach it.
    auto position = [&](double angle, float& d) {
        d = float((heightInUnit() + m_radius) * std::tan(angle) - arm);
        if (d > refused)
            return false;
        // Between highest and refused the position is held at the limit instead of refused: 150 mm
        // becomes 140, while 161 mm fails.
        if (d > highest)
            d = float(highest);
        else if (d < lowest)
            d = float(lowest);
        return true;
    };
    const double legs = m_skipNumber * double(m_legAngle);
    float dL = 0, dR = 0;
    // Half the microphone angle is the middle of the base, so the difference is the edge's angle
    // from the middle, and the legs add the probe's farthest travel.
    if (!position(legs + m_micAngle / 2.0 - m_edge1Angle, dL))
        return 2;
    if (!position(legs + m_edge2Angle - m_micAngle / 2.0, dR))
        return 2;
    const double moved = mm ? 20 : 1;
    if (std::fabs(double(dL) - m_leftMic) > moved || std::fabs(double(dR) - m_rightMic) > moved)
        return 2;

    m_weldPositionSet = vb::True;
    m_zone1End = float((double(m_edge1Angle) - legs) * m_radius);
    // Undoes the shift above and so gives back X1; zone 2 likewise starts at X2.
    m_zone1Start = float(double(m_edge1Angle) * m_radius - m_xValue);
    m_zone2End = float((double(m_edge2Angle) + legs) * m_radius);
    m_zone2Start = float(double(m_edge2Angle) * m_radius + m_xValue);
    return 0;
}

void WeldGeometry::CalcScanParams2()
{
    // Replaces the width passed to SetGeometry in either case.
    if (m_useHAZ) {
        // A third of the wall, 10 to 30 millimetres, in the current unit.
        const double f = unitFactor();
        double mmWidth = m_weldThick / 3.0 * f;
        if (mmWidth < 10)
            mmWidth = 10;
        if (mmWidth > 30)
            mmWidth = 30;
        // The limits apply in millimetres, then the width goes back to the unit: a 0.75 inch wall
        // gives 6.35 mm, raised to 10, stored as about 0.39 inch.
        m_hazWidth = float(mmWidth / f);
    } else {
        m_hazWidth = 0;
    }
}

void WeldGeometry::CalcScanParams()
{
    // Has to come first, as the zone ends below use the new width.
    CalcScanParams2();
    const double h = m_hazWidth;
    const double legs = m_skipNumber * double(m_legAngle);
    m_zone1End = float((m_edge1Angle - legs) * m_radius - h);
    m_zone1Start = float(double(m_edge1Angle) * m_radius - m_xValue);
    m_zone2End = float(h + m_radius * (legs + m_edge2Angle));
    m_zone2Start = float(m_xValue + double(m_radius) * m_edge2Angle);
    // The path of all legs plus a tenth: two legs of 24 give 52.8.
    m_range = float(m_skipNumber * double(m_legPath) * 1.1);
}

int WeldGeometry::zoneOf(float X, double& d) const
{
    if (X < m_zone1End || X > m_zone2End)
        return 0;
    if (m_radius == 0)
        throw com::Error(vb::errDivisionByZero);
    const double a = double(X) / m_radius;
    // d grows away from the weld in both zones. Between the two starts the probe is over the weld,
    // and d is left unset.
    if (X < m_zone1Start) {
        d = m_edge1Angle - a;
        return 1;
    }
    if (X > m_zone2Start) {
        d = a - m_edge2Angle;
        return 2;
    }
    return 0;
}

bool WeldGeometry::legAt(double d, int& leg, double& into) const
{
    const double phi = m_legAngle;
    if (phi <= 0)
        return false;
    // Legs count from 0: d = 0.35 with a leg angle of 0.15 is leg 2, 0.05 into it, and needs a
    // skip number of at least 3.
    const double legs = std::floor(d / phi);
    if (legs + 1 > m_skipNumber)
        return false;
    leg = int(legs);
    into = d - leg * phi;
    return true;
}

vb::Bool WeldGeometry::CalcGate(float X, float& GateStart, float& GateWidth) const
{
    double d = 0;
    if (zoneOf(X, d) == 0)
        return vb::False;
    // The beam has to reach the outer border of the heat-affected zone.
    if (m_useHAZ)
        d -= m_hazWidth / double(m_radius);
    const double phi = m_legAngle;
    int e = 0;
    double h = 0;
    if (!legAt(d, e, h))
        return vb::False;
    const double beta = m_probeAngleRad;
    // The sound path left in the leg after the border.
    const double b = e % 2 == 0 ? m_legPath - m_radius * std::sin(h) / std::sin(h + beta)
                                : m_radius * std::sin(phi - h) / std::sin(beta + phi - h);
    GateWidth = float(b);
    // The gate ends where the leg ends: with a leg path of 24, leg 1 and b = 10 it starts at 38
    // and ends at 48.
    GateStart = float((e + 1) * double(m_legPath) - b);
    return vb::True;
}

vb::Bool WeldGeometry::GetDefectPos(float X, float SoundPath, float& Position, float& Depth) const
{
    double d = 0;
    const int zone = zoneOf(X, d);
    if (zone == 0)
        return vb::False;
    const double phi = m_legAngle;
    int e = 0;
    double f = 0;
    if (!legAt(d, e, f))
        return vb::False;
    const double R = m_radius;
    const double P = m_legPath;
    const double beta = m_probeAngleRad;
    // Even legs run from the outer surface, odd ones back to it.
    const double l = e % 2 == 0 ? SoundPath - e * P : P - (SoundPath - e * P);
    // The cosine rule gives the echo's distance from the pipe's centre; l is measured from the
    // leg's end on the outer surface.
    const double r = std::sqrt(R * R + l * l - 2 * R * l * std::cos(beta));
    Depth = float(R - r);
    double c = 0;
    ArcSin(l * std::sin(beta) / r, c);
    const double g = e % 2 == 0 ? c : phi - c;
    // g - f is the angle from the weld edge to the echo, as the heat-affected zone is not taken
    // off d here. Zone 1 looks from the left edge, so its arc is subtracted from the weld width.
    Position = float(zone == 1 ? m_weldWidth - (g - f) * R : (g - f) * R);
    return vb::True;
}

} // namespace marnix06
