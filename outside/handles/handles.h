#pragma once
// Window handles of the stand-ins until the platform's handle table is in
// place: the handle of a control is the window-system id of its window.
#include <cstdint>

namespace forms {
class Control;
}

namespace outside {

// 0 for no control or a windowless one.
int32_t handleOf(const forms::Control* control);
// The live control a handle stands for, or nullptr.
forms::Control* controlOfHandle(int32_t handle);

} // namespace outside
