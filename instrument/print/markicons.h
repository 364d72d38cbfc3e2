#pragma once
// The library's icons of the three spectrum marks (206 f1, 207 f2, 208 fm):
// 32 by 32 pixels, a light grey disc with a black "1", "2" or "M" in the
// upper left 18 by 18 pixels, the rest transparent.
#include <com/respicture.h>

#include <QImage>

namespace dravik36 {

inline constexpr int kFirstMarkIcon = 206;

// The icon of that resource number; a null image for any other number.
QImage LoadMarkIcon(int resourceNumber);

// The library's resource pictures (LoadResPicture): the mark icons are drawn
// by LoadMarkIcon.
const com::ResourcePictures& resourcePictures();

} // namespace dravik36
