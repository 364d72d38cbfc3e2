#pragma once
// Small helpers of the digitizer's sources.
#include <vb/array.h>
#include <vb/variant.h>

#include <span>

namespace dravik36::digitizer {

// A parameter value as the whole number VB's CInt makes of it.
inline int whole(float v)
{
    return vb::CInt(double(v));
}

// The caller's array from index 0 on, when it holds at least `need` elements
// there; empty otherwise (the call then writes nothing).
template <class T>
std::span<T> fromZero(vb::Array<T>& a, size_t need)
{
    if (!a.isAllocated() || a.lbound() > 0 || a.ubound() < int32_t(need) - 1)
        return {};
    return a.span().subspan(size_t(-a.lbound()), need);
}

} // namespace dravik36::digitizer
