#pragma once
// The expert's object and inspection-data pages: the template's pages whose
// buttons only note their action for the 100 ms timer, whose tick acts. On
// the inspection-data page every way away detaches the on-screen keyboard
// first, Escape goes back at once, and hot key 7 leads from a control
// outside the cycle to Next.
#include <inspdataform.h>
#include <objform.h>

namespace calden06 {

class ObjForm : public tmpl::ObjForm {
    Q_OBJECT

public:
    explicit ObjForm(tmpl::Module& module = tmpl::thisModule());
    ~ObjForm() override;

public slots:
    // Exit (also Escape) and Next: noted for the tick.
    void CmdButton1_Click();
    void CmdButton2_Click();
    void DeferralTimer_Timer() override;
};

class InspDataForm : public tmpl::InspDataForm {
    Q_OBJECT

public:
    explicit InspDataForm(tmpl::Module& module = tmpl::thisModule());
    ~InspDataForm() override;

public slots:
    // Back, Next and Exit: noted for the tick.
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();
    // Escape, and the tick's Back: the keyboard detached, back at once.
    void Command1_Click() override;
    void DeferralTimer_Timer() override;

protected:
    QString focusFallback() const override { return QStringLiteral("CmdButton2"); }
};

} // namespace calden06
