#pragma once
// Helpers of the file tests.
#include <vb/error.h>

#include <functional>

namespace filetesting {

// The VB error number a call raises, 0 when it raises none.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace filetesting
