#pragma once
// Plimsol, the mouse hook library: confines the cursor to a screen
// rectangle for every process of ours that has the library loaded. The
// confinement lives in the shared block "dllmemfilemap" (seven little-endian
// int32: left, top, right, bottom, lastX, lastY, hookHandle), so that the
// hook sees the same rectangle in each process.
#include <forms/mousehook.h>

#include <cstdint>

namespace plimsol {

inline constexpr const char* kLibraryName = "Plimsol";
inline constexpr const char* kBlockName = "dllmemfilemap";

struct SharedBlock {
    int32_t left, top, right, bottom; // right and bottom are outside
    int32_t lastX, lastY;
    int32_t hookHandle; // 0 when no hook is installed
};
static_assert(sizeof(SharedBlock) == 28);

// A rectangle as RestrictMouse takes it.
struct RECT {
    int32_t left, top, right, bottom;
};

using RestrictMouseProc = void (*)(const RECT* rect);
using FreeMouseProc = void (*)();

} // namespace plimsol

extern "C" {
void RestrictMouse(const plimsol::RECT* rect);
void FreeMouse();
intptr_t MyMouseProc(int code, uintptr_t message, forms::MOUSEHOOKSTRUCT* record);
// For tests: the block as this process maps it (nullptr before the attach).
plimsol::SharedBlock* PlimsolSharedBlock();
}
