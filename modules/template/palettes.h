#pragma once
// Imaging palettes: 13 colours (red + 256 × green + 65 536 × blue), the
// built-in scales and the named colour scales kept in the registry, each as
// 39 bytes (red, green, blue of colours 0 to 12).
#include <vb/array.h>

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tmpl {

using Palette = std::array<int32_t, 13>;

struct CustomScale {
    QString Name;
    Palette Colors{};
};

inline constexpr int kScaleBytes = 39;
// Where the named scales are kept below HKEY_LOCAL_MACHINE (names ignore case),
// and the per-user copy of each below HKEY_CURRENT_USER.
inline constexpr auto kCustomScalesKey = u"Software\\Sorvik2006\\CSMAN";
inline constexpr auto kUserScalesKey = u"Software\\Velmora\\CSMan\\Custom\\";

const Palette& PseudoPalette();
const Palette& ThermalPalette();
const Palette& GrayscalePalette();

// The built-in palette of a name in lower case ("pseudo", "thermal", "grayscale"), or null.
const Palette* BuiltInPalette(const QString& lowerName);
// The first of the first count scales whose name in lower case is lowerName, or null.
const CustomScale* FindScale(const std::vector<CustomScale>& scales, int32_t count, const QString& lowerName);
// Copies the palette into colours 0 to 12 of Colors (made that large when it is not).
void CopyPalette(const Palette& palette, vb::Array<int32_t>& Colors);

// The 39 registry bytes of a palette and back.
QByteArray ScaleBytes(const Palette& colors);
Palette ScaleFromBytes(const QByteArray& bytes);

// Fills Scales with every binary value of exactly 39 bytes with a name; the
// count. A missing key gives 0 and leaves Scales as it was.
int32_t LoadCustomScales(std::vector<CustomScale>& Scales);

} // namespace tmpl
