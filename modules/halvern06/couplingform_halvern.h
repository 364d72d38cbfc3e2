#pragma once
// The transverse-scan coupling monitor: the template's monitor whose Next
// takes the focus back at every repaint (another window may have covered it)
// and whose Exit switches the noise output and both board inputs off before
// the module ends.
#include <couplingform.h>

namespace halvern06 {

class CouplingForm : public tmpl::CouplingForm {
    Q_OBJECT

public:
    explicit CouplingForm(tmpl::Module& module = tmpl::thisModule());
    ~CouplingForm() override;

    void CmdButton4_Click() override;

protected:
    void design() override;
    void Form_Paint() override;
};

} // namespace halvern06
