#pragma once
// The Beep statement: the desktop's warning sound. The window system plays
// it (the forms runtime installs its sound when it is loaded); without one
// nothing sounds. Every Beep is counted, so tests can see that it sounded.
#include <cstdint>
#include <functional>

namespace vb {

void Beep();

// The number of Beep statements run since the last reset (all threads).
int64_t BeepCount();
void resetBeepCount();

// What sounds; nullptr: nothing. Returns the previous one.
using BeepSound = std::function<void()>;
BeepSound setBeepSound(BeepSound sound);

} // namespace vb
