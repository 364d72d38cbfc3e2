#pragma once
// Keyboard layouts as on-screen keyboards need them: which character each
// key position gives, unshifted and shifted, in each installed layout, and
// the active layout of the thread. Key positions are named by the virtual-key
// codes of the US layout (65 'A' ... 186 ';', 192 '`'), so a layout that
// swaps keys (Y and Z on the German one) shows other characters there. The
// installed layouts are the machine setting [Keyboard] Layouts of
// settings.ini ("EN,DE"; English alone when missing).
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>

namespace sys {

struct KeyboardLayout {
    QString language; // two-letter ISO 639 name, upper case ("EN", "DE", "RU")
    int charset = 0;  // character-set number of its texts (0, 204 ...)
    const char16_t* normal = nullptr;  // one character per key position (see keyboardPositions)
    const char16_t* shifted = nullptr;

    // The character of the key position; a null QChar for a position the
    // layout gives nothing for (Space, Backspace, Shift ...).
    QChar character(int virtualKey, bool shift) const;
};

// The 47 key positions that give a character, in the order of the rows.
std::span<const int> keyboardPositions();

// The layouts this platform knows, by language name.
QStringList knownKeyboardLayouts();

// The installed layouts, in order; never empty.
std::span<const KeyboardLayout* const> installedKeyboardLayouts();
// Reads the installed layouts from the settings file now (again).
void loadKeyboardLayouts();
// Installs these layouts (unknown names are left out; none known gives
// English) and makes the first one active.
void setInstalledKeyboardLayouts(const QStringList& languages);

// The active layout of the calling thread.
const KeyboardLayout& activeKeyboardLayout();
// Makes the next installed layout active (after the last, the first).
const KeyboardLayout& activateNextKeyboardLayout();
// Makes the previous installed layout active (before the first, the last).
const KeyboardLayout& activatePreviousKeyboardLayout();

// The input-language change notice: while one lives, every activation of a
// layout on its thread tells it the layout now active (with its character
// set), once the activation is complete. Notices of other threads hear
// nothing; a notice may be made or dropped from inside a notice.
class InputLanguageNotice {
public:
    using Proc = std::function<void(const KeyboardLayout& active)>;
    explicit InputLanguageNotice(Proc proc);
    ~InputLanguageNotice();
    InputLanguageNotice(const InputLanguageNotice&) = delete;
    InputLanguageNotice& operator=(const InputLanguageNotice&) = delete;

private:
    int id_;
};

// The key state of a virtual key now: the high bit set (a negative value)
// while the key is down, 0 while it is up. The forms runtime notes every key
// its windows see; tests note keys themselves.
int16_t GetKeyState(int virtualKey);
// Notes a key going down or up (virtual keys 0 to 255; others are ignored).
void setKeyDown(int virtualKey, bool down);
// Every key up (tests).
void releaseAllKeys();

} // namespace sys
