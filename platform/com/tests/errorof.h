#pragma once
// The number of the com::Error a call fails with: 0 when it succeeds, -1
// when anything else leaves it.
#include <com/error.h>

#include <functional>

inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const com::Error& e) {
        return e.number();
    } catch (...) {
        return -1;
    }
    return 0;
}
