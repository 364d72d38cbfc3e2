/*
 * Keeps a per-thread list of keyboard hooks and a Shift flag, and builds Qt key events for the
 * widget that should receive input. SendKeyInput does not run the hooks itself; callKeyboardHooks
 * is the separate entry for that. Because the state is thread_local, a KeyboardHook must be
 * destroyed on the thread that created it.
 */
#include "forms/keyboardinput.h"

#include "forms_p.h"
#include "vbconst.h"

#include <system/keyboard.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace forms {

namespace {

struct HookEntry {
    int id;
    KeyboardProc proc;
};
thread_local std::vector<HookEntry> t_hooks;
thread_local int t_nextId = 0;
thread_local bool t_shiftDown = false;

// Where the keyboard's input goes: a modal window takes it even where the
// platform has not moved the focus into it (no window manager, no screen).
QWidget* focusTarget()
{
    QWidget* target = QApplication::focusWidget();
    // Focus already inside the modal window is kept; focus elsewhere, or none, is redirected to
    // it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && (!target || target->window() != modal))
        target = modal->focusWidget() ? modal->focusWidget() : modal;
    if (!target)
        if (QWidget* active = QApplication::activeWindow())
            target = active->focusWidget() ? active->focusWidget() : active;
    return target;
}

} // namespace

void noteShiftKey(bool down) { t_shiftDown = down; }

KeyboardHook::KeyboardHook(KeyboardProc proc) : id_(++t_nextId) { t_hooks.push_back({id_, std::move(proc)}); }

KeyboardHook::~KeyboardHook()
{
    std::erase_if(t_hooks, [this](const HookEntry& e) { return e.id == id_; });
}

bool callKeyboardHooks(int virtualKey, bool released)
{
    // A hook may install or remove hooks while it runs, so each is looked up afresh.
    std::vector<int> ids;
    // Newest first. Hooks added during the pass are not in this list and miss the current key;
    // removed ones are skipped below.
    for (auto it = t_hooks.rbegin(); it != t_hooks.rend(); ++it)
        ids.push_back(it->id);
    for (int id : ids) {
        const auto it = std::find_if(t_hooks.begin(), t_hooks.end(), [id](const HookEntry& e) { return e.id == id; });
        if (it != t_hooks.end()) {
            // Runs a copy, because a hook that removes itself or installs another can destroy or
            // move the stored function in mid-call.
            KeyboardProc proc = it->proc;
            if (proc(virtualKey, released))
                return true;
        }
    }
    return false;
}

bool SendKeyInput(int virtualKey, bool released)
{
    // Updated before the event is built, so a Shift press already carries ShiftModifier and its
    // release does not.
    if (virtualKey == vbKeyShift)
        t_shiftDown = !released;
    QWidget* target = focusTarget();
    if (!target)
        return false;
    QString text;
    if (virtualKey == vbKeySpace)
        text = QStringLiteral(" ");
    else if (const QChar c = sys::activeKeyboardLayout().character(virtualKey, t_shiftDown); !c.isNull())
        text = QString(c);
    QKeyEvent e(released ? QEvent::KeyRelease : QEvent::KeyPress, qtKey(virtualKey),
                t_shiftDown ? Qt::ShiftModifier : Qt::NoModifier, text);
    e.setTimestamp(nextKeyTimestamp());
    // Delivery is synchronous, so the event can live on the stack. The result says only that a
    // target existed, not that it accepted the key.
    QApplication::sendEvent(target, &e);
    return true;
}

bool ShiftKeyDown() { return t_shiftDown; }

} // namespace forms
