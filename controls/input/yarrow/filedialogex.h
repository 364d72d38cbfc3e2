#pragma once
// The save dialog with the on-screen keyboard panel below the standard
// controls (the keyboard of controls/input/keyboard, typing into the name
// box), and F12 as OK. Every folder shown gets its own proposal of a free
// name (m_prefix).
#include "filedialog.h"

#include <controls/input/keyboard/screenkeyboard.h>

#include <memory>
#include <vector>

namespace forms {
class Frame;
}

namespace yarrow {

using screenkeys::CKeyButton;

class CFileDialogEx : public CFileDialog {
    Q_OBJECT
public:
    CFileDialogEx(bool openFileDialog, const QString& defaultExt, const QString& fileName, int flags,
                  const QString& filter);
    ~CFileDialogEx() override;

    QString m_prefix;

    // The panel's keys: the 51 of the keyboard in their order, then the language key.
    CKeyButton* key(int id) const { return m_keyboard->key(id); }
    const std::vector<CKeyButton*>& keys() const { return m_keyboard->keys(); }
    CKeyButton* languageKey() const { return m_keyboard->languageKey(); }
    int charset() const { return m_keyboard->charset(); }

    // What the hook procedure passes on.
    void OnInitPanel();
    void OnFolderChange();
    void OnDestroyPanel();

protected:
    void design() override;

private:
    void OtherKey(int virtualKey, bool released);

    forms::Frame* m_panel = nullptr;
    std::unique_ptr<screenkeys::ScreenKeyboard> m_keyboard;
};

// The dialog being shown, for the hook procedure (one at a time).
extern CFileDialogEx* g_currentDialog;

// The save dialog's hook procedure.
int SaveDialogHookProc(CFileDialog& dialog, DialogNotify code);

} // namespace yarrow
