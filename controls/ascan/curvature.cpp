// Curved-object geometry: the leg of an angle beam in a pipe wall or a plate,
// and the conversion of a sound path into surface distance and depth.
#include "pirel35ctrl.h"

#include <algorithm>
#include <cmath>

namespace pirel35 {

namespace {

constexpr float kPi = 3.1415925f;

// asin of a ratio that rounding may push just past 1.
float safeAsin(float x) { return std::asin(std::clamp(x, -1.0f, 1.0f)); }

} // namespace

void CPirel35Ctrl::SetCurvature(float Diameter, float Thickness)
{
    auto lock = lockIfLive();
    m_diameter = Diameter > 0 ? Diameter : -1;
    m_outerRadius = Diameter > 0 ? Diameter / 2 : -1;
    m_thickness = Thickness > 0 ? Thickness : -1;
    // A curved object needs a wall thickness.
    if (m_thickness < 0 && m_diameter > 0)
        m_diameter = m_outerRadius = -1;
    if (m_diameter > 0 && m_thickness >= m_outerRadius)
        m_thickness = m_outerRadius; // a solid bar
    m_legPath = -1;
    m_legAngle = 0;
    m_legReachesInner = false;
    // A straight beam (angle 0) sees a pipe wall as a plate: the curved
    // formulas divide by the sine of the angle.
    const float sinT = m_angleSin, cosT = m_angleCos, theta = m_angleRad;
    m_curvedGeometry = m_diameter > 0 && sinT > 0;
    if (m_curvedGeometry) {
        const float R = m_outerRadius, t = m_thickness;
        if ((1 - sinT) * R >= t) {
            m_legReachesInner = true;
            const float r = R - t;
            const float alpha = safeAsin(R * sinT / r);
            m_legAngle = alpha - theta;
            m_legPath = r * std::sin(alpha - theta) / sinT;
        } else {
            m_legAngle = kPi - 2 * theta;
            m_legPath = std::sqrt((1 - std::cos(m_legAngle)) * 2 * R * R);
        }
    } else if (m_thickness > 0 && cosT > 0) {
        m_legPath = m_thickness / cosT;
    }
}

float CPirel35Ctrl::SurfaceDistance(float s) const
{
    if (!m_curvedGeometry || m_legPath <= 0)
        return s * m_angleSin;
    const float R = m_outerRadius, sinT = m_angleSin, cosT = m_angleCos;
    const float n = std::floor(s / m_legPath);
    const float u = s - n * m_legPath;
    auto rho = [&](float b) { return std::sqrt(R * R + b * b - 2 * R * b * cosT); };
    float psi;
    if (m_legReachesInner && std::fmod(n, 2.0f) != 0) {
        const float b = (n + 1) * m_legPath - s; // travelling outward
        psi = m_legAngle - safeAsin(sinT * b / rho(b));
    } else {
        psi = safeAsin(sinT * u / rho(u));
    }
    const float arc = (psi + n * m_legAngle) * R;
    const float circumference = m_diameter * kPi;
    return arc - std::floor(arc / circumference) * circumference;
}

float CPirel35Ctrl::DepthBelowSurface(float s) const
{
    if (!m_curvedGeometry) {
        float d = s * m_angleCos;
        if (m_legPath <= 0)
            return d;
        const float n = std::floor(s / m_legPath);
        d -= n * m_thickness;
        // The path zig-zags between the walls.
        return std::fmod(n, 2.0f) != 0 ? m_thickness - d : d;
    }
    const float R = m_outerRadius;
    const float n = std::floor(s / m_legPath);
    const float b = m_legReachesInner && std::fmod(n, 2.0f) != 0 ? (n + 1) * m_legPath - s : s - n * m_legPath;
    return R - std::sqrt(R * R + b * b - 2 * R * b * m_angleCos);
}

} // namespace pirel35
