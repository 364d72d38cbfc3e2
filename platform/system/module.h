#pragma once
// Plain shared libraries of the system, loaded by name as the original
// loader found them: NAME.so in the folder of the platform's libraries (the
// build's lib/) or in the program folder, or by path. A library may export
// an entry point `DllMain` that the loader calls after loading (process
// attach) and before unloading (process detach); a library whose attach
// answers 0 is unloaded again and its load fails. Loads are counted.
#include <QString>
#include <cstdint>

namespace sys {

using HMODULE = void*;

inline constexpr uint32_t DLL_PROCESS_DETACH = 0, DLL_PROCESS_ATTACH = 1;
// The entry point: (module, reason, reserved) → non-zero on success.
using DllEntry = int (*)(HMODULE module, uint32_t reason, void* reserved);

// nullptr when the library is not found, does not load or refuses its attach.
HMODULE LoadLibrary(const QString& nameOrPath);
// One load less; the last one detaches and unloads. False for an unknown module.
bool FreeLibrary(HMODULE module);
// An export by name, or nullptr.
void* GetProcAddress(HMODULE module, const char* name);

} // namespace sys
