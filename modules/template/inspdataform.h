#pragma once
// The second step of the wizard: the data of the inspection procedure,
// seven free texts, each bound to a text parameter of the Inspector. Back,
// Next and Exit; Escape goes back. The page can be moved.
#include "textboxpage.h"

namespace tmpl {

class InspDataForm : public TextBoxPage {
    Q_OBJECT

public:
    explicit InspDataForm(Module& module = thisModule());
    ~InspDataForm() override;

    void AttachInspector(Inspector& TheInspector) override;

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton3_Click();

protected:
    void design() override;
    void SetCaptions() override;
    QStringList focusOrder() const override;
    // Back, Next and Exit at their places, and whether the page can be
    // moved (a module's page has its own).
    virtual void placeButtons();
    virtual bool movable() const { return true; }
};

} // namespace tmpl
