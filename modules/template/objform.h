#pragma once
// The first step of the wizard: the description of the object under test
// and of the job, thirteen free texts, each bound to a text parameter of the
// Inspector. Exit and Next, no Back; Escape leaves the module.
#include "textboxpage.h"

namespace tmpl {

class ObjForm : public TextBoxPage {
    Q_OBJECT

public:
    explicit ObjForm(Module& module = thisModule());
    // A module's own boxes (a row without a parameter is neither filled nor read).
    ObjForm(Module& module, std::span<const TextBoxRow> rows);

    // The template's boxes.
    static std::span<const TextBoxRow> templateRows();
    ~ObjForm() override;

public slots:
    void CmdButton1_Click();
    void CmdButton2_Click();

protected:
    void design() override;
    void Form_Load() override;
    void SetCaptions() override;
    QStringList focusOrder() const override;
    // Exit and Next at their places (a module's page places them its way).
    virtual void placeButtons();
};

} // namespace tmpl
