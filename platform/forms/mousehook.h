#pragma once
// Mouse hooks: procedures that see every mouse message of this process's
// windows before the window does. The newest hook runs first, with code 0
// (an action), the message and the cursor point in screen pixels; it passes
// the message on with CallNextHookEx, or swallows it by answering non-zero.
#include <QPoint>
#include <cstdint>
#include <vector>

namespace forms {

inline constexpr int WH_MOUSE = 7;
inline constexpr int HC_ACTION = 0;
// The mouse messages a hook sees.
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
                          WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205,
                          WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208,
                          WM_MOUSEWHEEL = 0x020A;

// The record a mouse hook gets: the cursor point first.
struct MOUSEHOOKSTRUCT {
    int32_t x = 0, y = 0;   // screen pixels
    int32_t hwnd = 0;       // the window under the mouse
    int32_t hitTest = 0;
};

using HOOKPROC = intptr_t (*)(int code, uintptr_t message, MOUSEHOOKSTRUCT* record);
// Hook handles are unique across our processes (the process id is part of them), 0 is none.
using HHOOK = int32_t;

// Installs proc as a mouse hook (idHook WH_MOUSE; threadId 0 for every
// thread). `module` names the library the procedure lives in. 0 on failure.
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, void* module, uint32_t threadId);
bool UnhookWindowsHookEx(HHOOK hook);
// Whether a handle is one this process gave out (a hook of another of our
// processes is not in this process's chain).
bool isHookOfThisProcess(HHOOK hook);
// Passes a message to the hook after the one running (the handle is not
// needed to find it); 0 when no hook follows.
intptr_t CallNextHookEx(HHOOK hook, int code, uintptr_t message, MOUSEHOOKSTRUCT* record);

// The procedures installed, newest first (for tests and diagnostics).
std::vector<HOOKPROC> installedMouseHooks();
// Runs the chain for one message as the windows' event filter does (with
// code HC_ACTION); true when a hook swallowed it.
bool runMouseHooks(uintptr_t message, QPoint screen, int32_t hwnd = 0, int code = HC_ACTION);

} // namespace forms
