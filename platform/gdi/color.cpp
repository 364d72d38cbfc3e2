/*
 * Turns OLE colour values into plain 0x00BBGGRR ones and converts between these and QColor.
 * toQColor() goes through resolve(), which looks system colours up in a fixed table, so the result
 * does not depend on the desktop's settings. QBColor() reads a second table by number.
 */
#include "gdi/color.h"
#include "gdi/error.h"

#include <array>

namespace gdi {

namespace {

// The classic desktop scheme, by system colour index.
constexpr std::array<OleColor, 25> kSystem = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
    RGB(255, 255, 225),
};

// Bit 0 of the index adds blue, bit 1 green and bit 2 red, and bit 3 makes them bright: 4 is
// RGB(128, 0, 0), 12 is RGB(255, 0, 0). The greys at 7 and 8 break the pattern.
constexpr std::array<OleColor, 16> kQB = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
};

} // namespace

OleColor resolve(OleColor c)
{
    // 0x8000000F has index 15 and gives RGB(192, 192, 192); an index past the table gives black.
    // With another top byte, that byte is dropped.
    if ((c & 0xFF000000u) == 0x80000000u) {
        const OleColor index = c & 0xFFFFFFu;
        return index < kSystem.size() ? kSystem[index] : 0;
    }
    return c & 0xFFFFFFu;
}

QColor toQColor(OleColor c)
{
    const OleColor v = resolve(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

OleColor fromQColor(const QColor& c)
{
    // Brings colours held in another model, such as HSV, to RGB first; alpha is lost.
    const QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

OleColor QBColor(int n)
{
    if (n < 0 || n >= int(kQB.size()))
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    return kQB[n];
}

} // namespace gdi
