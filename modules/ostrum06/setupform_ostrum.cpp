#include "setupform_ostrum.h"

#include <inspector.h>
#include <scangeometry.h>

#include <modules/vendal06/interface/vendal06.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

namespace ostrum06 {

QString SetupForm::gateText(float value) const
{
    const QString unit = m_inspector ? m_inspector->InchFactorString() : QStringLiteral("mm");
    return vb::CStr(vb::Round(value, unit == u"mm" ? 1 : 3)) + u' ' + unit;
}

QString SetupForm::regionDepthText(float start) const
{
    return gateText(start);
}

QString SetupForm::regionThickText(float width) const
{
    return gateText(width);
}

void SetupForm::BringWithinLimits(bool inches)
{
    tmpl::InspParam* si = m_inspector->ScanIndex();
    if (inches) {
        // The spinner's least: a smaller stored value would be committed as it is.
        tmpl::BringWithin(si, 0.05f, 1);
        tmpl::BringWithin(m_inspector->RegionWidth(), 2.4f, 20);
        tmpl::BringWithin(m_inspector->Base(), 4, 19);
    } else {
        // The spinner's least: a value up to 0.5 mm would show and be committed as 0 mm.
        tmpl::BringWithin(si, 1, 20);
        tmpl::BringWithin(m_inspector->RegionWidth(), 60, 500);
        tmpl::BringWithin(m_inspector->Base(), 100, 480);
    }
}

std::array<int32_t, 4> SetupForm::pulseEchoColorModes() const
{
    return {lornet::LornetPseudo, lornet::LornetGray, lornet::LornetThermal, lornet::LornetPseudo2};
}

void SetupForm::WriteColoring()
{
    // The chosen entry's name, whatever the parameter held.
    m_inspector->Coloring()->setValue(coloringName());
}

QStringList SetupForm::focusOrder() const
{
    QStringList order = vendal06::SetupForm::focusOrder();
    order.removeAll(QStringLiteral("Picture3"));
    return order;
}

} // namespace ostrum06

#include "moc_setupform_ostrum.cpp"
