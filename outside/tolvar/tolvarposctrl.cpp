/*
 * Checks a probe reading against the limits stored by Setup and shows the reason for a refusal.
 * GetProbePosition tests place before angle, and show() keeps the warning that OnDraw paints.
 * Setup comes first; new limits count from the next reading.
 */
#include "tolvarposctrl.h"

#include "floormap.h"

#include <QPainter>
#include <cmath>

namespace tolvar {

TolvarPosCtrl::TolvarPosCtrl(forms::Form& form, const QString& name, forms::Control* container)
    : ControlBase(form, name, container), ControlWithObject(*this)
{
}

void TolvarPosCtrl::InitProperties()
{
    if (widget())
        widget()->resize(200, 24);
}

void TolvarPosCtrl::Setup(float Base, float Plus, float Minus, float Max, float Min)
{
    m_log.add(QStringLiteral("Setup"), Base, Plus, Minus, Max, Min);
    m_base = Base, m_plus = Plus, m_minus = Minus, m_max = Max, m_min = Min;
}

vb::Bool TolvarPosCtrl::GetProbePosition(float& X, float& L, float& Angle)
{
    m_log.add(QStringLiteral("GetProbePosition"), X, L, Angle);
    // Both ends count as inside: Base 400, Plus 20 and Minus -20 accept -20 to 420.
    const auto inField = [&](float v) { return v >= m_minus && v <= m_base + m_plus; };
    const bool off = !inField(X) || !inField(L);
    m_note.tell(m_base, off);
    if (off) {
        show(kLocationWrong);
        return vb::False;
    }
    // The sign is ignored, so -50 passes limits of 40 to 60. A Max of 0 turns the test off.
    if (m_max > 0 && (std::abs(Angle) < m_min || std::abs(Angle) > m_max)) {
        show(kOrientationWrong);
        return vb::False;
    }
    show({});
    return vb::True;
}

void TolvarPosCtrl::ClearImage()
{
    m_log.add(QStringLiteral("ClearImage"));
    show({});
}

void TolvarPosCtrl::show(const QString& warning)
{
    // Repeated readings with the same outcome cause no repaint.
    if (warning == m_warning)
        return;
    m_warning = warning;
    InvalidateControl();
}

void TolvarPosCtrl::OnDraw(QPainter& p, const QRect& bounds)
{
    p.fillRect(bounds, Qt::white);
    if (m_warning.isEmpty())
        return;
    p.setPen(Qt::red);
    p.drawText(bounds, Qt::AlignCenter, m_warning);
}

} // namespace tolvar

#include "moc_tolvarposctrl.cpp"
