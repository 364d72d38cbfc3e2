#pragma once
// The transverse-scan probe page: the template's probe page, whose spinners
// leave the weld-position flag alone (the weld position of this module does
// not depend on the probe), with its buttons placed for this module and
// captions that take no click.
#include <probeform.h>

namespace halvern06 {

class ProbeForm : public tmpl::ProbeForm {
    Q_OBJECT

public:
    explicit ProbeForm(tmpl::Module& module = tmpl::thisModule());
    ~ProbeForm() override;

protected:
    void design() override;
    void Spin_Change() override {}
};

} // namespace halvern06
