/*
 * Keeps the cursor inside a rectangle that lies in shared memory, by means of mouse hooks. Loading
 * the library maps the block and installs a relay hook in the process. RestrictMouse writes the
 * rectangle and then installs MyMouseProc, and FreeMouse removes it. The handle in the block says
 * whether a confinement is in force. The process that installed the hook runs MyMouseProc from its
 * own chain; the others reach it through their relay.
 */
#include "plimsol.h"

#include <forms/cursor.h>
#include <system/module.h>
#include <system/sharedmemory.h>

#include <memory>

using plimsol::SharedBlock;

namespace {

// Per process: the mapping, its view and the library's own module.
std::unique_ptr<sys::SharedMemory> g_mapping;
SharedBlock* g_block = nullptr;
sys::HMODULE g_module = nullptr;
// The relay that applies another process's confinement here.
forms::HHOOK g_relay = 0;

// The block's fields are read and written one 32-bit value at a time.
int32_t load(const int32_t& field) { return __atomic_load_n(&field, __ATOMIC_RELAXED); }
void store(int32_t& field, int32_t v) { __atomic_store_n(&field, v, __ATOMIC_RELAXED); }

// Runs in every process with the library loaded: while another process's
// hook is installed, its rectangle holds here too (once per message: the
// process that installed the hook has MyMouseProc in its own chain).
intptr_t relayProc(int code, uintptr_t message, forms::MOUSEHOOKSTRUCT* record)
{
    const int32_t h = g_block ? load(g_block->hookHandle) : 0;
    if (code == forms::HC_ACTION && h != 0 && !forms::isHookOfThisProcess(h))
        return MyMouseProc(code, message, record);
    return forms::CallNextHookEx(g_relay, code, message, record);
}

bool attach(sys::HMODULE module)
{
    // When this fails, DllMain answers 0 and the library does not load.
    g_mapping = sys::SharedMemory::createOrOpen(QString::fromLatin1(plimsol::kBlockName), sizeof(SharedBlock));
    if (!g_mapping)
        return false;
    g_block = static_cast<SharedBlock*>(g_mapping->view());
    g_module = module;
    // Only the process that creates the block clears the handle; a later one may find a
    // confinement in force and must leave it so.
    if (!g_mapping->existed())
        store(g_block->hookHandle, 0);
    g_relay = forms::SetWindowsHookEx(forms::WH_MOUSE, &relayProc, module, 0);
    return true;
}

void detach()
{
    // The relay goes before the mapping, because it reads the block on each message; g_block is
    // cleared before the view it points into disappears.
    if (g_relay)
        forms::UnhookWindowsHookEx(g_relay);
    g_relay = 0;
    g_block = nullptr;
    g_mapping.reset();
    g_module = nullptr;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int DllMain(sys::HMODULE module, uint32_t reason, void*)
{
    if (reason == sys::DLL_PROCESS_ATTACH)
        return attach(module) ? 1 : 0;
    if (reason == sys::DLL_PROCESS_DETACH)
        detach();
    return 1;
}

__attribute__((visibility("default"))) void RestrictMouse(const plimsol::RECT* rect)
{
    if (!g_block || !rect)
        return;
    // Removing the old hook first keeps a single one installed, and it makes an empty rectangle a
    // way to free the mouse.
    if (load(g_block->hookHandle) != 0)
        FreeMouse();
    // An empty rectangle confines nothing.
    if (rect->left >= rect->right || rect->top >= rect->bottom)
        return;
    const QPoint at = forms::GetCursorPos();
    // A cursor already inside stays where it is. From outside it goes to the centre: 100, 100,
    // 200, 150 gives (150, 125).
    if (at.x() >= rect->left && at.x() < rect->right && at.y() >= rect->top && at.y() < rect->bottom) {
        store(g_block->lastX, at.x());
        store(g_block->lastY, at.y());
    } else {
        const int32_t x = (rect->left + rect->right) / 2, y = (rect->top + rect->bottom) / 2;
        store(g_block->lastX, x);
        store(g_block->lastY, y);
        forms::SetCursorPos({x, y});
    }
    store(g_block->left, rect->left);
    store(g_block->top, rect->top);
    store(g_block->right, rect->right);
    store(g_block->bottom, rect->bottom);
    // The rectangle is stored before the hook is installed, since MyMouseProc reads it from the
    // first message on. Without a procedure the handle stays 0, which means no confinement.
    auto proc = reinterpret_cast<forms::HOOKPROC>(sys::GetProcAddress(g_module, "MyMouseProc"));
    store(g_block->hookHandle, proc ? forms::SetWindowsHookEx(forms::WH_MOUSE, proc, g_module, 0) : 0);
}

__attribute__((visibility("default"))) void FreeMouse()
{
    if (!g_block)
        return;
    const int32_t h = load(g_block->hookHandle);
    // A repeated call ends here.
    if (h == 0)
        return;
    forms::UnhookWindowsHookEx(h);
    store(g_block->hookHandle, 0);
}

__attribute__((visibility("default"))) intptr_t MyMouseProc(int code, uintptr_t message,
                                                             forms::MOUSEHOOKSTRUCT* record)
{
    if (!g_block)
        return 0;
    const int32_t h = load(g_block->hookHandle);
    if (code != forms::HC_ACTION)
        return forms::CallNextHookEx(h, code, message, record);
    const int32_t left = load(g_block->left), top = load(g_block->top);
    const int32_t right = load(g_block->right), bottom = load(g_block->bottom);
    const int32_t x = record->x, y = record->y;
    if (x >= left && x < right && y >= top && y < bottom) {
        store(g_block->lastX, x);
        store(g_block->lastY, y);
        return forms::CallNextHookEx(h, forms::HC_ACTION, message, record);
    }
    // The nearest point inside; right and bottom are themselves outside, so with the rectangle
    // above (250, 120) becomes (199, 120).
    const int32_t nx = x < left ? left : x >= right ? right - 1 : x;
    const int32_t ny = y < top ? top : y >= bottom ? bottom - 1 : y;
    store(g_block->lastX, nx);
    store(g_block->lastY, ny);
    forms::SetCursorPos({nx, ny});
    // A result other than 0 swallows the message: neither older hooks nor the window get it.
    return 1;
}

__attribute__((visibility("default"))) SharedBlock* PlimsolSharedBlock() { return g_block; }

} // extern "C"
