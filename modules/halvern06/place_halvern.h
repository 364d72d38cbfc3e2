#pragma once
// A control's stored place and size in a window's design (twips).

namespace halvern06 {

struct Place {
    const char* name;
    double left, top, width, height;
};

} // namespace halvern06
