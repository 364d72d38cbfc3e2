#pragma once
// The on-screen keyboard: 51 keys and a language key placed as one panel
// inside a container of a form. The keys type into a target control by
// synthesised keyboard input, show the characters of the thread's active
// keyboard layout (shifted while Shift is locked), show which keys are held
// on the physical keyboard (a thread keyboard hook), and follow the input
// language (its fonts take the language's character set). The Shift key
// locks: a click sends Shift down, the next one Shift up; stopping the
// keyboard always sends Shift up, so no locked Shift outlives it.
#include <forms/controlbase.h>
#include <forms/keyboardinput.h>
#include <system/keyboard.h>

#include <QPointer>
#include <QSize>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace screenkeys {

inline constexpr int kShiftKey = 16;
inline constexpr int kLanguageKey = 1051;

// One key; its id is the virtual-key code it sends (1051: the language key).
class CKeyButton : public forms::ControlBase {
    Q_OBJECT
public:
    CKeyButton(forms::Form& form, const QString& name, forms::Control* container);

    int id = 0;
    // The key is down on the keyboard (shown held).
    bool held() const { return m_held; }
    void setHeld(bool held);
    // The mouse holds the button down.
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

// A key of the panel as designed: dialog units of the panel's font, 13 high.
struct KeyPlace {
    int id;
    const char16_t* caption;
    int left, top, width;
};
// The 52 keys row by row (the language key among them).
std::span<const KeyPlace> keyTemplate();
// The panel's size in dialog units.
inline constexpr QSize kPanelUnits{229, 79};

class ScreenKeyboard : public QObject {
    Q_OBJECT
public:
    // Builds the keys into container (twips) from the template, in the
    // dialog units of font, which the keys take until start() gives them the
    // key font.
    ScreenKeyboard(forms::Form& form, forms::Control* container, const forms::FontDesc& font);
    ~ScreenKeyboard() override;

    // The panel in pixels.
    QSize pixelSize() const { return size_; }

    // Fonts, hooks, language key and captions; stop() undoes it (and runs
    // at destruction when still started).
    void start();
    void stop();
    bool started() const { return hook_ != nullptr; }

    // The control that receives the keys; one that has no window leaves
    // the keyboard inactive. It takes the target font.
    void setTarget(forms::Control* target);
    forms::Control* target() const { return target_.data(); }
    bool active() const;

    // The 51 keys in their order of attachment, and the language key.
    const std::vector<CKeyButton*>& keys() const { return keys_; }
    CKeyButton* key(int id) const;
    CKeyButton* languageKey() const { return language_; }
    int charset() const { return charset_; }
    const forms::FontDesc& keyFont() const { return keyFont_; }
    const forms::FontDesc& targetFont() const { return targetFont_; }

    // What a click on a key and on the language key does.
    void OnKey(int id);
    void OnLanguageKey();

    // Keys the keyboard has no button for, as the thread's hook sees them
    // (the owner's own keys, F12).
    std::function<void(int virtualKey, bool released)> otherKey;

private:
    bool KeyboardHookProc(int virtualKey, bool released);
    void OnInputLanguageChange(const sys::KeyboardLayout& layout);
    void makeFonts(int charset);
    void showLanguage();
    void relabel();

    forms::Form& form_;
    std::vector<CKeyButton*> keys_;
    CKeyButton* language_ = nullptr;
    QPointer<forms::Control> target_;
    forms::FontDesc designFont_, keyFont_, targetFont_;
    int charset_ = 0;
    QSize size_;
    std::unique_ptr<forms::KeyboardHook> hook_;
    std::unique_ptr<sys::InputLanguageNotice> notice_;
};

} // namespace screenkeys
