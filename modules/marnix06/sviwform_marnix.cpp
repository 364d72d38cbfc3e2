/*
 * Shows how far a probe is swivelled from looking straight across the weld, with colours that tell
 * whether a fixed limit is passed. SetUpPositionControl hands the weld geometry's base and
 * diameter to the position control, multiplied by the inch factor. A timer tick divides the
 * control's coordinate by that factor, compares it with the two zone starts to find the side of
 * the weld and turns the reading back by 45 degrees. Picture2_Paint then prints the angle the tick
 * has kept.
 */
#include "sviwform_marnix.h"

#include "marnix.h"
#include "weldgeometry.h"

#include <inspector.h>

#include <forms/controls.h>
#include <forms/picturebox.h>
#include <forms/timer.h>
#include <vb/numtext.h>
#include <vb/rounding.h>

#include <cmath>

namespace marnix06 {

namespace {

// The limit of this module, whatever was stored.
constexpr int16_t kLimit = 15;
// The position control's reading of a probe looking straight across the weld.
constexpr int kStraight = 45;

} // namespace

SviwForm::SviwForm(tmpl::Module& module) : tmpl::SviwForm(module) {}
SviwForm::~SviwForm() = default;

void SviwForm::design()
{
    tmpl::SviwForm::design();
    // The limit is fixed here: its box can take the focus but no spinner
    // changes it.
    if (forms::Control* spin = controlNamed(QStringLiteral("ISpin1"))) {
        spin->setVisible(false);
        spin->setEnabled(false);
    }
}

void SviwForm::Form_Load()
{
    m_shownAngle = 0;
    tmpl::SviwForm::Form_Load();
}

int16_t SviwForm::TakeLimit()
{
    // Overwrites the stored threshold, so a 12 kept there becomes 15, and then reads the value
    // back from the same parameter.
    m_inspector->SviwThreshold()->setValue(vb::Variant(kLimit));
    return m_inspector->SviwThreshold()->integer();
}

void SviwForm::SetUpPositionControl()
{
    const WeldGeometry* g = marnixContext(module()).Geometry.get();
    const float f = m_inspector->InchFactor();
    Veltimer->setAirVelocity(vb::Variant(static_cast<com::IUnknown*>(m_inspector->AirBrnUS())));
    // Without a geometry the sizes go in as 0.
    Veltimer->setBase(g ? float(double(f) * vb::CSng(g->Basis())) : 0.0f);
    Veltimer->setZeroOffset(vb::Variant(static_cast<com::IUnknown*>(m_inspector->MicDia())));
    Veltimer->setCurveDiameter(g ? float(double(g->Radius()) * 2 * f) : 0.0f);
    Veltimer->setMicHeight(g ? int16_t(vb::CInt(double(g->MicHeight()))) : int16_t(0));
    Veltimer->setPipeMode(1);
}

void SviwForm::Timer1_Timer()
{
    if (m_checkOn == 0 || !Timer1->Enabled())
        return;
    Marnix06Context& context = marnixContext(module());
    const WeldGeometry* g = context.Geometry.get();
    if (!g)
        return;
    const float x = Veltimer->XCoordinate() / m_inspector->InchFactor();
    const int16_t a = Veltimer->Angle();
    const float z1 = g->Zone1Start(), z2 = g->Zone2Start();
    // Over the weld: nothing changes.
    if (z1 < x && x < z2)
        return;
    // With zone starts of 67 and 113, x 30 and a reading of 50 give 50 - 45 = 5; x 150 and a
    // reading of -52 give -52 + 45 = -7.
    context.WeldSide = x < z1;
    const float corrected = float(context.WeldSide ? a - kStraight : a + kStraight);
    setAngleColours(std::abs(corrected) > float(m_limit));
    m_shownAngle = vb::Round(corrected);
    Picture2->Refresh();
}

void SviwForm::Picture2_Paint()
{
    printCentred(*Picture2, m_checkOn != 0 ? vb::CStr(int32_t(m_shownAngle)) + QStringLiteral(" deg") : QString());
}

} // namespace marnix06

#include "moc_sviwform_marnix.cpp"
