#pragma once
// The VB error number a call raises, 0 when it raises none.
#include <vb/error.h>

#include <functional>

inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
