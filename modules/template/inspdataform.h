#pragma once
// The second step of the wizard: the data of the inspection procedure,
// seven free texts, each bound to a text parameter of the Inspector. Back,
// Next and Exit; Escape goes back. The page can be moved.
#include "wizardpage.h"

namespace tmpl {

class InspDataForm : public WizardPage {
    Q_OBJECT

public:
    explicit InspDataForm(Module& module = thisModule());
    ~InspDataForm() override;

    // The boxes in their order and the parameter each is bound to.
    static const QStringList& boxParams();

    void AttachInspector(Inspector& TheInspector) override;

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();

protected:
    void design() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
};

} // namespace tmpl
