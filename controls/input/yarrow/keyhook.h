#pragma once
// Keyboard hooks of the window thread: every key that a file dialog takes
// from its input is shown to each hook installed on the thread, newest first,
// and then handled as usual (a hook never swallows a key).
#include <functional>

namespace yarrow {

// virtualKey is the VB key code; released is true for the key going up.
using KeyboardProc = std::function<void(int virtualKey, bool released)>;

class KeyboardHook {
public:
    explicit KeyboardHook(KeyboardProc proc);
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

private:
    int id_;
};

// Passes a key through the thread's hooks.
void callKeyboardHooks(int virtualKey, bool released);

} // namespace yarrow
