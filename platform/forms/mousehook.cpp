/*
 * Puts a chain of mouse hook procedures in front of the application's widgets. Installing the
 * first hook places an event filter on the application object; the filter turns mouse press,
 * release, move and double-click events into window messages and runs the chain, newest hook
 * first. A non-zero answer stops the event there. A running hook reaches the next one through
 * CallNextHookEx, which finds its place from a per-thread stack of chain positions instead of from
 * the handle.
 */
#include "mousehook.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <unistd.h>

namespace forms {

namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

std::vector<Hook> g_hooks; // newest first
int g_counter = 0;
// The chain position of each hook call under way on this thread.
thread_local std::vector<size_t> t_running;

// Runs one hook, with its position on the stack for as long as it runs. A position past the end
// answers 0, so the last hook may pass a message on freely and an empty chain swallows nothing.
intptr_t runFrom(size_t index, int code, uintptr_t message, MOUSEHOOKSTRUCT* record)
{
    if (index >= g_hooks.size())
        return 0;
    t_running.push_back(index);
    const intptr_t r = g_hooks[index].proc(code, message, record);
    t_running.pop_back();
    return r;
}

// For presses and releases, a button that is neither left nor right is reported as the middle one.
uintptr_t messageOf(const QMouseEvent* e)
{
    const bool left = e->button() == Qt::LeftButton, right = e->button() == Qt::RightButton;
    switch (e->type()) {
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress: return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    case QEvent::MouseButtonRelease: return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : WM_MBUTTONUP;
    case QEvent::MouseButtonDblClick: return left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
    default: return 0;
    }
}

// Every mouse message of the process's windows, once: an event that a
// widget ignores travels on to its parents as the same event, which the
// hooks have seen already.
class HookFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            if (g_hooks.empty() || !watched->isWidgetType())
                break;
            auto* me = static_cast<QMouseEvent*>(e);
            // The address alone would not do, since a later event may be created at the same
            // place; type, time and position tell the two apart.
            const Seen seen{me, e->type(), me->timestamp(), me->globalPosition().toPoint()};
            if (seen == last_)
                break;
            // Recorded before the hooks run, so that the same event arriving again at a parent is
            // recognised.
            last_ = seen;
            if (runMouseHooks(messageOf(me), seen.at))
                return true;
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    struct Seen {
        const void* event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 time = 0;
        QPoint at;
        bool operator==(const Seen&) const = default;
    };
    Seen last_;
};

void ensureFilter()
{
    // One filter serves all hooks and stays when they are removed. Without an application object
    // nothing is made, and the next installation tries again.
    static HookFilter* filter = nullptr;
    if (!filter && QCoreApplication::instance()) {
        filter = new HookFilter;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void*, uint32_t)
{
    if (idHook != WH_MOUSE || !proc)
        return 0;
    ensureFilter();
    // The counter runs from 1 to 0xFFFF and skips 0 when it wraps, so the low half of a handle is
    // never 0 and neither is the handle.
    g_counter = (g_counter + 1) & 0xFFFF;
    if (g_counter == 0)
        g_counter = 1;
    // Fifteen bits of the process id keep the handle positive in 32 bits. Process id 0x1234 with
    // counter 1 gives 0x12340001.
    const HHOOK h = HHOOK((uint32_t(getpid()) & 0x7FFF) << 16 | uint32_t(g_counter));
    g_hooks.insert(g_hooks.begin(), Hook{h, proc});
    return h;
}

bool UnhookWindowsHookEx(HHOOK hook)
{
    auto it = std::find_if(g_hooks.begin(), g_hooks.end(), [&](const Hook& k) { return k.handle == hook; });
    if (it == g_hooks.end())
        return false;
    g_hooks.erase(it);
    return true;
}

bool isHookOfThisProcess(HHOOK hook)
{
    // Compares only the process part, so a handle already unhooked still counts as this process's
    // own.
    return hook != 0 && (uint32_t(hook) >> 16) == (uint32_t(getpid()) & 0x7FFF);
}

intptr_t CallNextHookEx(HHOOK, int code, uintptr_t message, MOUSEHOOKSTRUCT* record)
{
    if (t_running.empty())
        return 0;
    // The innermost running hook is the caller: at position 0 it hands on to position 1.
    return runFrom(t_running.back() + 1, code, message, record);
}

std::vector<HOOKPROC> installedMouseHooks()
{
    std::vector<HOOKPROC> r;
    for (const Hook& h : g_hooks)
        r.push_back(h.proc);
    return r;
}

bool runMouseHooks(uintptr_t message, QPoint screen, int32_t hwnd, int code)
{
    MOUSEHOOKSTRUCT record{screen.x(), screen.y(), hwnd, 0};
    return runFrom(0, code, message, &record) != 0;
}

} // namespace forms
