#pragma once
// The first step of the wizard: the description of the object under test
// and of the job, thirteen free texts, each bound to a text parameter of the
// Inspector. Exit and Next, no Back; Escape leaves the module.
#include "wizardpage.h"

namespace tmpl {

class ObjForm : public WizardPage {
    Q_OBJECT

public:
    explicit ObjForm(Module& module = thisModule());
    ~ObjForm() override;

    // The boxes in their order and the parameter each is bound to.
    static const QStringList& boxParams();

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions() override;
    void FillControls() override;
    void WriteBack() override;
    QStringList focusOrder() const override;
};

} // namespace tmpl
