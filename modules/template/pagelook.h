#pragma once
// The look the pages share: their light-blue ground, the ground of their
// value pictures and lists, their navy text, and the bold fonts they use.
#include <gdi/color.h>
#include <gdi/font.h>

#include <QString>

namespace tmpl {

inline constexpr gdi::OleColor kPageBack = 0x00FFF0E4;  // RGB(228, 240, 255)
inline constexpr gdi::OleColor kValueBack = 0x00FFD0B4; // RGB(180, 208, 255)
inline constexpr gdi::OleColor kNavyText = 0x00800000;  // RGB(0, 0, 128)

inline gdi::FontDesc boldFont(const QString& name, float size)
{
    return gdi::makeFont(name, size, true);
}

} // namespace tmpl
