/*
 * Accepts a probe's angle and X-value only when both, once rounded, lie between -32768 and 32767.
 */
#include "probeform_calden.h"

#include <vb/rounding.h>

#include <cmath>
#include <limits>

namespace calden06 {

ProbeForm::ProbeForm(tmpl::Module& module) : tmpl::ProbeForm(module) {}
ProbeForm::~ProbeForm() = default;

bool ProbeForm::takesProbeValues(float angle, float xValue) const
{
    auto whole16 = [](float v) {
        // Rounding comes before the range test, so 32767.4 still passes while 32767.6 does not.
        const double r = vb::Round(double(v));
        return r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max();
    };
    return whole16(angle) && whole16(xValue);
}

} // namespace calden06

#include "moc_probeform_calden.cpp"
