#pragma once
// The keyboard input of the window thread as on-screen keyboards use it:
// thread keyboard hooks that see every key a form's window takes from its
// input before the form does, and synthesised input that types a key as the
// keyboard would, with the thread's active layout and Shift state.
#include <functional>

namespace forms {

// virtualKey is the VB key code; released is true for the key going up. A
// hook that answers true takes the key: later hooks and the window never see
// it.
using KeyboardProc = std::function<bool(int virtualKey, bool released)>;

// A keyboard hook of the calling thread, installed for its lifetime. The
// newest hook sees a key first.
class KeyboardHook {
public:
    explicit KeyboardHook(KeyboardProc proc);
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

private:
    int id_;
};

// Passes a key through the thread's hooks; true when one took it.
bool callKeyboardHooks(int virtualKey, bool released);

// Synthesised keyboard input: one key going down or up, sent to the window
// with the keyboard focus (the modal window's focus while one is shown).
// The character it types comes from the thread's active layout and the Shift
// state, which synthesised Shift keys change as the physical Shift does.
// False when no window had the focus.
bool SendKeyInput(int virtualKey, bool released);

// The Shift key is down, by the keys the thread's windows have seen and the
// input synthesised.
bool ShiftKeyDown();

} // namespace forms
