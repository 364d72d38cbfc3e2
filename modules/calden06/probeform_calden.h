#pragma once
// The expert probe page: the template's probe page whose spinners change
// only the page's own values (the parameters change when the probe is saved),
// and which takes a probe file only when its angle and X-value are 16-bit
// whole numbers.
#include <probeform.h>

namespace calden06 {

class ProbeForm : public tmpl::ProbeForm {
    Q_OBJECT

public:
    explicit ProbeForm(tmpl::Module& module = tmpl::thisModule());
    ~ProbeForm() override;

protected:
    void Spin_Change() override {}
    bool takesProbeValues(float angle, float xValue) const override;
};

} // namespace calden06
