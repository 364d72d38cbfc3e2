#pragma once
// The long-weld probe page: the template's probe page, whose spinners leave
// the weld-position flag alone (in this module only the location monitor
// changes it), with its buttons placed for this module and no click on the
// list's caption.
#include <probeform.h>

namespace marnix06 {

class ProbeForm : public tmpl::ProbeForm {
    Q_OBJECT

public:
    explicit ProbeForm(tmpl::Module& module = tmpl::thisModule());
    ~ProbeForm() override;

protected:
    void design() override;
    void Spin_Change() override {}
};

} // namespace marnix06
