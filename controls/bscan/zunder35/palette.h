#pragma once
// The image's colour palettes: four ramps of echo strength (0 strongest,
// 252 no echo) with their light weakest levels, the fixed colours of the
// sound path (253), the background (254) and the marker lines (255), and the
// colour each palette gives to levels the amplitude filter hides.
#include <gdi/indexedimage.h>

#include <array>
#include <cstdint>

namespace zunder35 {

inline constexpr uint8_t kIndexPath = 253, kIndexBackground = 254, kIndexMarker = 255, kIndexNoEcho = 252;
inline constexpr int kNoFilter = 245; // filter level that hides nothing

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Palette {
    std::array<Rgb, 256> entries{};
    Rgb filtered;

    // The palette of a colour mode 0..3.
    static Palette forMode(int mode);
    // The entries as a colour table, the levels from `level` up to 244 in the
    // filtered colour (level 245 and above: none).
    std::array<uint8_t, gdi::IndexedImage::kTableBytes> table(int level = kNoFilter) const;
};

} // namespace zunder35
