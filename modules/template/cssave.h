#pragma once
// The naming dialog of an imported colour scale: the operator types a name
// (with the on-screen keyboard), the dialog refuses the built-in names and
// illegal characters, asks before overwriting a scale of that name, then
// has the post-processing window store the scale.
#include "moduledecl.h"

#include <com/unknown.h>
#include <forms/form.h>

namespace forms {
class CommandButton;
}

namespace tmpl {

class Reader;

// What the dialog asks of the post-processing window that opened it.
class ScaleSaveTarget {
public:
    // Stores the imported scale under NewScaleName and updates the colouring menus.
    virtual void SaveImportedScale() = 0;
    virtual void setWindowEnabled(bool enabled) = 0;
    // Repaints the window's menu bar (its menu painter's Refresh).
    virtual void RefreshMenuBar() = 0;

protected:
    ~ScaleSaveTarget() = default;
};

class CSSave : public forms::Form {
    Q_OBJECT

public:
    explicit CSSave(Module& module = thisModule());
    ~CSSave() override;

    void AttachReader(Reader& TheReader) { m_reader = &TheReader; }
    void AttachWindow(ScaleSaveTarget& window) { m_window = &window; }

    com::Ref<com::IUnknown> EditBox1;
    com::Ref<com::IUnknown> Hollin1;
    com::Ref<com::IUnknown> CmdButton1;
    com::Ref<com::IUnknown> CmdButton2;
    forms::CommandButton* Command1 = nullptr;
    forms::CommandButton* Command2 = nullptr;

public slots:
    void EditBox1_Click();
    void EditBox1_Change();
    void CmdButton1_Click();
    void CmdButton2_Click();
    void CmdButton1_GotFocus();
    void CmdButton2_GotFocus();

protected:
    void design() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    void SetCaptions();
    bool IsValidName(const QString& Text) const;
    QString boxText() const;
    void setAccept(bool enabled);
    void detachKeyboard();

    Module& m_module;
    Reader* m_reader = nullptr;
    ScaleSaveTarget* m_window = nullptr;
};

} // namespace tmpl
