/*
 * Builds the 256 colours of a display mode and turns them into the byte table of an indexed image.
 * forMode fills the ramp first, then writes the light levels and the fixed colours over it. table
 * applies the amplitude filter to its output alone, so one Palette serves every filter level
 * without being rebuilt.
 */
#include "palette.h"

#include "geometry.h"


namespace zunder35 {

namespace {
constexpr Rgb kLight{224, 224, 224};
} // namespace

Palette Palette::forMode(int mode)
{
    Palette p;
    if (mode == 0 || mode == 1) {
        int k[7];
        for (int i = 0; i <= 6; ++i)
            k[i] = rnd(i * 255.0 / 6);
        for (int s = 0; s < 6; ++s) {
            for (int j = k[s]; j < k[s + 1]; ++j) {
                // r starts at 0 and stops short of 255; the next segment opens with the full
                // value. In mode 0, level 85 starts segment 2 with q = 255, giving {0, 255, 255}.
                const auto r = uint8_t(rnd(double(j - k[s]) * 255 / (k[s + 1] - k[s])));
                const auto q = uint8_t(255 - r);
                static constexpr auto pick = [](int mode, int s, uint8_t r, uint8_t q) -> Rgb {
                    if (mode == 0) {
                        switch (s) {
                        case 0: return {0, 0, r};
                        case 1: return {0, r, 255};
                        case 2: return {0, 255, q};
                        case 3: return {r, 255, 0};
                        case 4: return {255, q, 0};
                        default: return {255, r, r};
                        }
                    }
                    switch (s) {
                    case 0: return {r, 0, 0};
                    case 1: return {255, r, 0};
                    case 2: return {q, 255, 0};
                    case 3: return {0, 255, r};
                    case 4: return {0, q, 255};
                    default: return {r, r, 255};
                    }
                };
                p.entries[size_t(j)] = pick(mode, s, r, q);
            }
        }
        for (int j = mode == 0 ? 245 : 249; j <= 252; ++j)
            p.entries[size_t(j)] = kLight;
        p.filtered = kLight;
    } else if (mode == 2) {
        for (int i = 0; i <= 244; ++i)
            p.entries[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        for (int i = 245; i <= 252; ++i)
            p.entries[size_t(i)] = {255, 224, 224};
        p.filtered = {255, 224, 224};
    } else {
        for (int i = 0; i <= 252; ++i)
            p.entries[size_t(i)] = {255, uint8_t(i), 0};
        p.filtered = {255, 255, 0};
    }
    // These come last because the ramps of modes 0 and 1 also write 253 and 254.
    p.entries[kIndexPath] = {255, 0, 255};
    p.entries[kIndexBackground] = {255, 255, 255};
    p.entries[kIndexMarker] = {0, 0, 255};
    return p;
}

std::array<uint8_t, gdi::IndexedImage::kTableBytes> Palette::table(int level) const
{
    std::array<uint8_t, gdi::IndexedImage::kTableBytes> t{};
    for (int i = 0; i < 256; ++i) {
        // Level 100 recolours 100 to 244; entries from 245 up keep their own colours at any level.
        const Rgb c = (i >= level && i <= 244) ? filtered : entries[size_t(i)];
        // Each entry is stored blue, green, red, and its fourth byte stays 0.
        t[size_t(i) * 4] = c.b;
        t[size_t(i) * 4 + 1] = c.g;
        t[size_t(i) * 4 + 2] = c.r;
    }
    return t;
}

} // namespace zunder35
