#pragma once
// The save dialog with the on-screen keyboard panel below the standard
// controls: keys that follow the active keyboard layout, a Shift key that
// locks, a language key that switches to the next layout, and F12 as OK.
// Every folder shown gets its own proposal of a free name (m_prefix).
#include "filedialog.h"
#include "keyhook.h"

#include <forms/controlbase.h>

#include <memory>
#include <vector>

namespace forms {
class Frame;
}

namespace yarrow {

// One key of the panel; its id is the virtual-key code it sends.
class CKeyButton : public forms::ControlBase {
    Q_OBJECT
public:
    CKeyButton(forms::Form& form, const QString& name, forms::Control* container);

    int id = 0;
    // The key is down on the keyboard (shown held).
    bool held() const { return m_held; }
    void setHeld(bool held);
    // The mouse holds the key down.
    bool pressed() const { return pressed_; }

protected:
    void OnDraw(QPainter& p, const QRect& bounds) override;
    void OnMousePress(QMouseEvent* e) override;
    void OnMouseRelease(QMouseEvent* e) override;
    bool clicksOnMouseUp() const override { return true; }

private:
    bool m_held = false;
    bool pressed_ = false;
};

class CFileDialogEx : public CFileDialog {
    Q_OBJECT
public:
    CFileDialogEx(bool openFileDialog, const QString& defaultExt, const QString& fileName, int flags,
                  const QString& filter);
    ~CFileDialogEx() override;

    QString m_prefix;

    // The panel's keys: the 51 of the keyboard in their order, then the language key.
    CKeyButton* key(int id) const;
    const std::vector<CKeyButton*>& keys() const { return m_keys; }
    CKeyButton* languageKey() const { return m_langButton; }
    int charset() const { return m_charset; }

    // What the hook procedure passes on.
    void OnInitPanel();
    void OnFolderChange();
    void OnDestroyPanel();
    // A panel key was clicked.
    void OnKey(int id);
    void OnLanguageKey();
    // The thread's input language changed to one of this character set.
    void OnInputLanguageChange(int charset);

protected:
    void design() override;

private:
    void KeyboardPanelHook(int virtualKey, bool released);
    void updateCaptions();
    void makeFonts(int charset);
    // Sends a key to the control with the focus, as typed with the active layout.
    void sendKey(int virtualKey, bool released);

    std::vector<CKeyButton*> m_keys;
    CKeyButton* m_langButton = nullptr;
    forms::Frame* m_panel = nullptr;
    forms::FontDesc m_boldFont;
    forms::FontDesc m_normalFont;
    std::unique_ptr<KeyboardHook> m_keyboardHook;
    int m_charset = 0;
};

// The dialog being shown, for the hook procedure (one at a time).
extern CFileDialogEx* g_currentDialog;

// The save dialog's hook procedure.
int SaveDialogHookProc(CFileDialog& dialog, DialogNotify code);

} // namespace yarrow
