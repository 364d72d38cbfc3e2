#pragma once
// VB's Currency: a 64-bit integer of ten-thousandths.
#include <cstdint>

namespace vb {

struct Currency {
    int64_t scaled = 0; // value × 10000

    // Rounds to four decimals, halves to even; raises Overflow outside the range.
    static Currency fromDouble(double v);
    double toDouble() const { return double(scaled) / 10000.0; }
    friend bool operator==(Currency, Currency) = default;
};

} // namespace vb
