#pragma once
// The 16-bit truth value of the VB side: True is -1 (all bits set), False 0.
// Any non-zero value reads as true, as VB treats it.
#include <cstdint>

namespace vb {

class Bool {
public:
    constexpr Bool() = default;
    constexpr Bool(bool b) : v_(b ? int16_t(-1) : int16_t(0)) {}
    // A raw 16-bit value as it crossed an interface or came out of a file.
    static constexpr Bool fromValue(int16_t v) { Bool b; b.v_ = v; return b; }

    constexpr int16_t value() const { return v_; }
    constexpr explicit operator bool() const { return v_ != 0; }
    // VB's Not is bitwise, so Not True is False and Not 1 is -2.
    constexpr Bool operator~() const { return fromValue(int16_t(~v_)); }
    constexpr bool operator!() const { return v_ == 0; }

    // Compares truth, not bits: fromValue(1) == True.
    friend constexpr bool operator==(Bool a, Bool b) { return (a.v_ != 0) == (b.v_ != 0); }

private:
    int16_t v_ = 0;
};

static_assert(sizeof(Bool) == 2);

inline constexpr Bool True{true};
inline constexpr Bool False{false};

} // namespace vb
