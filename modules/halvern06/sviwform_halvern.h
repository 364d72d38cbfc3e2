#pragma once
// The transverse-scan swivel monitor: the check is always on (a stored "off"
// is taken and replaced), so the page has no buttons to switch it; the
// position control's angle is shown as it reads, wherever the probe stands,
// and Exit switches the board's angle and coordinate inputs off first.
#include <sviwform.h>

namespace halvern06 {

class SviwForm : public tmpl::SviwForm {
    Q_OBJECT

public:
    explicit SviwForm(tmpl::Module& module = tmpl::thisModule());
    ~SviwForm() override;

    void CmdButton5_Click() override;
    void Picture3_Paint() override;

protected:
    void design() override;
    void FillControls() override;
    bool correctsForWeldSide() const override { return false; }
    QStringList focusOrder() const override;
    QString focusFallback() const override { return QStringLiteral("CmdButton3"); }
    QStringList enterTargets() const override;
};

} // namespace halvern06
