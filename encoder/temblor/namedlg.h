#pragma once
// The encoder name entry (template 2014): a 20-character edit field with the
// on-screen keyboard CKeyboardDlg below it. Save, Enter or releasing F12
// accepts the trimmed name when anything is left of it; a name of blanks
// only empties the field and the dialog stays.
#include "appletdialog.h"

#include <controls/input/keyboard/screenkeyboard.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <forms/timer.h>

#include <memory>

namespace temblor {

// The keyboard child dialog (template 2008): the shared on-screen keyboard
// in a frame of its own with a 3-D border, Arial 10, on a 0x808080
// background until its owner sets another.
class CKeyboardDlg : public screenkeys::ScreenKeyboard {
    Q_OBJECT
public:
    // Creates the child on the owner's form and starts it.
    explicit CKeyboardDlg(forms::Form& owner);
    ~CKeyboardDlg() override;

    forms::Frame* frame() const { return m_frame; }
    void SetBackColor(forms::OleColor colour);
    // Moves the child (pixels of the owner's client area).
    void MoveTo(int left, int top);

private:
    CKeyboardDlg(forms::Form& owner, forms::Frame* frame);
    forms::Frame* m_frame;
};

class CEncoderNameDlg : public AppletDialog {
    Q_OBJECT
public:
    CEncoderNameDlg();
    ~CEncoderNameDlg() override;

    // In: the text to start with (empty for a new encoder). Out: the
    // accepted name, empty after Cancel.
    QString m_name;

    // IDOK with a name, IDCANCEL.
    int DoModal();

    forms::TextBox* m_edit = nullptr;
    forms::CommandButton *m_save = nullptr, *m_cancel = nullptr;
    CKeyboardDlg* keyboard() const { return m_keyboard.get(); }

protected:
    void design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Activate() override;

private:
    void OnSave();
    void OnCancel();

    std::unique_ptr<CKeyboardDlg> m_keyboard;
    forms::Timer* m_timer = nullptr;
    bool m_focusEdit = false;
};

} // namespace temblor
